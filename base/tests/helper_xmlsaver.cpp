// Test helper: saves one of two large documents to the given path over and over (at
// most 20 s), so that the test can kill it in the middle of a save.
//   helper_xmlsaver <xml path>
#include "base/cxmldocument.h"

#include "xmltestutil.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

int main()
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 2)
        return 2;
    CXmlDocument docs[2];
    docs[0].setDocument(xmltest::savedDocument(L'A'));
    docs[1].setDocument(xmltest::savedDocument(L'B'));
    const DWORD start = GetTickCount();
    for (int i = 0; GetTickCount() - start < 20000; ++i)
        if (!docs[i % 2].saveFile(argv[1]))
            return 3;
    return 0;
}
