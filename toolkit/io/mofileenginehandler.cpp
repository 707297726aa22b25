#include "toolkit/io/mofileenginehandler.h"

#include "base/modebug.h"
#include "base/moglobalstatic.h"
#include "toolkit/io/modiskfileenginehandler.h"
#include "toolkit/io/moresourcefileenginehandler.h"

namespace {

MoGlobalStatic<MoList<MoFileEngineHandler *>> s_handlers;

// Made here, beside createFileEngine, so that every program using files has them; the
// disk handler first, so the resource handler is asked first.
MoDiskFileEngineHandler s_diskHandler;
MoResourceFileEngineHandler s_resourceHandler;

} // namespace

MoFileEngineHandler::MoFileEngineHandler()
{
    if (MoList<MoFileEngineHandler *> *handlers = fileEngineHandlers())
        handlers->prepend(this);
}

MoFileEngineHandler::~MoFileEngineHandler()
{
    if (MoList<MoFileEngineHandler *> *handlers = fileEngineHandlers())
        handlers->removeAll(this);
}

MoList<MoFileEngineHandler *> *fileEngineHandlers()
{
    return s_handlers.instance();
}

MoAbstractFileEngine *createFileEngineFromHandlers(const MoList<MoFileEngineHandler *> &handlers,
                                                   const MoString &path)
{
    for (const MoFileEngineHandler *handler : handlers)
        if (MoAbstractFileEngine *engine = handler->create(path))
            return engine;
    MoDebug() << "no file engine for file " << path;
    return nullptr;
}

MoAbstractFileEngine *createFileEngine(const MoString &path)
{
    const MoList<MoFileEngineHandler *> *handlers = fileEngineHandlers();
    return handlers ? createFileEngineFromHandlers(*handlers, path) : nullptr;
}
