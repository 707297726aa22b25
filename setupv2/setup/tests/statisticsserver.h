#pragma once

// A statistics server for the tests: one HTTP request on 127.0.0.1, answered or not.
// Winsock 2 before windows.h, which the handle owner brings.
#include <winsock2.h>

#include "base/chandle.h"

#include <string>
#include <thread>

namespace actionstest {

// Winsock for the whole test program.
struct Winsock
{
    Winsock()
    {
        WSADATA wsa;
        WSAStartup(MAKEWORD(2, 2), &wsa);
    }
    ~Winsock() { WSACleanup(); }
};
inline Winsock winsock;

// A TCP socket bound to a free port of 127.0.0.1.
inline SOCKET loopbackSocket(int &port)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr *>(&address), sizeof(address));
    int size = sizeof(address);
    getsockname(s, reinterpret_cast<sockaddr *>(&address), &size);
    port = ntohs(address.sin_port);
    return s;
}

// Takes one HTTP request on 127.0.0.1, keeps its request line and answers 200.
class StatisticsServer
{
public:
    enum Mode { Answers, Silent };
    explicit StatisticsServer(Mode mode = Answers) : m_mode(mode)
    {
        m_socket = loopbackSocket(m_port);
        listen(m_socket, 1);
        m_thread = std::thread([this] { serveOnce(); });
    }
    ~StatisticsServer()
    {
        SetEvent(m_stop.get());
        closesocket(m_socket);
        if (m_thread.joinable())
            m_thread.join();
    }
    std::wstring host() const { return L"127.0.0.1:" + std::to_wstring(m_port); }
    std::string requestLine()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_request.substr(0, m_request.find("\r\n"));
    }

private:
    void serveOnce()
    {
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(m_socket, &ready);
        // A generous bound: the program that sends may start slowly on a loaded machine.
        timeval wait = {90, 0};
        if (select(0, &ready, nullptr, nullptr, &wait) != 1)
            return;
        SOCKET client = accept(m_socket, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            return;
        char buffer[2048];
        int got = 0;
        while (m_request.find("\r\n\r\n") == std::string::npos
               && (got = recv(client, buffer, sizeof(buffer), 0)) > 0)
            m_request.append(buffer, got);
        if (m_mode == Silent) {
            // Silent as long as it lives: a client that returns did so on its own bound.
            WaitForSingleObject(m_stop.get(), INFINITE);
            closesocket(client);
            return;
        }
        const char answer[] = "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok";
        send(client, answer, sizeof(answer) - 1, 0);
        closesocket(client);
    }

    Mode m_mode;
    const CHandle m_stop{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    SOCKET m_socket = INVALID_SOCKET;
    int m_port = 0;
    std::thread m_thread;
    std::string m_request;
};

} // namespace actionstest
