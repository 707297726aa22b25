#include "setupv2/setup/tavisetupdecompressor.h"

#include "base/cfilelogger.h"
#include "base/chandle.h"
#include "base/fileutils.h"
#include "base/processutils.h"
#include "setupv2/setup/archiveextract.h"
#include "setupv2/setup/itavisetuplistener.h"
#include "setupv2/setup/oldversioncleanup.h"
#include "setupv2/setup/payloadentries.h"
#include "setupv2/setup/tavisetupresult.h"

#include <tlhelp32.h>

const wchar_t kKeloMainFrameClass[] =
    L"MARLO SPEAK MAIN FRAME | 5B0E7F42-93A1-4C6D-8E25-1F7A4D3C9B60";

namespace {

constexpr int kPayloadResourceId = 101;
constexpr DWORD kKeloQuitWaitMs = 500;
constexpr DWORD kKeloTerminateWaitMs = 2000;
constexpr DWORD kForceQuitPollMs = 10;
// A companion program that survives this many quit rounds is left running: extraction
// then moves its locked files aside.
constexpr int kMaxQuitRounds = 10;

// The payload archive in the program's own resources, read in place.
class PayloadResource
{
public:
    PayloadResource()
    {
        HMODULE module = GetModuleHandleW(nullptr);
        HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(kPayloadResourceId), L"zip");
        if (!info) {
            writeLog(L"TaviSetupDecompressor::_load7zDataFromResource, Find resource(kelo.7z) fail.");
            return;
        }
        m_handle = LoadResource(module, info);
        m_size = SizeofResource(module, info);
        m_data = m_handle ? LockResource(m_handle) : nullptr;
        if (!m_data)
            writeLog(L"TaviSetupDecompressor::_load7zDataFromResource, Load resource(kelo.7z) fail.");
    }
    ~PayloadResource()
    {
        if (m_handle)
            FreeResource(m_handle);
    }
    PayloadResource(const PayloadResource &) = delete;
    PayloadResource &operator=(const PayloadResource &) = delete;

    const void *data() const { return m_data; }
    size_t size() const { return m_size; }

private:
    HGLOBAL m_handle = nullptr;
    const void *m_data = nullptr;
    size_t m_size = 0;
};

// A companion program counts only when it was started from below the install folder:
// its path up to the word "kelotavi" and one more character is the install folder.
bool isCompanionOf(const std::wstring &path, const std::wstring &setupPath)
{
    static const std::wstring word = L"kelotavi";
    const size_t found = path.find(word);
    if (found == std::wstring::npos || path.size() < found + word.size() + 1)
        return false;
    return _wcsicmp(path.substr(0, found + word.size() + 1).c_str(), setupPath.c_str()) == 0;
}

} // namespace

TaviSetupDecompressor::TaviSetupDecompressor() = default;

TaviSetupDecompressor::~TaviSetupDecompressor()
{
    stop();
    if (!m_setupPath.empty())
        RemoveDirectoryW(getInstallDataDir(m_setupPath).c_str());
}

bool TaviSetupDecompressor::start(bool async)
{
    if (async)
        return CThreadBase::start();
    return _syncDecompress();
}

void TaviSetupDecompressor::stopTaskThread()
{
    stop();
}

void TaviSetupDecompressor::setListener(ITaviSetupListener *listener)
{
    m_listener = listener;
}

void TaviSetupDecompressor::forceQuit()
{
    writeLog(L"TaviSetupDecompressor::forceQuit, User want to force quit Kelo.");
    m_forceQuitRequested.store(true);
}

bool TaviSetupDecompressor::isCancelled()
{
    return isStopping();
}

void TaviSetupDecompressor::setSetupPath(const std::wstring &path)
{
    m_setupPath = path;
}

void TaviSetupDecompressor::cleanUpFile()
{
    cleanUpOldInstall(m_setupPath);
}

bool TaviSetupDecompressor::decompressCheckFile(const std::wstring &installFolder)
{
    PayloadResource payload;
    if (!payload.data()) {
        writeLog(L"TaviSetupDecompressor::_decompress, _load7zDataFromResource fail.");
        return false;
    }
    return decompressFromMemory(payload.data(), payload.size(), installFolder + L"Check",
                                m_listener, this, false);
}

bool TaviSetupDecompressor::payloadTargets(std::vector<std::wstring> &targets)
{
    PayloadResource payload;
    return payload.data() && listArchiveTargets(payload.data(), payload.size(), targets);
}

