#pragma once

#include "base/molist.h"
#include "base/mostring.h"

class MoAbstractFileEngine;

// Picks the engine for a path. A handler puts itself at the front of
// fileEngineHandlers() when made and leaves it when destroyed, so the last one made is
// asked first. The disk and the resource handlers are made at start-up, in that order.
class MoFileEngineHandler
{
public:
    MoFileEngineHandler();
    virtual ~MoFileEngineHandler();
    MoFileEngineHandler(const MoFileEngineHandler &) = delete;
    MoFileEngineHandler &operator=(const MoFileEngineHandler &) = delete;

    // A new engine for the path, or null when the path is not this handler's.
    virtual MoAbstractFileEngine *create(const MoString &path) const = 0;
};

// The process-wide handler list; null after exit-time destruction.
MoList<MoFileEngineHandler *> *fileEngineHandlers();
// The first engine the handlers make, in list order; null (and a debug line) when none.
MoAbstractFileEngine *createFileEngineFromHandlers(const MoList<MoFileEngineHandler *> &handlers,
                                                   const MoString &path);
MoAbstractFileEngine *createFileEngine(const MoString &path);
