#pragma once

#include "toolkit/core/moobject.h"
#include "toolkit/core/morttiobject.h"
#include "toolkit/core/mosignal.h"

// Repeating millisecond timer; `timeout` is emitted on the GUI thread, which owns the
// timer service window. Starting, stopping or destroying it on another thread is handed
// to the GUI thread and takes effect there; destroying it there waits while the GUI
// thread runs its timeout.
class MoTimer : public MoObject, public MoRttiObject
{
    MO_DECLARE_CLASS(MoTimer)

public:
    explicit MoTimer(MoObject *parent = nullptr);
    ~MoTimer() override;

    // An active timer started again with its interval keeps its id and phase; another
    // interval restarts it under a new id.
    void start(int msec);
    void stop();
    bool isActive() const { return m_id != -1; }
    int interval() const { return m_interval; }
    int timerId() const { return m_id; }

    MoSignal<> timeout;

private:
    friend class MoTimerServiceWindow;
    void startOnGuiThread(int msec);
    void stopOnGuiThread();

    int m_id = -1;
    int m_interval = -1;
};
