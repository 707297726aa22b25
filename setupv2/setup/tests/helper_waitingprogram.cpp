// A program of the product (update wizard, old client): notes that it ran, then waits as
// long as KT_WIZARD_MS says.
#include <windows.h>

#include <string>

int main()
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring marker = self;
    marker += L".ran";
    CloseHandle(CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    wchar_t delay[16] = {};
    GetEnvironmentVariableW(L"KT_WIZARD_MS", delay, 16);
    Sleep(static_cast<DWORD>(_wtoi(delay)));
    return 0;
}
