#include "setupv2/setup/archiveextract.h"
#include "setupv2/setup/cdiskoutputer.h"
#include "setupv2/setup/tavisetupdecompressor.h"
#include "setupv2/setup/tavisetupresult.h"
#include "setupv2/setup/tests/extracttestsupport.h"
#include "setupv2/setup/tests/runningkelo.h"

#include "base/chandle.h"
#include "base/fileutils.h"
#include "tests/support/startedprogram.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <set>
#include <string>

using kt::fixturePath;
using kt::listTree;
using kt::RecordingListener;

namespace {

constexpr DWORD kWaitMs = 120000;

std::string utf8(const std::wstring &text)
{
    return toMultiByte(text.c_str(), -1, CP_UTF8);
}

class DecompressorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        installFolder = scratch.pathWithSlash() + L"kelotavi\\";
        decompressor.setListener(&listener);
        decompressor.setSetupPath(installFolder);
    }

    bool installed() const
    {
        std::string want, got;
        return readFile(fixturePath(L"product/install/3.8.0.4/资源/说明.txt"), &want)
               && readFile(installFolder + L"3.8.0.4\\资源\\说明.txt", &got) && want == got
               && readFile(fixturePath(L"product/install/Uninstall.exe"), &want)
               && readFile(installFolder + L"Uninstall.exe", &got) && want == got;
    }

    const TempFolder scratch{L"kt_extract"};
    std::wstring installFolder;
    RecordingListener listener;
    TaviSetupDecompressor decompressor;
};

TEST_F(DecompressorTest, SilentRunExtractsThePayloadResourceOnTheCallingThread)
{
    listener.setSilent(true);
    decompressor.setSilent(true);
    EXPECT_TRUE(decompressor.start(false));
    EXPECT_EQ(listener.results(), std::vector<int>{DR_Success});
    EXPECT_TRUE(installed());
    EXPECT_FALSE(listener.progress().empty());
    EXPECT_EQ(decompressor.statValue(), 0);
    EXPECT_EQ(decompressor.statFlag(), 1);
}

TEST_F(DecompressorTest, WorkerThreadReportsSuccessOnce)
{
    ASSERT_TRUE(decompressor.start(true));
    ASSERT_TRUE(listener.waitFinished(kWaitMs));
    decompressor.stopTaskThread();
    EXPECT_EQ(listener.results(), std::vector<int>{DR_Success});
    EXPECT_EQ(listener.keloRunningCount(), 0);
    EXPECT_TRUE(installed());
}

TEST_F(DecompressorTest, CheckRunWritesOnlyTheFilterIntoCheck)
{
    EXPECT_TRUE(decompressor.decompressCheckFile(installFolder));
    const std::set<std::wstring> expected = {L"Check\\", L"Check\\KeloVirtualCam.ax",
                                             L"Check\\install\\"};
    EXPECT_EQ(listTree(installFolder), expected);
    std::string want, got;
    ASSERT_TRUE(readFile(fixturePath(L"product/install/3.8.0.4/KeloVirtualCam.ax"), &want));
    ASSERT_TRUE(readFile(installFolder + L"Check\\KeloVirtualCam.ax", &got));
    EXPECT_TRUE(want == got);
}

