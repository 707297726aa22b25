#pragma once

#include "base/momap.h"
#include "base/mostring.h"
#include "toolkit/core/morttiobject.h"

#include <utility>

// An alias name and the URL text it stands for.
using MoStringPair = std::pair<MoString, MoString>;

// The path alias table: "mogui:x.png" is "dll:///theme/gui/x.png". Every MoUrl passes its
// text through resolve() once this library is linked in.
class MoAssignLib : public MoRttiObject
{
    MO_DECLARE_CLASS(MoAssignLib)

public:
    MoAssignLib() = default;

    // The table, made on first use; null after exit-time destruction.
    static MoAssignLib *instance();

    // Replaces an alias of the same name.
    void assign(const MoStringPair &alias);
    // Adds "home", "bin", "root" and "mogui", once until clear().
    void init();
    // Removes every alias; the next resolve() initialises the table again.
    void clear();
    bool isInitialized() const { return m_initialized; }

    // Expands leading aliases (repeatedly: an alias may name another), turns '\' into '/'
    // and drops trailing '/'. A colon before index 2 (a drive letter) never names an
    // alias. An expansion that would climb out of its target with "..", or that does not
    // end, gives an empty text.
    MoString resolve(const MoString &text);

private:
    void addFolderAliases();
    void addBuiltinAliases();

    bool m_initialized = false;
    MoMap<MoString, MoString> m_aliases;
};

inline MoAssignLib *assignLib()
{
    return MoAssignLib::instance();
}

// The application object's start-up and exit steps.
void initAssignLib();
void clearAssignLib();

// "file:///" + the folder of the program file; empty for an empty path.
MoString applicationDirUrl(const MoString &programPath);
MoString applicationDirUrl();
// applicationDirUrl, or its parent when the program sits in a build-output folder
// (a name of 5 or more characters starting with "Win32", "Debug" or "Relea").
MoString homeUrl(const MoString &programPath);
MoString homeUrl();
