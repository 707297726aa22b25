#pragma once

#include "toolkit/widgets/mosimpleedit.h"

// The simple edit under its own class name.
class MoLineEdit : public MoSimpleEdit
{
    MO_DECLARE_CLASS(MoLineEdit)
    MO_DECLARE_REGISTRAR()

public:
    explicit MoLineEdit(MoGraphicsItem *parent = nullptr) : MoSimpleEdit(parent) { }
};
