#pragma once

class ITaviSetupListener;

// The environment check as the install core drives it.
class ITaviSetupChecker
{
public:
    virtual ~ITaviSetupChecker() = default;

    // async: on the checker's worker thread; otherwise on the calling thread.
    virtual bool start(bool async, bool skipMutex) = 0;
    virtual void stopTaskThread() = 0;
    virtual void setListener(ITaviSetupListener *listener) = 0;
};
