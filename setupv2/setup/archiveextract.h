#pragma once

#include <7zTypes.h>

#include <cstddef>
#include <string>

class ICancelCheck;
class IOutputer;
class ITaviSetupListener;

// Hands every entry of a 7z archive to the outputer in archive order. With allEntries
// false only the virtual-camera filter (as "InstallDir/KeloVirtualCam.ax") and the
// names without a folder are handed on. cancelCheck may be null. True only when every
// step succeeded.
bool extract7zArchive(ISeekInStreamPtr input, IOutputer *outputer, ICancelCheck *cancelCheck,
                      bool allEntries);

// Extracts a 7z archive held in memory (read in place) below baseFolder.
bool decompressFromMemory(const void *data, size_t size, const std::wstring &baseFolder,
                          ITaviSetupListener *listener, ICancelCheck *cancelCheck,
                          bool allEntries);