// The program running from the install folder is reported, and on the user's consent
// asked to quit (it does) or, when it ignores the request, ended about 500 ms later.
TEST_F(DecompressorTest, RunningProgramIsClosedOnConsent)
{
    for (const bool stubborn : {false, true}) {
        SCOPED_TRACE(stubborn ? "ignores the request" : "quits on request");
        RecordingListener caseListener;
        TaviSetupDecompressor caseDecompressor;
        caseDecompressor.setListener(&caseListener);
        caseDecompressor.setSetupPath(installFolder);
        RunningKelo kelo(installFolder, stubborn);
        ASSERT_TRUE(kelo.isReady());

        ASSERT_TRUE(caseDecompressor.start(true));
        ASSERT_TRUE(caseListener.waitKeloRunning(kWaitMs));
        EXPECT_TRUE(caseListener.results().empty()) << "extraction must wait for the consent";
        EXPECT_TRUE(kelo.process().isRunning());

        const DWORD consent = GetTickCount();
        caseListener.markConsent();
        caseDecompressor.forceQuit();
        ASSERT_TRUE(kelo.process().waitEnd(kWaitMs));
        if (stubborn) {
            // Ended, not before the time it was given to quit.
            EXPECT_EQ(kelo.process().exitCode(), 0u);
            EXPECT_GE(GetTickCount() - consent, 450u);
        } else {
            // Its own exit code: it quit on the request, it was not ended.
            EXPECT_EQ(kelo.process().exitCode(), 601u);
        }
        ASSERT_TRUE(caseListener.waitFinished(kWaitMs));
        caseDecompressor.stopTaskThread();
        EXPECT_EQ(caseListener.results(), std::vector<int>{DR_Success});
        EXPECT_EQ(caseListener.keloRunningCount(), 1);
        EXPECT_EQ(caseListener.reportsBeforeConsent(), 0) << "extraction must wait for the consent";
    }
    EXPECT_TRUE(installed());
}

// Only the program below the install folder counts: the same program elsewhere, or in a
// folder whose name merely starts with the same word, is left alone.
TEST_F(DecompressorTest, ProgramElsewhereIsLeftAlone)
{
    RunningKelo other(scratch.pathWithSlash() + L"other\\", false);
    RunningKelo similar(scratch.pathWithSlash() + L"kelotavi2\\", false);
    ASSERT_TRUE(other.isReady() && similar.isReady());
    ASSERT_TRUE(decompressor.start(true));
    ASSERT_TRUE(listener.waitFinished(kWaitMs));
    decompressor.stopTaskThread();
    EXPECT_EQ(listener.results(), std::vector<int>{DR_Success});
    EXPECT_EQ(listener.keloRunningCount(), 0);
    EXPECT_TRUE(other.process().isRunning());
    EXPECT_TRUE(similar.process().isRunning());
}

TEST_F(DecompressorTest, StopWhileWaitingForConsentReportsNothing)
{
    RunningKelo kelo(installFolder, false);
    ASSERT_TRUE(kelo.isReady());
    ASSERT_TRUE(decompressor.start(true));
    ASSERT_TRUE(listener.waitKeloRunning(kWaitMs));
    decompressor.stopTaskThread();
    EXPECT_TRUE(listener.results().empty());
    EXPECT_TRUE(kelo.process().isRunning());
    const std::set<std::wstring> untouched = {L"KeloTavi.exe"};
    EXPECT_EQ(listTree(installFolder), untouched);
}

// Holds the worker in its first progress report until the stop request arrives.
class StoppingListener : public RecordingListener
{
public:
    explicit StoppingListener(TaviSetupDecompressor *decompressor)
        : m_decompressor(decompressor), m_reached(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
    }

    void onDecompressProgress(double fraction, const std::wstring &text) override
    {
        RecordingListener::onDecompressProgress(fraction, text);
        SetEvent(m_reached.get());
        for (int i = 0; i < 1000 && !m_decompressor->isCancelled(); ++i)
            Sleep(10);
    }
    bool waitReached(DWORD ms) const
    {
        return WaitForSingleObject(m_reached.get(), ms) == WAIT_OBJECT_0;
    }

private:
    TaviSetupDecompressor *m_decompressor;
    const CHandle m_reached;
};

TEST_F(DecompressorTest, StopDuringExtractionEndsAfterTheCurrentEntryAsFailure)
{
    StoppingListener stopping(&decompressor);
    decompressor.setListener(&stopping);
    ASSERT_TRUE(decompressor.start(true));
    ASSERT_TRUE(stopping.waitReached(kWaitMs));
    decompressor.stopTaskThread();
    EXPECT_EQ(stopping.results(), std::vector<int>{DR_DecompressInstallFailed});
    EXPECT_EQ(stopping.progress().size(), 1u);
    EXPECT_FALSE(installed());
}

