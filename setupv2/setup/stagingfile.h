#pragma once

#include "base/chandle.h"

#include <7zTypes.h>

#include <cstddef>
#include <string>

// A temporary file mapped into memory whole: room for bytes that wait beside the
// process's own memory, which the system writes out and reads back as it needs. The file
// has a name of its own in the given folder, is never shared, and goes when closed, also
// when the process ends first.
class StagingFile
{
public:
    StagingFile() = default;
    ~StagingFile();
    StagingFile(const StagingFile &) = delete;
    StagingFile &operator=(const StagingFile &) = delete;

    // Creates the file at its size and maps it; false (logged) when it cannot be.
    bool create(const std::wstring &folder, size_t size);
    // Writes zeros over the whole file, so the disk holds its room before the mapping is
    // written; false (logged) when the disk has no room for it.
    bool reserve();

    Byte *data() const { return m_view; }
    size_t size() const { return m_size; }

private:
    CHandle m_file;
    CHandle m_mapping;
    Byte *m_view = nullptr;
    size_t m_size = 0;
};
