#include "toolkit/widgets/moresourcemappingfile.h"

#include "base/modebug.h"
#include "toolkit/io/mofile.h"

MO_IMPLEMENT_CLASS(MoResourceMappingFile, MoResourceMapping, moClassId("RMFE"))

namespace {

bool isLocal(const MoUrl &url)
{
    if (url.host().isEmpty())
        return true;
    MoDebug() << "MoResourceMappingFile, no files on host" << url.host();
    return false;
}

} // namespace

bool MoResourceMappingFile::contains(const MoUrl &url) const
{
    return isLocal(url) && MoFile::exists(url.path());
}

MoByteArray MoResourceMappingFile::read(const MoUrl &url) const
{
    if (MoResourceMapping::contains(url))
        return MoResourceMapping::read(url);
    if (!isLocal(url))
        return MoByteArray();
    MoFile file(url.path());
    if (!file.open(MoIODevice::ReadOnly))
        return MoByteArray();
    const MoByteArray bytes = file.readAll();
    file.close();
    return bytes;
}
