#include "toolkit/core/moevent.h"

MO_IMPLEMENT_CLASS(MoEvent, MoRttiObject, 0)
