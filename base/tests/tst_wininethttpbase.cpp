#include <winsock2.h>

#include "base/cwininethttpbase.h"
#include "base/formatwidestring.h"
#include "base/tests/basetestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// A one-connection HTTP server on 127.0.0.1 that records the raw request and answers
// with a canned response, then closes.
class TinyServer
{
public:
    explicit TinyServer(std::string response) : m_response(std::move(response))
    {
        WSADATA wsa;
        WSAStartup(MAKEWORD(2, 2), &wsa);
        m_listen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof(address));
        int size = sizeof(address);
        getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &size);
        m_port = ntohs(address.sin_port);
        listen(m_listen, 1);
        m_thread = std::thread([this] { serve(); });
    }
    ~TinyServer()
    {
        closesocket(m_listen);
        if (m_thread.joinable())
            m_thread.join();
        WSACleanup();
    }

    int port() const { return m_port; }
    std::wstring url(const wchar_t *path) const
    {
        return formatWideString(L"http://127.0.0.1:%d%s", m_port, path);
    }
    // The request as received; waits for the connection to end.
    std::string request()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_request;
    }

private:
    void serve()
    {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(m_listen, &set);
        timeval wait = {10, 0};
        if (select(0, &set, nullptr, nullptr, &wait) != 1)
            return;
        SOCKET client = accept(m_listen, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            return;
        DWORD timeout = 10000;
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<char *>(&timeout),
                   sizeof(timeout));
        char buffer[4096];
        size_t headerEnd = std::string::npos;
        size_t wanted = 0;
        for (;;) {
            if (headerEnd != std::string::npos && m_request.size() >= headerEnd + wanted)
                break;
            const int got = recv(client, buffer, sizeof(buffer), 0);
            if (got <= 0)
                break;
            m_request.append(buffer, got);
            if (headerEnd == std::string::npos && (headerEnd = m_request.find("\r\n\r\n")) != std::string::npos) {
                headerEnd += 4;
                const size_t at = m_request.find("Content-Length: ");
                if (at != std::string::npos && at < headerEnd)
                    wanted = std::stoul(m_request.substr(at + 16));
            }
        }
        send(client, m_response.data(), static_cast<int>(m_response.size()), 0);
        shutdown(client, SD_BOTH);
        closesocket(client);
    }

    std::string m_response;
    std::string m_request;
    SOCKET m_listen = INVALID_SOCKET;
    int m_port = 0;
    std::thread m_thread;
};

class Recorder : public IWinInetHttpListener
{
public:
    bool OnResponseHeader(DWORD contentLength, DWORD statusCode, const wchar_t *,
                          DWORD_PTR context) override
    {
        length = contentLength;
        status = statusCode;
        contexts += context == 77;
        return acceptHeader;
    }
    bool OnResponseData(const BYTE *bytes, DWORD size, DWORD_PTR context) override
    {
        data.append(reinterpret_cast<const char *>(bytes), size);
        contexts += context == 77;
        return true;
    }
    void OnRequestFinished(bool ok, const wchar_t *finishedUrl, DWORD_PTR context) override
    {
        finished = true;
        result = ok;
        url = finishedUrl;
        contexts += context == 77;
    }

    bool acceptHeader = true;
    DWORD length = 0;
    DWORD status = 0;
    std::string data;
    bool finished = false;
    bool result = false;
    std::wstring url;
    int contexts = 0;
};

std::string okResponse(const std::string &body)
{
    return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

// The calling order of the statistics requests, with a listener.
bool get(const std::wstring &url, Recorder *recorder)
{
    CWinInetHttpBase http;
    http.SetListener(recorder);
    http.SetContext(77);
    if (!http.Open())
        return false;
    http.SetUseCache(false);
    const bool ok = http.Request(url.c_str(), nullptr, nullptr, 0, false);
    http.Close();
    return ok;
}

} // namespace

TEST(HttpFlags, CacheAndSecureBits)
{
    CWinInetHttpBase http;
    EXPECT_EQ(http.requestFlags(), 0u);
    http.SetUseCache(false);
    EXPECT_EQ(http.requestFlags(), 0x84000000u);
    http.SetUseCache(true);
    EXPECT_EQ(http.requestFlags(), 0u);
    http.SetSecure(true);
    EXPECT_EQ(http.requestFlags(), 0x80CC8200u);
    http.SetUseCache(true);
    EXPECT_EQ(http.requestFlags(), 0x00CC8200u);
}

