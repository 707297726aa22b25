#pragma once

#include "base/cthreadbase.h"
#include "setupv2/setup/icancelcheck.h"
#include "setupv2/setup/itavisetupdecompressor.h"

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

class ITaviSetupListener;

// Window class of the companion program's main frame, which ends the program when it
// receives kKeloQuitMessage.
extern const wchar_t kKeloMainFrameClass[];
constexpr UINT kKeloQuitMessage = WM_APP + 601;

// The payload extractor: closes the companion program when it runs from the install
// folder (with the user's consent), then extracts the 7z payload of the program's own
// resources (type "zip", id 101) below the install folder and reports the outcome.
class TaviSetupDecompressor : public CThreadBase, public ITaviSetupDecompressor, public ICancelCheck
{
public:
    TaviSetupDecompressor();
    ~TaviSetupDecompressor() override;

    bool start(bool async) override;
    void stopTaskThread() override;
    void setListener(ITaviSetupListener *listener) override;
    void forceQuit() override;
    bool isCancelled() override;

    // The install folder, with a trailing backslash.
    void setSetupPath(const std::wstring &path);
    void setSilent(bool silent) { m_silent = silent; }
    bool isSilent() const { return m_silent; }
    int statValue() const { return m_statValue; }
    unsigned char statFlag() const { return m_statFlag; }

    // Removes what older installations left behind; runs before an interactive extraction.
    void cleanUpFile();
    // The environment check's run: only the virtual-camera filter, into
    // installFolder + "Check" (installFolder ends with a backslash).
    bool decompressCheckFile(const std::wstring &installFolder);
    // What extracting the payload writes, relative to the install folder (folders
    // included); false when the payload cannot be read.
    bool payloadTargets(std::vector<std::wstring> &targets);

protected:
    void execute() override;

private:
    bool _syncDecompress();
    bool _decompress();
    bool _isKeloRunning(DWORD *processId) const;
    void _quitKelo(DWORD processId);
    void _quitAllKelo();
    void _waitKeloQuit();

    ITaviSetupListener *m_listener = nullptr;
    std::wstring m_setupPath;
    std::atomic<bool> m_forceQuitRequested{false};
    bool m_silent = false;
    int m_statValue = 0;
    unsigned char m_statFlag = 1;
};
