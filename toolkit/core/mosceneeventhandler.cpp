#include "toolkit/core/mosceneeventhandler.h"

MO_IMPLEMENT_CLASS(MoSceneEventHandler, MoEventHandler, moClassId("SEHR"))
MO_IMPLEMENT_REGISTRAR(MoSceneEventHandler, moClassId("SEHR"))
