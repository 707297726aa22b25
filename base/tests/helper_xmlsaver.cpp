// Test helper: saves one of two large documents to the given path over and over, so that
// the test can kill it in the middle of a save; sets the named event once the first save is
// complete. Ends on its own only after a minute.
//   helper_xmlsaver <xml path> <event name>
#include "base/cxmldocument.h"

#include "xmltestutil.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

int main()
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 3)
        return 2;
    CXmlDocument docs[2];
    docs[0].setDocument(xmltest::savedDocument(L'A'));
    docs[1].setDocument(xmltest::savedDocument(L'B'));
    const HANDLE saved = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    if (!saved)
        return 4;
    const DWORD start = GetTickCount();
    for (int i = 0; GetTickCount() - start < 60000; ++i) {
        if (!docs[i % 2].saveFile(argv[1]))
            return 3;
        SetEvent(saved);
    }
    return 0;
}
