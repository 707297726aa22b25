#pragma once

#include "base/momap.h"
#include "base/mostring.h"

class MoImageData;

// Every decoded image of the process by key and by serial id. Records stay until the
// whole cache is cleared (at GDI+ shut-down and at exit); a key whose decoding failed is
// kept too, so it is not decoded again.
class MoImageCache
{
public:
    MoImageCache() = default;
    ~MoImageCache();
    MoImageCache(const MoImageCache &) = delete;
    MoImageCache &operator=(const MoImageCache &) = delete;

    // The cache, made on first use; null after exit-time destruction.
    static MoImageCache *instance();

    MoImageData *find(const MoString &key) const;
    MoImageData *find(int serialId) const;
    // Enters a record under its key and serial id, taking the cache's reference.
    void insert(MoImageData *data);
    // Drops the cache's reference to every record (deleting those no handle holds).
    // Must run before GDI+ shuts down.
    void clear();
    int count() const { return m_byKey.size(); }

private:
    MoMap<MoString, MoImageData *> m_byKey;
    MoMap<int, MoImageData *> m_bySerial;
};
