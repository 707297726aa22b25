#include "toolkit/core/mowidgetevent.h"

MO_IMPLEMENT_EVENT(MoWidgetEvent, MoSceneEvent)
MO_IMPLEMENT_EVENT(MoTextEditEvent, MoWidgetEvent)
MO_IMPLEMENT_EVENT(MoMessageBoxEvent, MoWidgetEvent)
MO_IMPLEMENT_EVENT(MoCheckBoxEvent, MoWidgetEvent)
