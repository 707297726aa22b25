#include "base/cwininethttpbase.h"

#include "base/cfilelogger.h"

#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr DWORD kChunk = 1024;
constexpr DWORD kNoCacheFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE;
constexpr DWORD kSecureFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_SECURE
    | INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_AUTH
    | INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTP | INTERNET_FLAG_NO_UI;

} // namespace

CWinInetHttpBase::CWinInetHttpBase() = default;

CWinInetHttpBase::~CWinInetHttpBase()
{
    Close();
}

void CWinInetHttpBase::SetListener(IWinInetHttpListener *listener)
{
    m_listener = listener;
}

void CWinInetHttpBase::SetUseCache(bool useCache)
{
    if (useCache)
        m_flags &= ~kNoCacheFlags;
    else
        m_flags |= kNoCacheFlags;
}

void CWinInetHttpBase::SetContext(DWORD_PTR context)
{
    m_context = context;
}

bool CWinInetHttpBase::Open()
{
    Close();
    m_session.reset(InternetOpenW(L"", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
    if (!m_session) {
        writeLog(L"CWinInetHttpBase::Open, InternetOpen failed, error %lu.", GetLastError());
        return false;
    }
    SetTimeout(m_timeout);
    return true;
}

void CWinInetHttpBase::Close()
{
    m_request.reset();
    m_connection.reset();
    m_session.reset();
}

bool CWinInetHttpBase::Request(const wchar_t *url, const wchar_t *headers, const void *body,
                               DWORD bodySize, bool forcePost)
{
    bool ok = SendRequest(url, headers, body, bodySize, forcePost);
    if (ok)
        ok = RecvResponse();
    NotifyFinished(ok, url);
    return ok;
}

void CWinInetHttpBase::SetSecure(bool secure)
{
    m_secure = secure;
    if (secure)
        m_flags |= kSecureFlags;
}

void CWinInetHttpBase::SetTimeout(DWORD milliseconds)
{
    m_timeout = milliseconds;
    if (!m_session)
        return;
    // Connect, data receive and send, then the remaining session time-outs.
    static const DWORD options[] = {2, 8, 7, 63, 128, 6, 5};
    for (DWORD option : options)
        InternetSetOptionW(m_session.get(), option, &m_timeout, sizeof(m_timeout));
}

bool CWinInetHttpBase::SendRequest(const wchar_t *url, const wchar_t *headers, const void *body,
                                   DWORD bodySize, bool forcePost)
{
    // A second request on the same session starts from a fresh connection.
    m_request.reset();
    m_connection.reset();

    wchar_t host[256] = {};
    URL_COMPONENTSW parts = {};
    parts.dwStructSize = sizeof(parts);
    parts.lpszHostName = host;
    parts.dwHostNameLength = 255;
    parts.dwUrlPathLength = 1;
    parts.dwExtraInfoLength = 1;
    if (!url || !InternetCrackUrlW(url, 0, 0, &parts)) {
        writeLog(L"CWinInetHttpBase::SendRequest, bad URL %s.", url ? url : L"(null)");
        return false;
    }
    std::wstring object;
    if (parts.lpszUrlPath)
        object.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
    if (parts.lpszExtraInfo)
        object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (object.empty())
        object = L"/";

    const INTERNET_PORT port = m_secure ? INTERNET_DEFAULT_HTTPS_PORT : parts.nPort;
    m_connection.reset(InternetConnectW(m_session.get(), host, port, nullptr, nullptr,
                                        INTERNET_SERVICE_HTTP, 0, 0));
    if (!m_connection) {
        writeLog(L"CWinInetHttpBase::SendRequest, cannot connect to %s, error %lu.", host,
                 GetLastError());
        return false;
    }

    const bool hasBody = body && bodySize > 0;
    const bool post = hasBody || forcePost;
    const wchar_t *version = (post || m_secure) ? L"HTTP/1.1" : L"HTTP/1.0";
    const wchar_t *accept[] = {L"*/*", nullptr};
    m_request.reset(HttpOpenRequestW(m_connection.get(), post ? L"POST" : L"GET", object.c_str(),
                                     version, nullptr, accept, m_flags, 0));
    if (!m_request) {
        writeLog(L"CWinInetHttpBase::SendRequest, HttpOpenRequest failed, error %lu.",
                 GetLastError());
        return false;
    }
    const DWORD headersLength = headers ? static_cast<DWORD>(wcslen(headers)) : 0;

    if (!hasBody) {
        if (HttpSendRequestW(m_request.get(), headers, headersLength, nullptr, 0))
            return true;
        writeLog(L"CWinInetHttpBase::SendRequest, %s failed, error %lu.", url, GetLastError());
        return false;
    }

    INTERNET_BUFFERSW buffers = {};
    buffers.dwStructSize = sizeof(buffers);
    buffers.lpcszHeader = headers;
    buffers.dwHeadersLength = headersLength;
    buffers.dwBufferTotal = bodySize;
    if (!HttpSendRequestExW(m_request.get(), &buffers, nullptr, 0, 0)) {
        writeLog(L"CWinInetHttpBase::SendRequest, %s failed, error %lu.", url, GetLastError());
        return false;
    }
    const BYTE *data = static_cast<const BYTE *>(body);
    bool written = true;
    for (DWORD sent = 0; sent < bodySize;) {
        const DWORD chunk = bodySize - sent < kChunk ? bodySize - sent : kChunk;
        DWORD put = 0;
        if (!InternetWriteFile(m_request.get(), data + sent, chunk, &put) || put == 0) {
            writeLog(L"CWinInetHttpBase::SendRequest, writing the body failed, error %lu.",
                     GetLastError());
            written = false;
            break;
        }
        sent += put;
    }
    // A body that did not go out whole is a failed request, whatever the end call says.
    const bool ended = HttpEndRequestW(m_request.get(), nullptr, 0, 0) != FALSE;
    if (!ended)
        writeLog(L"CWinInetHttpBase::SendRequest, HttpEndRequest failed, error %lu.",
                 GetLastError());
    return written && ended;
}

bool CWinInetHttpBase::queryNumber(DWORD info, DWORD &value) const
{
    DWORD size = sizeof(value);
    return HttpQueryInfoW(m_request.get(), info | HTTP_QUERY_FLAG_NUMBER, &value, &size, nullptr)
        != FALSE;
}

bool CWinInetHttpBase::RecvResponse()
{
    DWORD status = 0;
    if (!queryNumber(HTTP_QUERY_STATUS_CODE, status)) {
        writeLog(L"CWinInetHttpBase::RecvResponse, no status, error %lu.", GetLastError());
        return false;
    }
    writeLog(L"CWinInetHttpBase::RecvResponse, nStatus %d.", static_cast<int>(status));
    if (status != HTTP_STATUS_OK && status != HTTP_STATUS_PARTIAL_CONTENT)
        return false;

    DWORD contentLength = 0;
    if (!queryNumber(HTTP_QUERY_CONTENT_LENGTH, contentLength))
        contentLength = 0;

    const DWORD headerInfo = m_secure ? HTTP_QUERY_RAW_HEADERS_CRLF : HTTP_QUERY_CONTENT_ENCODING;
    std::vector<wchar_t> header(1, L'\0');
    DWORD headerBytes = 0;
    if (!HttpQueryInfoW(m_request.get(), headerInfo, nullptr, &headerBytes, nullptr)
        && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        header.assign(headerBytes / sizeof(wchar_t) + 1, L'\0');
        if (!HttpQueryInfoW(m_request.get(), headerInfo, header.data(), &headerBytes, nullptr))
            header.assign(1, L'\0');
    }
    if (!NotifyHeader(contentLength, status, header.data()))
        return false;

    const DWORD bufferSize = contentLength <= 8192 ? 1024 : contentLength <= 65536 ? 8192 : 16384;
    std::vector<BYTE> buffer(bufferSize);
    for (;;) {
        DWORD got = 0;
        if (!InternetReadFile(m_request.get(), buffer.data(), bufferSize, &got)) {
            writeLog(L"CWinInetHttpBase::RecvResponse, reading failed, error %lu.",
                     GetLastError());
            return false;
        }
        if (got == 0)
            return true;
        if (!NotifyData(buffer.data(), got))
            return false;
    }
}

bool CWinInetHttpBase::NotifyHeader(DWORD contentLength, DWORD statusCode, const wchar_t *header)
{
    return !m_listener || m_listener->OnResponseHeader(contentLength, statusCode, header, m_context);
}

bool CWinInetHttpBase::NotifyData(const BYTE *data, DWORD size)
{
    return !m_listener || m_listener->OnResponseData(data, size, m_context);
}

void CWinInetHttpBase::NotifyFinished(bool result, const wchar_t *url)
{
    if (m_listener)
        m_listener->OnRequestFinished(result, url, m_context);
}
