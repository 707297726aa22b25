#include "toolkit/core/moitemchangelistener.h"

#include "toolkit/core/mographicsitem.h"

MoItemChangeListener::~MoItemChangeListener()
{
    for (MoGraphicsItem *item : static_cast<const MoVector<MoGraphicsItem *> &>(m_watched))
        item->dropChangeListener(this);
}

void MoItemChangeListener::setListenFlag(unsigned int bits, bool on)
{
    m_listenMask = on ? (m_listenMask | bits) : (m_listenMask & ~bits);
}

void MoItemChangeListener::watch(MoGraphicsItem *item)
{
    if (!item)
        return;
    item->registerChangeListener(this);
    m_watched.append(item);
}

void MoItemChangeListener::unwatch(MoGraphicsItem *item)
{
    if (!m_watched.contains(item))
        return;
    item->unregisterChangeListener(this);
    // The hook may already have unwatched it.
    const int index = m_watched.indexOf(item);
    if (index >= 0)
        m_watched.remove(index);
}

void MoItemChangeListener::unwatchAll()
{
    const MoVector<MoGraphicsItem *> snapshot = m_watched;
    for (MoGraphicsItem *item : snapshot)
        unwatch(item);
}
