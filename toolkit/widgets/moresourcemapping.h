#pragma once

#include "base/mobytearray.h"
#include "base/momap.h"
#include "base/mourl.h"
#include "toolkit/core/morttiobject.h"

// Bytes by address for one URL scheme, keyed by MoUrl::toString. Subclasses decide where
// bytes that are not stored come from.
class MoResourceMapping : public MoRttiObject
{
    MO_DECLARE_CLASS(MoResourceMapping)

public:
    MoResourceMapping() = default;

    virtual bool contains(const MoUrl &url) const;
    // A copy of the bytes; empty when there are none.
    virtual MoByteArray read(const MoUrl &url) const;
    // Stores (replacing); always true.
    virtual bool insert(const MoUrl &url, const MoByteArray &bytes);
    // The stored bytes without a copy; an empty array for an address not stored.
    virtual const MoByteArray &data(const MoUrl &url) const;

protected:
    MoMap<MoString, MoByteArray> m_entries;
};
