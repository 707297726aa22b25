#include "toolkit/io/moresourcefileengine.h"

#include "base/modebug.h"

namespace {

void notImplemented()
{
    MoDebug() << "MoResourceFileEngine Not implemented";
}

} // namespace

MoResourceFileEngine::MoResourceFileEngine(const MoString &fileName)
    : MoAbstractFileEngine(fileName)
{
}

bool MoResourceFileEngine::atEnd() const
{
    notImplemented();
    return false;
}

long long MoResourceFileEngine::pos() const
{
    notImplemented();
    return 0;
}

long long MoResourceFileEngine::size() const
{
    notImplemented();
    return 0;
}

bool MoResourceFileEngine::open(MoIODevice::OpenModeFlag)
{
    notImplemented();
    return false;
}

bool MoResourceFileEngine::seek(long long)
{
    notImplemented();
    return false;
}

long long MoResourceFileEngine::read(char *, long long)
{
    notImplemented();
    return 0;
}

long long MoResourceFileEngine::write(const char *, long long)
{
    notImplemented();
    return 0;
}

void MoResourceFileEngine::close()
{
    notImplemented();
}
