#pragma once

class ITaviSetupListener;

// The payload extractor as the install core drives it.
class ITaviSetupDecompressor
{
public:
    virtual ~ITaviSetupDecompressor() = default;

    // true: extract on the worker thread; false: on the calling thread.
    virtual bool start(bool async) = 0;
    // Asks the worker to stop and waits for it.
    virtual void stopTaskThread() = 0;
    virtual void setListener(ITaviSetupListener *listener) = 0;
    // The user agreed to close the running companion program.
    virtual void forceQuit() = 0;
};
