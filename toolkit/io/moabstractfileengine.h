#pragma once

#include "base/mostring.h"
#include "toolkit/io/moiodevice.h"

// The medium under a MoFile. Engines are made by the handlers of mofileenginehandler.h
// and receive the path as their file name.
class MoAbstractFileEngine
{
public:
    explicit MoAbstractFileEngine(const MoString &fileName) : m_fileName(fileName) {}
    virtual ~MoAbstractFileEngine() = default;
    MoAbstractFileEngine(const MoAbstractFileEngine &) = delete;
    MoAbstractFileEngine &operator=(const MoAbstractFileEngine &) = delete;

    virtual bool atEnd() const = 0;
    virtual long long pos() const = 0;
    virtual long long size() const = 0;
    virtual bool open(MoIODevice::OpenModeFlag mode) = 0;
    virtual bool seek(long long position) = 0;
    virtual long long read(char *buffer, long long max) = 0;
    virtual long long write(const char *buffer, long long count) = 0;
    virtual void close() = 0;

    const MoString &fileName() const { return m_fileName; }

private:
    MoString m_fileName;
};
