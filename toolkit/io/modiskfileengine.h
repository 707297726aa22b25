#pragma once

#include "base/chandle.h"
#include "toolkit/io/moabstractfileengine.h"

#include <windows.h>

// A file on disk through one Win32 handle.
class MoDiskFileEngine : public MoAbstractFileEngine
{
public:
    explicit MoDiskFileEngine(const MoString &fileName);
    // Closes the handle when still open.
    ~MoDiskFileEngine() override;

    bool atEnd() const override;
    long long pos() const override;
    // -1 when the size cannot be read.
    long long size() const override;
    // Read, write, append (starts at the end), truncate.
    bool open(MoIODevice::OpenModeFlag mode) override;
    bool seek(long long position) override;
    long long read(char *buffer, long long max) override;
    long long write(const char *buffer, long long count) override;
    void close() override;

private:
    CHandle m_file;
};