TEST(HttpGet, RequestLineAndBodyReachTheListener)
{
    TinyServer server(okResponse("hello statistics"));
    Recorder recorder;
    const std::wstring url = server.url(L"/p?q");
    EXPECT_TRUE(get(url, &recorder));
    const std::string request = server.request();
    EXPECT_EQ(request.substr(0, request.find("\r\n")), "GET /p?q HTTP/1.0");
    EXPECT_NE(request.find("Accept: */*\r\n"), std::string::npos);
    EXPECT_EQ(recorder.status, 200u);
    EXPECT_EQ(recorder.length, 16u);
    EXPECT_EQ(recorder.data, "hello statistics");
    EXPECT_TRUE(recorder.finished);
    EXPECT_TRUE(recorder.result);
    EXPECT_EQ(recorder.url, url);
    EXPECT_GE(recorder.contexts, 3);
    EXPECT_NE(logText().find(L"CWinInetHttpBase::RecvResponse, nStatus 200."), std::wstring::npos);
}

TEST(HttpGet, BodyWithoutLengthIsReadUntilTheServerCloses)
{
    const std::string body(5000, 'z');
    TinyServer server("HTTP/1.0 200 OK\r\nConnection: close\r\n\r\n" + body);
    Recorder recorder;
    EXPECT_TRUE(get(server.url(L"/nolength"), &recorder));
    EXPECT_EQ(recorder.length, 0u);
    EXPECT_EQ(recorder.data, body);
}

TEST(HttpGet, WithoutListenerTheBodyIsDropped)
{
    TinyServer server(okResponse(std::string(70000, 'b')));
    EXPECT_TRUE(get(server.url(L"/big"), nullptr));
}

TEST(HttpGet, NotFoundIsFalseAndLogged)
{
    TinyServer server("HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found");
    Recorder recorder;
    EXPECT_FALSE(get(server.url(L"/missing"), &recorder));
    EXPECT_EQ(recorder.status, 0u);
    EXPECT_EQ(recorder.data, "");
    EXPECT_TRUE(recorder.finished);
    EXPECT_FALSE(recorder.result);
    EXPECT_NE(logText().find(L"CWinInetHttpBase::RecvResponse, nStatus 404."), std::wstring::npos);
}

TEST(HttpGet, ListenerCanRefuseTheResponse)
{
    TinyServer server(okResponse("unwanted"));
    Recorder recorder;
    recorder.acceptHeader = false;
    EXPECT_FALSE(get(server.url(L"/"), &recorder));
    EXPECT_EQ(recorder.data, "");
    EXPECT_FALSE(recorder.result);
}

TEST(HttpPost, BodyArrivesWhole)
{
    std::string body(2500, '\0');
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>('a' + i % 26);
    TinyServer server(okResponse("ok"));
    CWinInetHttpBase http;
    ASSERT_TRUE(http.Open());
    EXPECT_TRUE(http.Request(server.url(L"/upload").c_str(), L"X-Kt: 1\r\n", body.data(),
                             static_cast<DWORD>(body.size()), false));
    http.Close();
    const std::string request = server.request();
    EXPECT_EQ(request.substr(0, request.find("\r\n")), "POST /upload HTTP/1.1");
    EXPECT_NE(request.find("X-Kt: 1\r\n"), std::string::npos);
    const size_t at = request.find("\r\n\r\n");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(request.substr(at + 4), body);
}

TEST(HttpGet, RefusedPortAndBadUrlFail)
{
    // A port that was just bound and released has nobody listening.
    int port = 0;
    {
        TinyServer gone("");
        port = gone.port();
    }
    Recorder recorder;
    EXPECT_FALSE(get(formatWideString(L"http://127.0.0.1:%d/p?q", port), &recorder));
    EXPECT_TRUE(recorder.finished);
    EXPECT_FALSE(recorder.result);

    EXPECT_FALSE(get(L"not a url", &recorder));
    CWinInetHttpBase closed;
    EXPECT_FALSE(closed.Request(L"http://127.0.0.1:1/", nullptr, nullptr, 0, false));
}

TEST(HttpGet, OneObjectServesRequestsInTurn)
{
    TinyServer first(okResponse("one"));
    TinyServer second(okResponse("two"));
    Recorder recorder;
    CWinInetHttpBase http;
    http.SetListener(&recorder);
    ASSERT_TRUE(http.Open());
    ASSERT_TRUE(http.Open());
    EXPECT_TRUE(http.Request(first.url(L"/1").c_str(), nullptr, nullptr, 0, false));
    EXPECT_TRUE(http.Request(second.url(L"/2").c_str(), nullptr, nullptr, 0, false));
    http.Close();
    EXPECT_EQ(recorder.data, "onetwo");
}