// Without the silent listener a synchronous run only reports the running program.
TEST_F(DecompressorTest, SynchronousRunStopsAtTheRunningProgramUnlessSilent)
{
    RunningKelo kelo(installFolder, false);
    ASSERT_TRUE(kelo.isReady());
    EXPECT_FALSE(decompressor.start(false));
    EXPECT_EQ(listener.keloRunningCount(), 1);
    EXPECT_TRUE(listener.results().empty());
    EXPECT_FALSE(installed());

    listener.setSilent(true);
    EXPECT_TRUE(decompressor.start(false));
    EXPECT_EQ(listener.keloRunningCount(), 1);
    EXPECT_EQ(listener.results(), std::vector<int>{DR_Success});
    EXPECT_TRUE(installed());
    EXPECT_TRUE(kelo.process().isRunning());
}

// A copy of helper_extract carrying the given payload as its resource "zip" 101.
std::wstring extractorWithPayload(const std::wstring &folder, const std::string &payload)
{
    const std::wstring program = folder + L"extract.exe";
    if (!CopyFileW(besideTest(L"helper_extract.exe").c_str(), program.c_str(), FALSE))
        return std::wstring();
    HANDLE update = BeginUpdateResourceW(program.c_str(), FALSE);
    if (!update)
        return std::wstring();
    const BOOL added = UpdateResourceW(update, L"zip", MAKEINTRESOURCEW(101),
                                       MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                       const_cast<char *>(payload.data()),
                                       static_cast<DWORD>(payload.size()));
    if (!EndUpdateResourceW(update, FALSE) || !added)
        return std::wstring();
    return program;
}

// Through a real program: a payload that is corrupt, cut short or missing reports
// exactly one DR_DecompressInstallFailed and never DR_Success.
TEST(PayloadResource, BadPayloadReportsFailureOnce)
{
    std::string product;
    ASSERT_TRUE(readFile(fixturePath(L"product.7z"), &product));
    std::string damaged = product;
    damaged[200] = static_cast<char>(damaged[200] ^ 0xFF);
    const struct
    {
        const char *what;
        std::string payload;
        bool embed;
        DWORD exitCode;
    } cases[] = {
        {"whole payload", product, true, DR_Success},
        {"truncated payload", product.substr(0, product.size() * 2 / 3), true,
         DR_DecompressInstallFailed},
        {"damaged payload", damaged, true, DR_DecompressInstallFailed},
        {"no payload resource", std::string(), false, DR_DecompressInstallFailed},
    };
    for (const auto &c : cases) {
        const TempFolder scratch(L"kt_extract");
        const std::wstring program = c.embed ? extractorWithPayload(scratch.pathWithSlash(), c.payload)
                                             : besideTest(L"helper_extract.exe");
        ASSERT_FALSE(program.empty()) << c.what;
        // A doubled backslash before the closing quote stands for one.
        StartedProgram run(program, L"\"" + scratch.pathWithSlash() + L"inst\\\\\"");
        ASSERT_TRUE(run.started()) << c.what;
        ASSERT_TRUE(run.waitEnd(kWaitMs)) << c.what;
        EXPECT_EQ(run.exitCode(), c.exitCode) << c.what;
    }
}

