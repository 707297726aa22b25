#pragma once

#include "toolkit/core/moevent.h"

// Calls the handler's operation when the event is exactly of the operation's event class
// (not a subclass); whether it did. Default handlers chain these with ||.
template <typename Handler, typename Event>
bool moRouteEvent(Handler *handler, MoEvent *event, void (Handler::*operation)(Event *))
{
    if (event->type() != Event::staticClassInfo())
        return false;
    (handler->*operation)(static_cast<Event *>(event));
    return true;
}
