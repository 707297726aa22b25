#pragma once

#include <windows.h>

// Counts the GDI objects that this program's own code makes and has not freed: while a
// tracker lives, the program's imports of the GDI functions that make and free them (and of
// those that take and give back window DCs) lead through it. What Wine makes inside its own
// libraries, lazily or for a while (update and visible regions, cached DCs), is not counted,
// so the count does not depend on when the X server's events come. One tracker at a time.
class GdiObjectTracker
{
public:
    GdiObjectTracker();
    ~GdiObjectTracker();
    GdiObjectTracker(const GdiObjectTracker &) = delete;
    GdiObjectTracker &operator=(const GdiObjectTracker &) = delete;

    // Whether every import was led through the tracker.
    bool isTracking() const { return m_tracking; }
    // Objects made since the tracker began, freed or not.
    int made() const;
    // Objects made since the tracker began and not freed, with window DCs taken and not
    // given back.
    int kept() const;

private:
    bool m_tracking = false;
};