void TaviSetupDecompressor::execute()
{
    writeLog(L"TaviSetupDecompressor::execute, aync decompress.");
    DWORD processId = 0;
    if (_isKeloRunning(&processId)) {
        if (m_listener)
            m_listener->onKeloRunning();
        _waitKeloQuit();
    }
    if (isStopping())
        return;
    if (!m_silent)
        cleanUpFile();
    const bool extracted = _decompress();
    if (!extracted)
        writeLog(L"TaviSetupDecompressor::execute, _decompress return false.");
    if (m_listener)
        m_listener->onDecompressFinish(extracted ? DR_Success : DR_DecompressInstallFailed);
}

bool TaviSetupDecompressor::_syncDecompress()
{
    writeLog(L"TaviSetupDecompressor::_syncDecompress begin [silence model].");
    DWORD processId = 0;
    if (m_listener && !m_listener->isSilent() && _isKeloRunning(&processId)) {
        writeLog(L"TaviSetupDecompressor::_syncDecompress, _isKeloRunning return true.");
        m_listener->onKeloRunning();
        return false;
    }
    bool extracted = false;
    {
        PayloadResource payload;
        if (payload.data()) {
            if (!m_silent)
                cleanUpFile();
            extracted = decompressFromMemory(payload.data(), payload.size(), m_setupPath,
                                             m_listener, nullptr, true);
        }
    }
    if (m_listener)
        m_listener->onDecompressFinish(extracted ? DR_Success : DR_DecompressInstallFailed);
    return extracted;
}

bool TaviSetupDecompressor::_decompress()
{
    PayloadResource payload;
    if (!payload.data()) {
        writeLog(L"TaviSetupDecompressor::_decompress, _load7zDataFromResource fail.");
        return false;
    }
    return decompressFromMemory(payload.data(), payload.size(), m_setupPath, m_listener, this,
                                true);
}

bool TaviSetupDecompressor::_isKeloRunning(DWORD *processId) const
{
    const CHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.isValid())
        return false;
    PROCESSENTRY32W process = {};
    process.dwSize = sizeof process;
    for (BOOL more = Process32FirstW(snapshot.get(), &process); more;
         more = Process32NextW(snapshot.get(), &process)) {
        if (_wcsicmp(process.szExeFile, L"KeloTavi.exe") != 0)
            continue;
        if (isCompanionOf(mainModulePath(process.th32ProcessID), m_setupPath)) {
            *processId = process.th32ProcessID;
            return true;
        }
    }
    return false;
}

void TaviSetupDecompressor::_quitKelo(DWORD processId)
{
    // Opened first: while the handle is open the id cannot pass to another process, and
    // what the handle runs tells that it still is the companion program.
    const CHandle process(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE
                                          | PROCESS_QUERY_LIMITED_INFORMATION,
                                      FALSE, processId));
    if (!process.isValid()) {
        writeLog(L"TaviSetupDecompressor::_quitKelo, OpenProcess return NULL, Kelo already quit.");
        return;
    }
    if (!isCompanionOf(processImagePath(process.get()), m_setupPath)) {
        writeLog(L"TaviSetupDecompressor::_quitKelo, process %lu is no longer Kelo.", processId);
        return;
    }
    if (HWND frame = findProcessWindow(processId, kKeloMainFrameClass)) {
        PostMessageW(frame, kKeloQuitMessage, 0, 0);
        writeLog(L"TaviSetupDecompressor::_quitKelo, post message (WM_APP + 601) to Kelo for quit.");
    }
    if (WaitForSingleObject(process.get(), kKeloQuitWaitMs) != WAIT_TIMEOUT)
        return;
    writeLog(L"TaviSetupDecompressor::_quitKelo, WaitForSingleObject time-out, will terminate process.");
    // Termination completes asynchronously: wait for it so the next look does not find
    // the dying process again.
    if (TerminateProcess(process.get(), 0))
        WaitForSingleObject(process.get(), kKeloTerminateWaitMs);
}

void TaviSetupDecompressor::_quitAllKelo()
{
    DWORD processId = 0;
    for (int round = 0; _isKeloRunning(&processId); ++round) {
        if (round == kMaxQuitRounds) {
            writeLog(L"TaviSetupDecompressor::_quitAllKelo, Kelo still runs, give up.");
            return;
        }
        _quitKelo(processId);
    }
}

void TaviSetupDecompressor::_waitKeloQuit()
{
    while (!isStopping()) {
        if (m_forceQuitRequested.load()) {
            _quitAllKelo();
            return;
        }
        Sleep(kForceQuitPollMs);
    }
}