// An over-install ended at several points while it writes: every file of the earlier
// install is then either still the old one or already the new one, never cut short; only
// temporary files are left beside them, and the next run replaces everything.
TEST(InterruptedInstall, EveryFileOldOrNewWhereverItWasEnded)
{
    std::string oldArchive, newArchive;
    ASSERT_TRUE(readFile(fixturePath(L"update_old.7z"), &oldArchive));
    ASSERT_TRUE(readFile(fixturePath(L"update_new.7z"), &newArchive));
    const std::wstring oldTree = fixturePath(L"update_old\\install\\");
    const std::wstring newTree = fixturePath(L"update_new\\install\\");
    const std::set<std::wstring> names = listTree(newTree);
    ASSERT_EQ(listTree(oldTree), names);

    const auto same = [](const std::wstring &a, const std::wstring &b) {
        std::string x, y;
        return readFile(a, &x) && readFile(b, &y) && x == y;
    };
    unsigned long long total = 0;
    for (const std::wstring &entry : names) {
        std::string bytes;
        if (entry.back() != L'\\' && readFile(newTree + entry, &bytes))
            total += bytes.size();
    }
    ASSERT_GT(total, 0u);
    int endedEarly = 0, endedInsideAFile = 0;
    for (const int tenths : {0, 1, 2, 4, 6, 9}) {
        SCOPED_TRACE(tenths);
        const unsigned long long point = total * tenths / 10;
        const TempFolder scratch(L"kt_extract");
        const std::wstring folder = scratch / L"inst\\";
        ASSERT_TRUE(decompressFromMemory(oldArchive.data(), oldArchive.size(), folder, nullptr,
                                         nullptr, true));
        const std::wstring eventName = L"kt_paused_extract_" + std::to_wstring(GetCurrentProcessId())
                                       + L"_" + std::to_wstring(tenths);
        const CHandle paused(CreateEventW(nullptr, TRUE, FALSE, eventName.c_str()));
        {
            StartedProgram run(besideTest(L"helper_pausedextract.exe"),
                             L"\"" + fixturePath(L"update_new.7z") + L"\" \"" + folder + L"\\\" "
                                 + std::to_wstring(point) + L" " + eventName);
            ASSERT_TRUE(run.started());
            const HANDLE either[] = {paused.get(), run.handle()};
            ASSERT_EQ(WaitForMultipleObjects(2, either, FALSE, kWaitMs), WAIT_OBJECT_0)
                << "the extraction did not reach the point; exit code " << run.exitCode();
            ++endedEarly;
        } // ended here, in the middle of its work

        int oldFiles = 0, newFiles = 0;
        for (const std::wstring &entry : listTree(folder)) {
            if (entry.back() == L'\\')
                continue;
            const size_t suffix = entry.size() - wcslen(CDiskOutputer::kPartialSuffix);
            if (entry.size() > suffix && entry.compare(suffix, std::wstring::npos,
                                                       CDiskOutputer::kPartialSuffix) == 0) {
                EXPECT_TRUE(names.count(entry.substr(0, suffix))) << "stray " << utf8(entry);
                ++endedInsideAFile;
                continue;
            }
            ASSERT_TRUE(names.count(entry)) << "stray " << utf8(entry);
            const bool isOld = same(folder + entry, oldTree + entry);
            const bool isNew = same(folder + entry, newTree + entry);
            EXPECT_TRUE(isOld || isNew) << utf8(entry) << " is cut";
            oldFiles += isOld;
            newFiles += isNew;
        }
        EXPECT_EQ(oldFiles + newFiles, static_cast<int>(std::count_if(
                                           names.begin(), names.end(),
                                           [](const std::wstring &n) { return n.back() != L'\\'; })));
        EXPECT_GT(oldFiles, 0);

        ASSERT_TRUE(decompressFromMemory(newArchive.data(), newArchive.size(), folder, nullptr,
                                         nullptr, true));
        std::set<std::wstring> expected = names;
        expected.insert(L"install\\");
        EXPECT_EQ(listTree(folder), expected);
        for (const std::wstring &entry : names) {
            if (entry.back() != L'\\') {
                EXPECT_TRUE(same(folder + entry, newTree + entry)) << utf8(entry);
            }
        }
    }
    EXPECT_EQ(endedEarly, 6);
    EXPECT_GT(endedInsideAFile, 0);
}

} // namespace
