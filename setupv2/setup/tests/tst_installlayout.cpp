#include "base/chandle.h"
#include "base/fileutils.h"
#include "setupv2/setup/installlayout.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

const wchar_t *const kStableFiles[] = {L"KeloVirtualCam.ax", L"mpasplitter.ax", L"avcodec-53.dll",
                                       L"swscale-2.dll", L"avutil-51.dll"};

class Layout : public ::testing::Test
{
protected:
    Layout() : m_root(L"layout")
    {
        writeFile(version(L"KeloTavi.exe"), "program");
        writeFile(version(L"Microsoft.VC90.CRT\\Microsoft.VC90.CRT.manifest"), "crt");
        for (const wchar_t *name : kStableFiles)
            writeFile(version(name), "new " + std::string(name, name + wcslen(name)));
    }
    std::wstring install() const { return m_root.path() + L"\\"; }
    std::wstring version(const wchar_t *name = L"") const
    {
        return m_root / L"3.8.0.4" + (*name ? L"\\" : L"") + name;
    }
    std::wstring stable(const wchar_t *name = L"") const
    {
        return m_root / L"Stable" + (*name ? L"\\" : L"") + name;
    }
    std::wstring arrange() { return modifyDirStructure(install(), version(), stable()); }

    TempFolder m_root;
};

} // namespace

TEST_F(Layout, ProgramAndRuntimeGoUpAndTheFiveFilesIntoStable)
{
    EXPECT_EQ(arrange(), stable(L"KeloVirtualCam.ax"));
    EXPECT_EQ(readFile(m_root / L"KeloTavi.exe"), "program");
    EXPECT_EQ(readFile(m_root / L"Microsoft.VC90.CRT\\Microsoft.VC90.CRT.manifest"), "crt");
    for (const wchar_t *name : kStableFiles)
        EXPECT_EQ(readFile(stable(name)), "new " + std::string(name, name + wcslen(name)));
}

TEST_F(Layout, AFilterInUseGetsTheNextNumberedName)
{
    writeFile(stable(L"KeloVirtualCam.ax"), "old filter");
    writeFile(stable(L"KeloVirtualCam.ax1"), "older filter");
    // Held the way a loaded module is: both copies are in use by a running program.
    CHandle first(CreateFileW(stable(L"KeloVirtualCam.ax").c_str(), GENERIC_READ,
                              FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    CHandle second(CreateFileW(stable(L"KeloVirtualCam.ax1").c_str(), GENERIC_READ,
                               FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    const std::wstring placed = arrange();
    first.reset();
    second.reset();

    EXPECT_EQ(placed, stable(L"KeloVirtualCam.ax2"));
    EXPECT_EQ(readFile(stable(L"KeloVirtualCam.ax")), "old filter");
    EXPECT_EQ(readFile(stable(L"KeloVirtualCam.ax1")), "older filter");
    EXPECT_EQ(readFile(stable(L"KeloVirtualCam.ax2")), "new KeloVirtualCam.ax");
}

TEST_F(Layout, AMissingFilterIsNotPlaced)
{
    DeleteFileW(version(L"KeloVirtualCam.ax").c_str());
    EXPECT_EQ(arrange(), L"");
    EXPECT_FALSE(pathExists(stable(L"KeloVirtualCam.ax1")));
    EXPECT_EQ(readFile(stable(L"avutil-51.dll")), "new avutil-51.dll");
}
