#include "toolkit/widgets/moresourcemapping.h"

MO_IMPLEMENT_CLASS(MoResourceMapping, MoRttiObject, moClassId("RMNG"))

bool MoResourceMapping::contains(const MoUrl &url) const
{
    return m_entries.contains(url.toString());
}

MoByteArray MoResourceMapping::read(const MoUrl &url) const
{
    return m_entries.value(url.toString());
}

bool MoResourceMapping::insert(const MoUrl &url, const MoByteArray &bytes)
{
    m_entries.insert(url.toString(), bytes);
    return true;
}

const MoByteArray &MoResourceMapping::data(const MoUrl &url) const
{
    static const MoByteArray s_empty;
    const auto entry = m_entries.constFind(url.toString());
    return entry == m_entries.constEnd() ? s_empty : entry->second;
}
