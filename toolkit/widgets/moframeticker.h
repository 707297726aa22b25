#pragma once

#include "base/momap.h"
#include "toolkit/core/motimer.h"
#include "toolkit/core/motrackable.h"

class MoGraphicsFrameItem;

// One timer for every animated state image of the process: it fires at the shortest
// pending frame delay and advances the frame items whose delay has run out. It names
// the items, never owns them; a frame item leaves the table when it is destroyed.
class MoFrameTicker : public MoTrackable
{
public:
    MoFrameTicker();
    ~MoFrameTicker() override;

    // Null after exit-time destruction.
    static MoFrameTicker *instance();

    void schedule(MoGraphicsFrameItem *item, int ms);
    void remove(MoGraphicsFrameItem *item);
    void updateInterval();
    void tick();

    int interval() const { return m_interval; }
    bool isScheduled(MoGraphicsFrameItem *item) const { return m_table.contains(item); }
    // Milliseconds until the item's next frame; 0 when it is not scheduled.
    int remaining(MoGraphicsFrameItem *item) const { return m_table.value(item, 0); }

private:
    int m_interval = 0;
    MoMap<MoGraphicsFrameItem *, int> m_table;
    MoTimer m_timer;
};
