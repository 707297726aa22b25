#include "toolkit/io/machineid.h"

#include "base/chandle.h"
#include "base/fileutils.h"
#include "toolkit/io/setupini.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

NetbiosFunction s_netbios = nullptr;
GetAdaptersInfoFunction s_getAdaptersInfo = nullptr;

// Loads the library for one call and frees it again.
template <typename Function, typename Result, typename... Args>
Result callLoaded(const wchar_t *library, const char *name, Result missing, Args... args)
{
    const CModule module(LoadLibraryW(library));
    if (!module)
        return missing;
    if (auto function = reinterpret_cast<Function>(
            reinterpret_cast<void *>(GetProcAddress(module.get(), name))))
        return function(args...);
    return missing;
}

} // namespace

void setAdapterSources(NetbiosFunction netbios, GetAdaptersInfoFunction getAdaptersInfo)
{
    s_netbios = netbios;
    s_getAdaptersInfo = getAdaptersInfo;
}

UCHAR callNetbios(NCB *ncb)
{
    if (s_netbios)
        return s_netbios(ncb);
    return callLoaded<NetbiosFunction, UCHAR>(L"NETAPI32.DLL", "Netbios", UCHAR(255), ncb);
}

ULONG callGetAdaptersInfo(IP_ADAPTER_INFO *buffer, ULONG *size)
{
    if (s_getAdaptersInfo)
        return s_getAdaptersInfo(buffer, size);
    return callLoaded<GetAdaptersInfoFunction, ULONG>(L"IPHLPAPI.DLL", "GetAdaptersInfo",
                                                      ULONG(ERROR_NOT_SUPPORTED), buffer, size);
}

bool getAdaptersInfoOk(IP_ADAPTER_INFO *buffer, ULONG *size)
{
    return callGetAdaptersInfo(buffer, size) == ERROR_SUCCESS;
}

bool getMacByLana(UCHAR lana, std::string &text)
{
    NCB ncb = {};
    ncb.ncb_command = NCBRESET;
    ncb.ncb_lana_num = lana;
    callNetbios(&ncb);

    // The adapter status and the names that follow it.
    union {
        ADAPTER_STATUS status;
        UCHAR bytes[600];
    } answer = {};
    ncb = {};
    ncb.ncb_command = NCBASTAT;
    ncb.ncb_lana_num = lana;
    memset(ncb.ncb_callname, ' ', NCBNAMSZ);
    ncb.ncb_callname[0] = '*';
    ncb.ncb_buffer = answer.bytes;
    ncb.ncb_length = sizeof(answer.bytes);
    if (callNetbios(&ncb) != 0)
        return false;
    const UCHAR *a = answer.status.adapter_address;
    char line[32];
    snprintf(line, sizeof(line), "%02d%02X%02X%02X%02X%02X%02X", lana, a[0], a[1], a[2], a[3], a[4],
             a[5]);
    text += line;
    return true;
}

bool getMacByAdaptersInfo(std::string &text, bool allAdapters)
{
    ULONG size = 20736;
    std::vector<IP_ADAPTER_INFO> buffer(size / sizeof(IP_ADAPTER_INFO) + 1);
    size = static_cast<ULONG>(buffer.size() * sizeof(IP_ADAPTER_INFO));
    ULONG result = callGetAdaptersInfo(buffer.data(), &size);
    if (result == ERROR_BUFFER_OVERFLOW) {
        buffer.resize(size / sizeof(IP_ADAPTER_INFO) + 1);
        size = static_cast<ULONG>(buffer.size() * sizeof(IP_ADAPTER_INFO));
        result = callGetAdaptersInfo(buffer.data(), &size);
    }
    if (result != ERROR_SUCCESS)
        return false;
    for (const IP_ADAPTER_INFO *adapter = buffer.data(); adapter; adapter = adapter->Next) {
        char part[16];
        snprintf(part, sizeof(part), "%02lu", static_cast<unsigned long>(adapter->Index));
        text += part;
        const UINT length = adapter->AddressLength < MAX_ADAPTER_ADDRESS_LENGTH
            ? adapter->AddressLength
            : MAX_ADAPTER_ADDRESS_LENGTH;
        for (UINT i = 0; i < length; ++i) {
            snprintf(part, sizeof(part), "%02X", adapter->Address[i]);
            text += part;
        }
        if (!allAdapters)
            break;
    }
    return true;
}

std::string getMacAddress()
{
    LANA_ENUM lanas = {};
    NCB ncb = {};
    ncb.ncb_command = NCBENUM;
    ncb.ncb_buffer = reinterpret_cast<UCHAR *>(&lanas);
    ncb.ncb_length = sizeof(lanas);
    std::string text;
    if (callNetbios(&ncb) != 0) {
        if (!getMacByAdaptersInfo(text, false))
            text.clear();
        return text;
    }
    for (UCHAR i = 0; i < lanas.length && i <= MAX_LANA; ++i)
        if (getMacByLana(lanas.lana[i], text))
            return text;
    return text;
}

std::string ensureMacId()
{
    std::string id = readMacId();
    if (!id.empty())
        return id;
    char suffix[64];
    snprintf(suffix, sizeof(suffix), "%lld", static_cast<long long>(_time64(nullptr)));
    id = getMacAddress() + suffix;
    getAppDataDir();
    setIniValue("macId", id);
    return id;
}
