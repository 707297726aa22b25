#pragma once

#include "toolkit/io/moabstractfileengine.h"

// Engine for ":" paths. Compiled-in resources are reached through the resource packs
// instead, so every operation reports that it is not implemented and fails.
class MoResourceFileEngine : public MoAbstractFileEngine
{
public:
    explicit MoResourceFileEngine(const MoString &fileName);

    bool atEnd() const override;
    long long pos() const override;
    long long size() const override;
    bool open(MoIODevice::OpenModeFlag mode) override;
    bool seek(long long position) override;
    long long read(char *buffer, long long max) override;
    long long write(const char *buffer, long long count) override;
    void close() override;
};
