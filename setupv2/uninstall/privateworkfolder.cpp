#include "setupv2/uninstall/privateworkfolder.h"

#include "base/cfilelogger.h"
#include "base/clocalmemory.h"
#include "base/fileutils.h"
#include "setupv2/uninstall/taviinstallfolder.h"

#include <windows.h>

#include <sddl.h>
#include <winternl.h>

#include <cwctype>
#include <utility>

namespace {

// True when the Administrators group is enabled in this process's token (an elevated or
// an unrestricted administrator).
bool holdsAdministrators()
{
    BYTE sid[SECURITY_MAX_SID_SIZE] = {};
    DWORD size = sizeof(sid);
    BOOL member = FALSE;
    return CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid, &size)
        && CheckTokenMembership(nullptr, sid, &member) && member;
}

bool isDriveAbsolute(const std::wstring &path)
{
    return path.size() > 3 && std::iswalpha(path[0]) && path[1] == L':' && path[2] == L'\\';
}

// Makes the folder and opens it in one step: CreateDirectoryW hands back no handle, and
// between making and opening a folder another process of the user could put its own at
// the name. FILE_CREATE fails on anything already there, a link included.
HANDLE createAndOpenFolder(const std::wstring &path, PSECURITY_DESCRIPTOR descriptor)
{
    const std::wstring ntPath = L"\\??\\" + path;
    UNICODE_STRING name;
    RtlInitUnicodeString(&name, ntPath.c_str());
    OBJECT_ATTRIBUTES object;
    InitializeObjectAttributes(&object, &name, OBJ_CASE_INSENSITIVE, nullptr, descriptor);
    IO_STATUS_BLOCK io = {};
    HANDLE folder = nullptr;
    // No delete sharing: while the handle is open the folder cannot be renamed or removed.
    const NTSTATUS status =
        NtCreateFile(&folder, FILE_READ_ATTRIBUTES | DELETE | SYNCHRONIZE, &object, &io, nullptr,
                     FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_CREATE,
                     FILE_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT,
                     nullptr, 0);
    if (!NT_SUCCESS(status)) {
        SetLastError(RtlNtStatusToDosError(status));
        return nullptr;
    }
    return folder;
}

void removeMadeFolder(HANDLE folder)
{
    FILE_DISPOSITION_INFO disposition = {TRUE};
    SetFileInformationByHandle(folder, FileDispositionInfo, &disposition, sizeof(disposition));
}

} // namespace

std::wstring PrivateWorkFolder::accessList()
{
    // Elevated: administrators own it and the user has no access. Otherwise nothing here
    // runs with more rights than the user's other processes, and the user, as owner,
    // needs to write the copy.
    return holdsAdministrators() ? L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)"
                                 : L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;OW)";
}

bool PrivateWorkFolder::create(const std::wstring &path)
{
    m_copy.reset();
    m_folder.reset();
    m_path.clear();
    if (!isDriveAbsolute(path)) {
        writeLog(L"PrivateWorkFolder::create, %s is not an absolute folder.", path.c_str());
        SetLastError(ERROR_BAD_PATHNAME);
        return false;
    }
    PSECURITY_DESCRIPTOR made = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(accessList().c_str(), SDDL_REVISION_1,
                                                              &made, nullptr)) {
        writeLog(L"PrivateWorkFolder::create, no security descriptor, last error is %d.",
                 static_cast<int>(GetLastError()));
        return false;
    }
    const CLocalMemory<void> descriptor(made);
    CHandle folder(createAndOpenFolder(path, made));
    if (!folder) {
        const DWORD error = GetLastError();
        writeLog(L"PrivateWorkFolder::create, create folder %s fail, last error is %d.",
                 path.c_str(), static_cast<int>(error));
        SetLastError(error);
        return false;
    }
    // A link above it would have carried the folder somewhere else.
    if (compareNoCase(finalFolderOfHandle(folder.get()), path + L"\\") != 0) {
        writeLog(L"PrivateWorkFolder::create, %s is reached through a link.", path.c_str());
        removeMadeFolder(folder.get());
        SetLastError(ERROR_BAD_PATHNAME);
        return false;
    }
    m_folder = std::move(folder);
    m_path = path;
    return true;
}

std::wstring PrivateWorkFolder::addCopy(const std::wstring &source, const std::wstring &name)
{
    if (!m_folder)
        return std::wstring();
    const std::wstring copy = m_path + L"\\" + name;
    if (!CopyFileW(source.c_str(), copy.c_str(), TRUE))
        return std::wstring();
    // Readers (the loader among them) may share it; writers and renamers may not.
    m_copy.reset(CreateFileW(copy.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return m_copy ? copy : std::wstring();
}
