#pragma once

#include <string>
#include <vector>

class CXmlDocument;

// Removal of what older installations left behind, run before the payload is extracted.
// The setup runs as administrator while the folders and keys it reads here can be written
// by the user, so nothing is deleted unless it is plainly a folder of this product.

// Deletes each of the older clients' file names from the folder (given with its trailing
// backslash); a file that cannot be deleted is moved aside to its name plus ".old".
void deleteOldClientFiles(const std::wstring &folder);
// deleteOldClientFiles on the folder, with or without its trailing backslash.
void cleanSingleDirectoryOldFiles(const std::wstring &folder);

// The existing version folders that the folder's "Launcher.xml" lists; false when there
// are none (no file, no "LauncherInfo", or no usable entry).
bool readLauncherVersionFolders(const std::wstring &folder, std::vector<std::wstring> &list);
// The loop of readLauncherVersionFolders over the "VersionInfo" elements of the entered
// "LauncherInfo" element.
void collectLauncherVersionFolders(CXmlDocument &document, const std::wstring &folder,
                                   std::vector<std::wstring> &list);
// A version name from "Launcher.xml" names a folder only when it is one plain component.
bool isPlainFolderName(const std::wstring &name);

// Whether the folder may be deleted as an old install: a valid install path (no drive,
// system or profile folder), a real folder rather than a link, holding "Launcher.xml" or
// the product's version folder.
bool isOldInstallFolder(const std::wstring &folder);
// When the folder is an old install: with an install record, removes what the record
// lists (the user's files beside it stay); without one, deletes the listed version folders
// and then the whole folder.
void cleanOldDirectories(const std::wstring &folder);

// "InstallDir" of the product key under HKEY_CURRENT_USER, or under HKEY_LOCAL_MACHINE when
// the first does not name an existing folder; empty when neither does.
std::wstring previousInstallDir();

// The whole clean-up before extraction into setupPath (with its trailing backslash).
void cleanUpOldInstall(const std::wstring &setupPath);
