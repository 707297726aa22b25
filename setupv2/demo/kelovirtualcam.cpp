// Stand-in of the virtual-camera filter: a COM server whose registration entry points
// record which file regsvr32 loaded.
#include "standinrecord.h"

static HMODULE g_module = nullptr;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_module = instance;
    return TRUE;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer()
{
    recordStandInCall(L"KeloVirtualCam.ax", L"DllRegisterServer", moduleFileName(g_module));
    return S_OK;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllUnregisterServer()
{
    recordStandInCall(L"KeloVirtualCam.ax", L"DllUnregisterServer", moduleFileName(g_module));
    return S_OK;
}
