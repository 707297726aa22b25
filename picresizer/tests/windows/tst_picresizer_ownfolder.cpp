// Where PicResizer.dll looks for FFmpeg: beside itself first, then the application's folder
// and System32; never the current folder. A helper program scales one picture in a prepared
// folder layout, with stand-in FFmpeg DLLs that mark what they scale.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

const wchar_t *const stubs[] = {L"avutil-57.dll", L"swscale-6.dll"};

std::wstring binFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

std::wstring stubFolder()
{
    std::wstring folder = binFolder();
    folder.resize(folder.size() - 1);
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + L"ffmpegstub\\";
}

// A fresh folder below the temporary folder, removed with its files at the end.
class ScratchFolder
{
public:
    explicit ScratchFolder(const wchar_t *name)
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        m_path = std::wstring(temp) + L"picresizer-" + std::to_wstring(GetCurrentProcessId())
            + L"-" + name + L"\\";
        CreateDirectoryW(m_path.c_str(), nullptr);
    }
    ~ScratchFolder()
    {
        WIN32_FIND_DATAW entry;
        HANDLE find = FindFirstFileW((m_path + L"*").c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                DeleteFileW((m_path + entry.cFileName).c_str());
            } while (FindNextFileW(find, &entry));
            FindClose(find);
        }
        RemoveDirectoryW(m_path.c_str());
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    const std::wstring &path() const { return m_path; }
    bool copyIn(const std::wstring &from, const std::wstring &name) const
    {
        return CopyFileW((from + name).c_str(), (m_path + name).c_str(), FALSE) != 0;
    }
    bool copyStubsIn() const
    {
        return copyIn(stubFolder(), stubs[0]) && copyIn(stubFolder(), stubs[1]);
    }

private:
    std::wstring m_path;
};

// Runs the helper from folder, in currentFolder, with pathFolder first on PATH; its exit code,
// or -1.
DWORD runHelper(const std::wstring &folder, const std::wstring &currentFolder,
                const std::wstring &pathFolder)
{
    std::wstring environment = L"PATH=" + pathFolder + L";C:\\windows\\system32";
    environment.push_back(L'\0');
    environment.push_back(L'\0');
    std::wstring commandLine = L"\"" + folder + L"helper_picresizerload.exe\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE,
                        CREATE_UNICODE_ENVIRONMENT, &environment[0], currentFolder.c_str(),
                        &startup, &process)) {
        return DWORD(-1);
    }
    DWORD exitCode = DWORD(-1);
    if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &exitCode);
    else
        TerminateProcess(process.hProcess, DWORD(-1));
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode;
}

} // namespace

TEST(PicResizerFfmpegSearch, FindsFfmpegBesideItselfOnly)
{
    // Layout 1: program, library and FFmpeg in one folder; a failing scaling call fails Scale.
    ScratchFolder together(L"together");
    ASSERT_TRUE(together.copyIn(binFolder(), L"helper_picresizerload.exe"));
    ASSERT_TRUE(together.copyIn(binFolder(), L"PicResizer.dll"));
    ASSERT_TRUE(together.copyStubsIn());
    EXPECT_EQ(runHelper(together.path(), together.path(), together.path()), 0u);

    // Layout 2: the same without FFmpeg: Scale fails.
    ScratchFolder alone(L"alone");
    ASSERT_TRUE(alone.copyIn(binFolder(), L"helper_picresizerload.exe"));
    ASSERT_TRUE(alone.copyIn(binFolder(), L"PicResizer.dll"));
    EXPECT_EQ(runHelper(alone.path(), alone.path(), alone.path()), 1u);

    // Layout 3: FFmpeg only in the current folder, which is never searched.
    EXPECT_EQ(runHelper(alone.path(), together.path(), alone.path()), 1u);

    // Layout 4: the library and FFmpeg in their own folder, found through PATH, the program
    // elsewhere: FFmpeg comes from the library's folder, not the program's.
    ScratchFolder library(L"library");
    ASSERT_TRUE(library.copyIn(binFolder(), L"PicResizer.dll"));
    ASSERT_TRUE(library.copyStubsIn());
    ScratchFolder program(L"program");
    ASSERT_TRUE(program.copyIn(binFolder(), L"helper_picresizerload.exe"));
    EXPECT_EQ(runHelper(program.path(), program.path(), library.path()), 0u);
}
