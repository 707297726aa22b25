#pragma once

#include "toolkit/io/moiodevice.h"

class MoAbstractFileEngine;

// A device over the file engine that the handlers pick for the path.
class MoFile : public MoIODevice
{
public:
    explicit MoFile(const MoString &path);
    ~MoFile() override;

    // ":" paths are never on disk.
    static bool exists(const MoString &path);
    static bool remove(const MoString &path);

    bool atEnd() const override;
    bool open(OpenModeFlag mode) override;
    void close() override;
    long long bytesAvailable() const override;
    long long pos() const override;
    bool seek(long long position) override;
    long long size() const override;

    // Null when no handler took the path.
    MoAbstractFileEngine *engine() const { return m_engine; }

protected:
    long long readData(char *buffer, long long max) override;
    long long writeData(const char *buffer, long long count) override;

private:
    MoAbstractFileEngine *m_engine;
};
