// Where PicResizer.dll looks for FFmpeg: beside itself first, then the application's folder
// and System32; never the current folder. A helper program scales one picture in a prepared
// folder layout, with stand-in FFmpeg DLLs that mark what they scale.

#include "tests/support/helperprocess.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

const wchar_t *const stubs[] = {L"avutil-57.dll", L"swscale-6.dll"};
// The libraries the product ships; their stand-ins stamp another mark.
const wchar_t *const shippedStubs[] = {L"avcodec-53.dll", L"avutil-51.dll", L"swscale-2.dll"};

// Beside bin/, where only this test's copies see them.
std::wstring stubFolder()
{
    return buildPath(L"ffmpegstub\\");
}

bool copyIn(const TempFolder &folder, const std::wstring &from, const std::wstring &name)
{
    return CopyFileW((from + name).c_str(), (folder / name).c_str(), FALSE) != 0;
}

bool copyStubsIn(const TempFolder &folder)
{
    return copyIn(folder, stubFolder(), stubs[0]) && copyIn(folder, stubFolder(), stubs[1]);
}

// The shipped libraries' stand-ins, but for the one named left out (null: none).
bool copyShippedStubsIn(const TempFolder &folder, const wchar_t *leftOut = nullptr)
{
    for (const wchar_t *stub : shippedStubs) {
        if ((!leftOut || std::wstring(stub) != leftOut) && !copyIn(folder, stubFolder(), stub))
            return false;
    }
    return true;
}

bool copyFromBin(const TempFolder &folder, const std::wstring &name)
{
    return CopyFileW(besideTest(name).c_str(), (folder / name).c_str(), FALSE) != 0;
}

// Runs the helper from folder, in currentFolder, with pathFolder first on PATH (the child
// inherits this process's environment); its exit code.
DWORD runHelper(const TempFolder &folder, const TempFolder &currentFolder,
                const TempFolder &pathFolder)
{
    wchar_t saved[32767];
    const DWORD savedLength = GetEnvironmentVariableW(L"PATH", saved, 32767);
    SetEnvironmentVariableW(L"PATH", (pathFolder.path() + L";C:\\windows\\system32").c_str());
    const CProcess helper = startHelper(folder / L"helper_picresizerload.exe", std::wstring(),
                                        nullptr, 0, currentFolder.path());
    SetEnvironmentVariableW(L"PATH", savedLength ? saved : nullptr);
    EXPECT_TRUE(helper.isValid()) << GetLastError();
    return helper.isValid() ? waitForExitCode(helper) : DWORD(-1);
}

} // namespace

TEST(PicResizerFfmpegSearch, FindsFfmpegBesideItselfOnly)
{
    // Layout 1: program, library and FFmpeg in one folder; a failing scaling call fails Scale.
    const TempFolder together(L"picresizer-together");
    ASSERT_TRUE(copyFromBin(together, L"helper_picresizerload.exe"));
    ASSERT_TRUE(copyFromBin(together, L"PicResizer.dll"));
    ASSERT_TRUE(copyStubsIn(together));
    EXPECT_EQ(runHelper(together, together, together), 0u);

    // Layout 2: the same without FFmpeg: Scale fails.
    const TempFolder alone(L"picresizer-alone");
    ASSERT_TRUE(copyFromBin(alone, L"helper_picresizerload.exe"));
    ASSERT_TRUE(copyFromBin(alone, L"PicResizer.dll"));
    EXPECT_EQ(runHelper(alone, alone, alone), 1u);

    // Layout 3: FFmpeg only in the current folder, which is never searched.
    EXPECT_EQ(runHelper(alone, together, alone), 1u);

    // Layout 4: the library and FFmpeg in their own folder, found through PATH, the program
    // elsewhere: FFmpeg comes from the library's folder, not the program's.
    const TempFolder library(L"picresizer-library");
    ASSERT_TRUE(copyFromBin(library, L"PicResizer.dll"));
    ASSERT_TRUE(copyStubsIn(library));
    const TempFolder program(L"picresizer-program");
    ASSERT_TRUE(copyFromBin(program, L"helper_picresizerload.exe"));
    EXPECT_EQ(runHelper(program, program, library), 0u);
}

TEST(PicResizerFfmpegSearch, PrefersTheShippedLibrariesWhenAllThreeAreThere)
{
    // Both generations beside the library: the shipped one scales.
    const TempFolder both(L"picresizer-both");
    ASSERT_TRUE(copyFromBin(both, L"helper_picresizerload.exe"));
    ASSERT_TRUE(copyFromBin(both, L"PicResizer.dll"));
    ASSERT_TRUE(copyStubsIn(both));
    ASSERT_TRUE(copyShippedStubsIn(both));
    EXPECT_EQ(runHelper(both, both, both), 4u);

    // The shipped ones alone.
    const TempFolder shipped(L"picresizer-shipped");
    ASSERT_TRUE(copyFromBin(shipped, L"helper_picresizerload.exe"));
    ASSERT_TRUE(copyFromBin(shipped, L"PicResizer.dll"));
    ASSERT_TRUE(copyShippedStubsIn(shipped));
    EXPECT_EQ(runHelper(shipped, shipped, shipped), 4u);

    // One of the three missing: FFmpeg 5 where it is there, else nothing.
    for (const wchar_t *missing : shippedStubs) {
        SCOPED_TRACE(testing::Message() << "without " << missing);
        const TempFolder partial(L"picresizer-partial");
        ASSERT_TRUE(copyFromBin(partial, L"helper_picresizerload.exe"));
        ASSERT_TRUE(copyFromBin(partial, L"PicResizer.dll"));
        ASSERT_TRUE(copyShippedStubsIn(partial, missing));
        EXPECT_EQ(runHelper(partial, partial, partial), 1u);
        ASSERT_TRUE(copyStubsIn(partial));
        EXPECT_EQ(runHelper(partial, partial, partial), 0u);
    }
}
