// A program of the product (update wizard, old client): notes that it ran, then waits until
// the named event KT_WIZARD_EVENT is set, or as long as KT_WIZARD_MS says.
#include <windows.h>

#include <string>

int main()
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring marker = self;
    marker += L".ran";
    CloseHandle(CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    wchar_t event[64] = {};
    if (GetEnvironmentVariableW(L"KT_WIZARD_EVENT", event, 64) > 0) {
        // Bounded, so that a test that died leaves no program behind for long.
        const HANDLE release = OpenEventW(SYNCHRONIZE, FALSE, event);
        if (release) {
            WaitForSingleObject(release, 300000);
            CloseHandle(release);
        }
        return 0;
    }
    wchar_t delay[16] = {};
    GetEnvironmentVariableW(L"KT_WIZARD_MS", delay, 16);
    Sleep(static_cast<DWORD>(_wtoi(delay)));
    return 0;
}
