#pragma once

#include "toolkit/io/modiskfileengine.h"
#include "toolkit/io/mofileenginehandler.h"

// Answers every path with a disk engine.
class MoDiskFileEngineHandler : public MoFileEngineHandler
{
public:
    MoAbstractFileEngine *create(const MoString &path) const override
    {
        return new MoDiskFileEngine(path);
    }
};
