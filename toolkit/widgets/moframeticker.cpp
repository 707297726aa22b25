#include "toolkit/widgets/moframeticker.h"

#include "base/moglobalstatic.h"
#include "base/movector.h"
#include "toolkit/widgets/mographicsframeitem.h"

#include <climits>

namespace {

MoGlobalStatic<MoFrameTicker> s_ticker;

} // namespace

MoFrameTicker::MoFrameTicker()
{
    m_timer.timeout.connect(this, &MoFrameTicker::tick);
}

MoFrameTicker::~MoFrameTicker()
{
    m_timer.timeout.disconnect(this);
    m_timer.stop();
}

MoFrameTicker *MoFrameTicker::instance()
{
    return s_ticker.instance();
}

void MoFrameTicker::schedule(MoGraphicsFrameItem *item, int ms)
{
    m_table.insert(item, ms);
    if (ms < m_interval || m_interval == 0)
        updateInterval();
}

void MoFrameTicker::remove(MoGraphicsFrameItem *item)
{
    m_table.remove(item);
}

void MoFrameTicker::updateInterval()
{
    int shortest = INT_MAX;
    for (auto it = m_table.constBegin(); it != m_table.constEnd(); ++it)
        if (it->second > 0 && it->second < shortest)
            shortest = it->second;
    if (shortest == m_interval)
        return;
    m_interval = shortest;
    m_timer.start(shortest);
}

void MoFrameTicker::tick()
{
    const int elapsed = m_interval;
    MoVector<MoGraphicsFrameItem *> items;
    for (auto it = m_table.constBegin(); it != m_table.constEnd(); ++it)
        items.append(it->first);
    // nextFrame reschedules or removes its item, and may touch others meanwhile.
    for (MoGraphicsFrameItem *item : items) {
        const auto entry = m_table.find(item);
        if (entry == m_table.end() || entry->second <= 0)
            continue;
        entry->second -= elapsed;
        if (entry->second <= 0)
            item->nextFrame();
    }
    updateInterval();
}
