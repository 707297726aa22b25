#pragma once

#include "base/chandle.h"

#include <string>

// A folder made fresh for the uninstaller's copy of itself. When this process holds the
// Administrators group, only SYSTEM and administrators may reach the folder or what it
// holds: the user's other, non-elevated processes could otherwise replace the copy
// between copying and starting it. Nothing that already stands at the name is used, and
// the folder stays open (so it cannot be renamed or removed) while the object lives.
class PrivateWorkFolder
{
public:
    PrivateWorkFolder() = default;
    PrivateWorkFolder(const PrivateWorkFolder &) = delete;
    PrivateWorkFolder &operator=(const PrivateWorkFolder &) = delete;

    // Makes the folder at `path` (a drive path without a trailing backslash). False, with
    // a log line and GetLastError set, when anything stands at the name already
    // (ERROR_ALREADY_EXISTS), when the folder cannot be made with its descriptor, or when
    // a link on the way put it somewhere else (then it is removed again).
    bool create(const std::wstring &path);
    const std::wstring &path() const { return m_path; }

    // Copies `source` into the folder as `name` and keeps the copy open against writing,
    // renaming and deleting while the object lives. The copy's path, or empty on failure
    // (GetLastError tells why).
    std::wstring addCopy(const std::wstring &source, const std::wstring &name);

    // The security descriptor the folder is made with, as SDDL: full access for SYSTEM and
    // administrators, inherited by everything below, nothing inherited from above. When
    // this process is elevated, administrators own the folder and the user has no access;
    // otherwise the owner keeps full access.
    static std::wstring accessList();

private:
    std::wstring m_path;
    CHandle m_folder;
    CHandle m_copy;
};
