#include "toolkit/core/moimagecache.h"

#include "base/moglobalstatic.h"
#include "toolkit/core/moimagedata.h"

namespace {
MoGlobalStatic<MoImageCache> s_imageCache;
}

MoImageCache::~MoImageCache()
{
    clear();
}

MoImageCache *MoImageCache::instance()
{
    return s_imageCache.instance();
}

MoImageData *MoImageCache::find(const MoString &key) const
{
    return m_byKey.value(key, nullptr);
}

MoImageData *MoImageCache::find(int serialId) const
{
    return m_bySerial.value(serialId, nullptr);
}

void MoImageCache::insert(MoImageData *data)
{
    data->ref();
    m_byKey.insert(data->key, data);
    m_bySerial.insert(data->serialId, data);
}

void MoImageCache::clear()
{
    const MoMap<MoString, MoImageData *> records = m_byKey;
    m_byKey.clear();
    m_bySerial.clear();
    for (const auto &record : records)
        MoImageData::deref(record.second);
}
