#pragma once

#include "toolkit/core/morttiobject.h"

// The block format of a text document: one per block run; it has no settable property.
class MoTextFormat : public MoRttiObject
{
    MO_DECLARE_CLASS(MoTextFormat)
    MO_DECLARE_REGISTRAR()

public:
    MoTextFormat() = default;
};
