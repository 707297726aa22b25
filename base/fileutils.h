#pragma once

#include <string>

// File, folder and path helpers of the setup program and the uninstaller. Paths are
// UTF-16; failures are results (false, an error number or an empty string), never thrown.

// Longest install path accepted: leaves room below MAX_PATH for the product's own files.
constexpr size_t kMaxInstallPathLength = 200;

bool fileExists(const std::wstring &path);
// Case-insensitive over the common prefix; when that is equal, the length difference.
int compareNoCase(const std::wstring &a, const std::wstring &b);
// True when the text holds any of / : * ? " < > |
bool hasInvalidPathChar(const std::wstring &path);

// Copies with overwrite and logs the outcome. sharingViolation (optional) tells whether
// the failure came from a file held open by someone else.
bool copyFile(const std::wstring &source, const std::wstring &target,
              bool *sharingViolation = nullptr);
// Copies a folder tree; false when the source cannot be read or any entry fails.
// Linked folders (junctions, symbolic links) in the source are not entered.
// Both paths must be absolute.
bool copyDirectory(const std::wstring &source, const std::wstring &target);
// Creates the folder and every missing parent.
bool createDirectoryChain(const std::wstring &path);
// Removes a junction or folder link as an entry of its folder; its target is never
// touched. False (logged) when it cannot be removed as a link.
bool removeLink(const std::wstring &link);
// Deletes a folder and everything below it, best effort. A link met on the way is
// removed as a link; its target is never touched. Read-only files stay. Refuses a
// relative path and a drive root.
void deleteDirectoryTree(const std::wstring &path);
// 0 when the file arrived whole at the target, else the system error number.
int moveFile(const std::wstring &source, const std::wstring &target);
// Writes content to a temporary file in the same folder and moves it over path only once
// the whole write succeeded, so a failed or interrupted write leaves the old file whole.
// 0 on success, else the system error number (logged).
int replaceFileContents(const std::wstring &path, const std::string &content);

// True when the path is relative and every "\"-separated part is a plain name: no "." or
// "..", no drive, stream, device or empty part, no character Windows refuses, no trailing
// dot or blank.
bool isPlainRelativePath(const std::wstring &path);
// Appends `more` with a separator (PathAppendW); false, path unchanged, when the result
// would not fit in MAX_PATH.
bool pathAppend(std::wstring &path, const std::wstring &more);
// `path` and `more` joined as pathAppend joins them; "" when the result would not fit.
std::wstring pathJoined(std::wstring path, const std::wstring &more);

// What is there, never following a link: a junction, symbolic link or mount point is a link
// whatever it points to. The attribute forms take what a directory search reports.
bool isLinkAttributes(unsigned long attributes);
bool isPlainFolderAttributes(unsigned long attributes);
// A folder, or a link to one.
bool isFolder(const std::wstring &path);
bool isLink(const std::wstring &path);
// A folder that is no link.
bool isPlainFolder(const std::wstring &path);
// "D:\a\b\" and "D:\a\b" both give "D:\a\"; false (parent unchanged) without a separator.
bool getParentDir(const std::wstring &path, std::wstring &parent);
// Upper-case ASCII, backslashes only, no doubled/leading/trailing backslashes.
std::wstring normalizePath(const std::wstring &path);
// Removes U+0020 at both ends; a text made only of blanks stays as it is.
void trimBlanks(std::wstring &text);
// length -1: NUL-terminated. A null text or another negative length gives "".
std::string toMultiByte(const wchar_t *text, int length, unsigned codePage);
std::wstring toWideString(const char *text, int length, unsigned codePage);

// How the shell named a folder: found, no location for it, or a location without a path.
enum class FolderLookup { Found, NoLocation, NoPath };
// The path of the current user's shell folder (CSIDL_*), without a trailing backslash;
// "" when it has none, and then `lookup` (if given) tells which step failed.
std::wstring specialFolderPath(int csidl, FolderLookup *lookup = nullptr);
// "<roaming app data>\marlo\kelotavi", created on every call.
std::wstring getAppDataDir();
// "<roaming app data>\marlo\kelotavi\setup", not created: the folder of the setup's and
// the uninstaller's logs and of the uninstaller's copies. "" when the shell cannot name
// the application-data folder.
std::wstring getWorkDirPath();
// True when the path, or a folder on the way to it, is a link (junction, symbolic link,
// mount point): what is written or deleted below it would happen elsewhere. Parts that do
// not exist yet are no links.
bool hasLinkOnPath(const std::wstring &path);
// The same walk over the parts of `path` after its first `start` characters only (a folder
// already checked, such as the install folder: its own parts are not looked at again).
bool hasLinkBelow(const std::wstring &path, size_t start);
// MD5 (lower-case hex) of the normalised path in the ANSI code page; "" for an empty path.
std::wstring pathMd5(const std::wstring &path);
// The per-install folder: getAppDataDir() + pathMd5(installPath) + "\" (a sibling of the
// product folder), created. "" when the install path gives no digest.
std::wstring getInstallDataDir(const std::wstring &installPath);
// An install folder may later be deleted whole: it must be an absolute path on a local
// volume with free space, not a drive root nor a system or profile folder (or a parent
// of one) nor inside the Windows folder, without "." / ".." / reserved-name components or
// parts ending in a dot or (the last one) a blank, and not over-long.
bool isValidInstallPath(const std::wstring &path);
// Free megabytes for the caller on the volume of the path's first three characters.
double getFreeDiskSpaceMB(const std::wstring &path);
