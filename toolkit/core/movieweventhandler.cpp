#include "toolkit/core/movieweventhandler.h"

MO_IMPLEMENT_CLASS(MoViewEventHandler, MoEventHandler, moClassId("VEHR"))
MO_IMPLEMENT_REGISTRAR(MoViewEventHandler, moClassId("VEHR"))
