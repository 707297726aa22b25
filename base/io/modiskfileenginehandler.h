#pragma once

#include "base/io/modiskfileengine.h"
#include "base/io/mofileenginehandler.h"

// Answers every path with a disk engine.
class MoDiskFileEngineHandler : public MoFileEngineHandler
{
public:
    MoAbstractFileEngine *create(const MoString &path) const override
    {
        return new MoDiskFileEngine(path);
    }
};
