#include "toolkit/io/moiodevice.h"

MoIODevice::MoIODevice(MoObject *parent) : MoObject(parent) {}

MoIODevice::~MoIODevice() = default;

bool MoIODevice::atEnd() const
{
    return false;
}

bool MoIODevice::open(OpenModeFlag mode)
{
    m_openMode = mode;
    return true;
}

void MoIODevice::close()
{
    m_openMode = NotOpen;
}

long long MoIODevice::bytesAvailable() const
{
    return 0;
}

long long MoIODevice::pos() const
{
    return 0;
}

long long MoIODevice::size() const
{
    return 0;
}

bool MoIODevice::seek(long long)
{
    return true;
}

long long MoIODevice::read(char *buffer, long long max)
{
    return max > 0 ? readData(buffer, max) : 0;
}

MoByteArray MoIODevice::read(int max)
{
    MoByteArray bytes;
    if (max <= 0)
        return bytes;
    bytes.resize(max);
    const long long got = readData(bytes.data(), max);
    bytes.resize(got > 0 ? static_cast<int>(got) : 0);
    return bytes;
}

MoByteArray MoIODevice::readAll()
{
    const long long available = bytesAvailable();
    // MoByteArray sizes are ints; a larger rest cannot be held in one array.
    if (available <= 0 || available > 0x7fffffffLL)
        return MoByteArray();
    return read(static_cast<int>(available));
}

long long MoIODevice::write(const char *buffer, long long count)
{
    return count > 0 ? writeData(buffer, count) : 0;
}

long long MoIODevice::write(const MoByteArray &bytes)
{
    return write(bytes.constData(), bytes.size());
}
