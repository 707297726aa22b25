#include "toolkit/core/moclassregistration.h"

void moRunClassRegistrars(const MoClassRegistrar *registrars, int count)
{
    for (int i = 0; i < count; ++i)
        registrars[i]();
}
