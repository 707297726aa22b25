#pragma once

#include "base/mostring.h"

#include <windows.h>

// The program's own file name, made on first use and kept until exit.
class MoApplicationPath
{
public:
    MoApplicationPath();

    // The program's full file name; the null string once exit-time destruction has run.
    static MoString instance();

private:
    MoString m_path;
};

// The full file name of a module (null: the program), however long it is: the buffer
// starts at initialChars and doubles until the name fits.
MoString moModuleFileName(HMODULE module, DWORD initialChars = MAX_PATH);
// The text before the last '/' or '\'; the whole path when it has neither.
MoString moDirName(const MoString &path);
MoString moApplicationDirPath();
