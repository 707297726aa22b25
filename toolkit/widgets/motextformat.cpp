#include "toolkit/widgets/motextformat.h"

MO_IMPLEMENT_CLASS(MoTextFormat, MoRttiObject, moClassId("TFAT"))
MO_IMPLEMENT_REGISTRAR(MoTextFormat, moClassId("TFAT"))
