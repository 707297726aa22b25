// What a statistics request costs the setup when the server does not answer: a port where
// nobody listens and a server that takes the connection and never replies, for several
// time-outs, against the wait the request allows itself (three times the time-out for
// connect, send and receive, and a second more).
#include <winsock2.h>

#include "base/statisticsrequest.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kRounds = 3;

// A socket bound to a free port of 127.0.0.1; the port is written to port.
SOCKET boundSocket(int *port)
{
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr *>(&address), sizeof(address));
    int size = sizeof(address);
    getsockname(s, reinterpret_cast<sockaddr *>(&address), &size);
    *port = ntohs(address.sin_port);
    return s;
}

std::wstring url(int port)
{
    return L"http://127.0.0.1:" + std::to_wstring(port) + L"/KeloTaviInstall.php?mac=x";
}

// Milliseconds of the slowest of a few requests.
double slowest(int port, DWORD timeoutMs)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    double worst = 0;
    for (int round = 0; round < kRounds; ++round) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        sendStatisticsRequest(url(port), timeoutMs);
        QueryPerformanceCounter(&end);
        const double ms = (end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart;
        worst = ms > worst ? ms : worst;
    }
    return worst;
}

} // namespace

int main()
{
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    std::printf("%-10s %-12s %12s %12s %8s\n", "time-out", "server", "slowest ms", "allowed ms",
                "ratio");
    for (const DWORD timeoutMs : {250u, 500u, 1000u, 3000u}) {
        const double allowed = 3.0 * timeoutMs + 1000;
        int closedPort = 0;
        closesocket(boundSocket(&closedPort));
        // Listening but never accepting: the system completes the connection, nobody answers.
        int silentPort = 0;
        const SOCKET silent = boundSocket(&silentPort);
        listen(silent, 4);
        const struct
        {
            const char *name;
            int port;
        } servers[] = {{"unreachable", closedPort}, {"silent", silentPort}};
        for (const auto &server : servers) {
            const double ms = slowest(server.port, timeoutMs);
            std::printf("%-10lu %-12s %12.0f %12.0f %8.2f\n", timeoutMs, server.name, ms, allowed,
                        ms / allowed);
        }
        closesocket(silent);
    }
    WSACleanup();
    return 0;
}
