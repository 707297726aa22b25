#include "base/statisticsrequest.h"

#include "base/cfilelogger.h"
#include "base/cwininethttpbase.h"
#include "base/fileutils.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

std::wstring statisticsHost()
{
    wchar_t host[256] = {};
    const DWORD length = GetEnvironmentVariableW(kStatisticsHostVariable, host, 256);
    return length > 0 && length < 256 ? std::wstring(host, length) : kStatisticsHost;
}

std::wstring encodeQueryValue(const std::wstring &value)
{
    static const wchar_t hex[] = L"0123456789ABCDEF";
    const std::string utf8 = toMultiByte(value.c_str(), static_cast<int>(value.size()), CP_UTF8);
    std::wstring encoded;
    for (unsigned char c : utf8) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
            || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += static_cast<wchar_t>(c);
        } else {
            encoded += L'%';
            encoded += hex[c >> 4];
            encoded += hex[c & 0xF];
        }
    }
    return encoded;
}

std::wstring statisticsRequestUrl(const std::wstring &host, const std::wstring &macId,
                                  const std::wstring &version, bool installed)
{
    return L"http://" + host + L"/KeloTaviInstall.php?mac=" + encodeQueryValue(macId)
           + L"&version=" + encodeQueryValue(version) + (installed ? L"&installed=1" : L"&installed=0");
}

namespace {

// One statistics exchange, shared by the caller and the thread that runs it: a server that
// accepts and then stays silent must not hold the install up, whatever WinInet's own
// time-outs do, so the caller may stop waiting and leave the thread to end on its own.
struct StatisticsExchange
{
    std::wstring url;
    DWORD timeoutMs = 0;
    std::atomic<bool> opened{false};
    std::atomic<bool> sent{false};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;

    void run()
    {
        CWinInetHttpBase http;
        if (http.Open()) {
            opened = true;
            http.SetUseCache(false);
            http.SetTimeout(timeoutMs);
            sent = http.Request(url.c_str(), nullptr, nullptr, 0, false);
            http.Close();
        }
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
        finished.notify_all();
    }
};

} // namespace

bool sendStatisticsRequest(const std::wstring &url, DWORD timeoutMs)
{
    auto exchange = std::make_shared<StatisticsExchange>();
    exchange->url = url;
    exchange->timeoutMs = timeoutMs;
    std::thread([exchange] { exchange->run(); }).detach();
    bool done = false;
    {
        std::unique_lock<std::mutex> lock(exchange->mutex);
        // Connect, send and receive may each take the time-out.
        done = exchange->finished.wait_for(lock, std::chrono::milliseconds(3 * timeoutMs + 1000),
                                           [&] { return exchange->done; });
    }
    writeLog(L"TaviSetupCore::sendInstallStastics, url %s.", url.c_str());
    if (!done)
        writeLog(L"TaviSetupCore::sendInstallStastics, no answer in time, not waited for.");
    else if (!exchange->opened)
        writeLog(L"TaviSetupCore::sendInstallStastics, cannot open the Internet session.");
    return done && exchange->sent;
}
