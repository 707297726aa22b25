// A program of the product (update wizard, old client): notes that it ran and, with
// KT_WIZARD_EVENT=<name>, sets the event "<name>-started" and waits until the test sets
// "<name>" (a minute at most). Notes its end before it ends.
#include "base/chandle.h"

#include <windows.h>

#include <string>

namespace {

void touch(const std::wstring &path)
{
    CHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
}

} // namespace

int main()
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring marker = self;
    touch(marker + L".ran");
    wchar_t event[128] = {};
    if (GetEnvironmentVariableW(L"KT_WIZARD_EVENT", event, 128)) {
        const std::wstring name = event;
        const CHandle started(CreateEventW(nullptr, TRUE, FALSE, (name + L"-started").c_str()));
        const CHandle go(CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
        SetEvent(started.get());
        WaitForSingleObject(go.get(), 60000);
    }
    touch(marker + L".done");
    return 0;
}
