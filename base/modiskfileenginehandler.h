#pragma once

#include "base/modiskfileengine.h"
#include "base/mofileenginehandler.h"

// Answers every path with a disk engine.
class MoDiskFileEngineHandler : public MoFileEngineHandler
{
public:
    MoAbstractFileEngine *create(const MoString &path) const override
    {
        return new MoDiskFileEngine(path);
    }
};
