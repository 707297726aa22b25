#include "toolkit/widgets/moloadimage.h"

#include "toolkit/widgets/moresourcelib.h"

MoImage loadImage(const MoUrl &url)
{
    registerToolkitResourcePack();
    const MoString key = url.toString();
    if (MoImage::isCached(key))
        return MoImage(key, MoByteArray());
    const MoByteArray bytes = loadResourceData(url);
    if (bytes.isEmpty())
        return MoImage();
    return MoImage(key, bytes);
}
