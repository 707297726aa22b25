#pragma once

#include "base/mobytearray.h"
#include "toolkit/core/moobject.h"

// An abstract byte device with an open mode.
class MoIODevice : public MoObject
{
public:
    enum OpenModeFlag {
        NotOpen = 0,
        ReadOnly = 1,
        WriteOnly = 2,
        ReadWrite = ReadOnly | WriteOnly,
        Append = 4,
        Truncate = 8,
    };

    explicit MoIODevice(MoObject *parent = nullptr);
    ~MoIODevice() override;

    virtual bool atEnd() const;
    // Records the mode; devices open their medium first.
    virtual bool open(OpenModeFlag mode);
    virtual void close();
    virtual long long bytesAvailable() const;
    virtual long long pos() const;
    virtual long long size() const;
    virtual bool seek(long long position);

    OpenModeFlag openMode() const { return m_openMode; }
    bool isOpen() const { return m_openMode != NotOpen; }

    long long read(char *buffer, long long max);
    // The bytes actually read, at most max.
    MoByteArray read(int max);
    MoByteArray readAll();
    long long write(const char *buffer, long long count);
    long long write(const MoByteArray &bytes);

protected:
    virtual long long readData(char *buffer, long long max) = 0;
    virtual long long writeData(const char *buffer, long long count) = 0;
    void setOpenMode(OpenModeFlag mode) { m_openMode = mode; }

private:
    OpenModeFlag m_openMode = NotOpen;
};

constexpr MoIODevice::OpenModeFlag operator|(MoIODevice::OpenModeFlag a, MoIODevice::OpenModeFlag b)
{
    return MoIODevice::OpenModeFlag(unsigned(a) | unsigned(b));
}
