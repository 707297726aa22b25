#pragma once

#include <cstddef>
#include <string>

// Receives the entries of an archive in archive order. Never deleted through this
// interface.
class IOutputer
{
public:
    virtual bool accept(const std::wstring &name) = 0;
    // name uses "/" as separator; data is null and size 0 for a folder.
    virtual bool output(const std::wstring &name, bool isFolder, const unsigned char *data,
                        size_t size) = 0;
    virtual bool isContinue() = 0;
    // index is zero-based; name is the entry's last name component.
    virtual void onProgress(unsigned index, unsigned count, const std::wstring &name) = 0;

    // A file entry streamed while its block is decoded: beginEntry, its bytes in order
    // through appendEntry, then endEntry, whatever happened. complete is true only when
    // every byte arrived and matched the archive's checksum; the answer tells whether
    // the entry was kept.
    virtual bool beginEntry(const std::wstring &name) = 0;
    virtual bool appendEntry(const unsigned char *data, size_t size) = 0;
    virtual bool endEntry(bool complete) = 0;

protected:
    ~IOutputer() = default;
};
