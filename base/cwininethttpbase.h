#pragma once

#include "base/chandle.h"
#include "base/iwininethttplistener.h"

#include <windows.h>
#include <wininet.h>

struct CInternetCloseHandleCloser
{
    static void close(HINTERNET handle) { ::InternetCloseHandle(handle); }
};

// Sessions, connections and requests opened with WinInet.
using CInternetHandle = CHandleT<CInternetCloseHandleCloser, HINTERNET>;

// One blocking HTTP or HTTPS request over WinInet: Open, Request, Close.
class CWinInetHttpBase
{
public:
    CWinInetHttpBase();
    // Closes whatever handles are still open.
    virtual ~CWinInetHttpBase();
    CWinInetHttpBase(const CWinInetHttpBase &) = delete;
    CWinInetHttpBase &operator=(const CWinInetHttpBase &) = delete;

    virtual void SetListener(IWinInetHttpListener *listener);
    // false: always fetch from the server and never store the answer in the cache.
    virtual void SetUseCache(bool useCache);
    // Handed back to every listener call.
    virtual void SetContext(DWORD_PTR context);
    virtual bool Open();
    virtual void Close();
    // A body or forcePost makes a POST. The listener hears the result in every case.
    virtual bool Request(const wchar_t *url, const wchar_t *headers, const void *body,
                         DWORD bodySize, bool forcePost);
    virtual void SetSecure(bool secure);
    virtual void SetTimeout(DWORD milliseconds);

    DWORD requestFlags() const { return m_flags; }

private:
    bool SendRequest(const wchar_t *url, const wchar_t *headers, const void *body, DWORD bodySize,
                     bool forcePost);
    bool RecvResponse();
    bool NotifyHeader(DWORD contentLength, DWORD statusCode, const wchar_t *header);
    bool NotifyData(const BYTE *data, DWORD size);
    void NotifyFinished(bool result, const wchar_t *url);
    bool queryNumber(DWORD info, DWORD &value) const;

    CInternetHandle m_session;
    CInternetHandle m_connection;
    CInternetHandle m_request;
    DWORD_PTR m_context = 0;
    IWinInetHttpListener *m_listener = nullptr;
    DWORD m_flags = 0;
    bool m_secure = false;
    DWORD m_timeout = 300000;
};
