#include "toolkit/core/moeventhandler.h"

MO_IMPLEMENT_CLASS(MoEventHandler, MoRttiObject, moClassId("EHER"))
MO_IMPLEMENT_REGISTRAR(MoEventHandler, moClassId("EHER"))

void MoEventHandler::event(MoEvent *)
{
}
