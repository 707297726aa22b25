#pragma once

#include <windows.h>
#include <iphlpapi.h>
#include <nb30.h>

#include <string>

// The machine id sent to the statistics server: an adapter text (adapter number, then
// its hardware address in upper-case hex) followed by the decimal time of creation.
// NETAPI32 and IPHLPAPI are loaded for each call, so a system without them still runs.

using NetbiosFunction = UCHAR(WINAPI *)(PNCB);
using GetAdaptersInfoFunction = ULONG(WINAPI *)(PIP_ADAPTER_INFO, PULONG);

// Replaces the system's adapter sources (tests feed fixed adapters); nulls restore them.
void setAdapterSources(NetbiosFunction netbios, GetAdaptersInfoFunction getAdaptersInfo);

// 255 when NETAPI32 or its Netbios is missing.
UCHAR callNetbios(NCB *ncb);
// ERROR_NOT_SUPPORTED (50) when IPHLPAPI or its GetAdaptersInfo is missing.
ULONG callGetAdaptersInfo(IP_ADAPTER_INFO *buffer, ULONG *size);
bool getAdaptersInfoOk(IP_ADAPTER_INFO *buffer, ULONG *size);

// Appends "%02d%02X%02X%02X%02X%02X%02X" of one NetBIOS adapter.
bool getMacByLana(UCHAR lana, std::string &text);
// Appends the interface index and address of the first IP Helper adapter (or of each).
bool getMacByAdaptersInfo(std::string &text, bool allAdapters);
// NetBIOS adapters in list order, else (no NetBIOS) the first IP Helper adapter; "".
std::string getMacAddress();

// The stored machine id; when there is none, a new one (adapter text and the current
// time) is made and stored in setup.ini.
std::string ensureMacId();
