#pragma once

#include "toolkit/io/mofileenginehandler.h"
#include "toolkit/io/moresourcefileengine.h"

// Answers ":" paths with a resource engine.
class MoResourceFileEngineHandler : public MoFileEngineHandler
{
public:
    MoAbstractFileEngine *create(const MoString &path) const override
    {
        return path.startsWith(MoString(L":")) ? new MoResourceFileEngine(path) : nullptr;
    }
};
