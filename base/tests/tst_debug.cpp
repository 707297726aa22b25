#include "base/chandle.h"
#include "base/modebug.h"
#include "tests/support/helperprocess.h"
#include "tests/support/polling.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct DebuggedRun
{
    std::string output;
    std::vector<std::wstring> debugStrings;
    bool exited = false;
};

std::wstring readDebugString(HANDLE process, const OUTPUT_DEBUG_STRING_INFO &info)
{
    const size_t unit = info.fUnicode ? 2 : 1;
    std::vector<char> bytes(info.nDebugStringLength * unit);
    SIZE_T got = 0;
    ReadProcessMemory(process, info.lpDebugStringData, bytes.data(), bytes.size(), &got);
    std::wstring text;
    for (size_t i = 0; i + unit <= got; i += unit) {
        const wchar_t c = info.fUnicode ? *reinterpret_cast<const wchar_t *>(&bytes[i])
                                        : static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
        if (!c)
            break;
        text += c;
    }
    return text;
}

// Runs the helper as its debugger, collecting its standard output and every debug string.
DebuggedRun runDebugged(const std::wstring &arguments)
{
    DebuggedRun run;
    const PipedHelper helper =
        startPipedHelper(besideTest(L"helper_core.exe"), arguments, DEBUG_ONLY_THIS_PROCESS);
    if (!helper.process.isValid())
        return run;
    const HANDLE process = helper.process.process.get();
    const HANDLE readEnd = helper.output.get();
    const ULONGLONG deadline = GetTickCount64() + kOutcomeTimeoutMs;
    while (!run.exited && GetTickCount64() < deadline) {
        drainPipe(readEnd, run.output);
        DEBUG_EVENT event;
        if (!WaitForDebugEvent(&event, 50))
            continue;
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case OUTPUT_DEBUG_STRING_EVENT:
            run.debugStrings.push_back(readDebugString(process, event.u.DebugString));
            break;
        case EXCEPTION_DEBUG_EVENT:
            if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                status = DBG_EXCEPTION_NOT_HANDLED;
            break;
        case CREATE_PROCESS_DEBUG_EVENT:
            CHandle(event.u.CreateProcessInfo.hFile).reset();
            break;
        case LOAD_DLL_DEBUG_EVENT:
            CHandle(event.u.LoadDll.hFile).reset();
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            run.exited = true;
            break;
        default:
            break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
    }
    if (!run.exited)
        TerminateProcess(process, 1);
    WaitForSingleObject(process, kOutcomeTimeoutMs);
    drainPipe(readEnd, run.output);
    run.output = withoutCarriageReturns(run.output);
    return run;
}

} // namespace

TEST(MoDebug, WritesToTheStandardStreamAndTheDebugger)
{
    const DebuggedRun run = runDebugged(L"debug");
    ASSERT_TRUE(run.exited);
    // The first message's Chinese text cannot pass the stream; the later ones still do.
    EXPECT_EQ(run.output.substr(0, 7), "Debug: ");
    const std::string rest = "\nDebug: 5 abc \nDebug: no file engine for file  D:/x.png \n";
    ASSERT_GE(run.output.size(), rest.size());
    EXPECT_EQ(run.output.substr(run.output.size() - rest.size()), rest) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 3);
    ASSERT_EQ(run.debugStrings.size(), 3u);
    EXPECT_EQ(run.debugStrings[1], L"5 abc \n");
    EXPECT_EQ(run.debugStrings[2], L"no file engine for file  D:/x.png \n");
}

TEST(MoDebug, InProcessStreamText)
{
    std::wstringstream captured;
    std::wstreambuf *old = std::wcout.rdbuf(captured.rdbuf());
    MoDebug() << "x" << -12 << MoString(L"y") << static_cast<const char *>(nullptr);
    std::wcout.rdbuf(old);
    EXPECT_EQ(captured.str(), L"Debug: x -12 y  \n");
}
