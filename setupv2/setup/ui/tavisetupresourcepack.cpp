#include "setupv2/setup/ui/tavisetupresourcepack.h"

#include "toolkit/widgets/moassignlib.h"
#include "toolkit/widgets/moresourcelib.h"

bool setupResourcePack()
{
    return registerResourcePack(kSetupPackCount, kSetupPackNames, kSetupPackData, kSetupPackDataSize,
                                kSetupPackSizes);
}

void assignSetupAlias()
{
    assignLib()->assign(MoStringPair(MoString(L"setup"), MoString(L"dll:///res")));
}
