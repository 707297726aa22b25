#pragma once

#include "base/mostring.h"
#include "base/movector.h"

// Copy-on-write list of strings; the programs read their switches from one built from
// the process command line.
class MoStringList : public MoVector<MoString>
{
public:
    MoStringList() = default;

    // The words of a command line: separated by blank, tab, line feed and '=', with
    // double-quoted runs kept together.
    static MoStringList fromCommandLine(const MoString &text);

    // Exact, case-sensitive match; -1 when absent.
    int indexOf(const MoString &word) const;
    bool contains(const MoString &word) const { return indexOf(word) != -1; }
    // The element after the first one equal to key; defaultValue when key is absent or last.
    MoString valueAfter(const MoString &key, const MoString &defaultValue = MoString()) const;
};

// Cuts text at any of the separator characters into result (emptied first). A quote
// character with another one after it encloses a word (possibly empty); otherwise a
// quote is an ordinary character.
void splitQuoted(const MoString &text, const MoString &separators, wchar_t quote,
                 MoStringList &result);
