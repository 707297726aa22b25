#include "toolkit/core/motimer.h"

#include "toolkit/core/motimerservicewindow.h"

MO_IMPLEMENT_CLASS(MoTimer, MoRttiObject, moClassId("TIMR"))

MoTimer::MoTimer(MoObject *parent) : MoObject(parent)
{
}

MoTimer::~MoTimer()
{
    MoTimerServiceWindow *service = MoTimerServiceWindow::instance();
    if (service && !service->isGuiThread()) {
        service->forgetTimer(this);
        return;
    }
    if (service)
        service->cancelRequests(this);
    stopOnGuiThread();
}

void MoTimer::start(int msec)
{
    MoTimerServiceWindow *service = MoTimerServiceWindow::instance();
    if (service && !service->isGuiThread())
        service->postRequest(this, msec < 0 ? 0 : msec);
    else
        startOnGuiThread(msec);
}

void MoTimer::stop()
{
    MoTimerServiceWindow *service = MoTimerServiceWindow::instance();
    if (service && !service->isGuiThread())
        service->postRequest(this, -1);
    else
        stopOnGuiThread();
}

void MoTimer::startOnGuiThread(int msec)
{
    if (isActive()) {
        if (msec == m_interval)
            return;
        stopOnGuiThread();
    }
    MoTimerServiceWindow *service = MoTimerServiceWindow::instance();
    if (!service)
        return;
    m_id = service->addTimer(this, msec);
    m_interval = m_id == -1 ? -1 : msec;
}

void MoTimer::stopOnGuiThread()
{
    if (m_id == -1)
        return;
    if (MoTimerServiceWindow *service = MoTimerServiceWindow::instance())
        service->removeTimer(m_id);
    m_id = -1;
    m_interval = -1;
}
