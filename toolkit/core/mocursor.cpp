#include "toolkit/core/mocursor.h"

#include "toolkit/core/mocursormanager.h"

MO_IMPLEMENT_CLASS(MoCursor, MoRttiObject, moClassId("CUOR"))
MO_IMPLEMENT_REGISTRAR(MoCursor, moClassId("CUOR"))

MoCursor::MoCursor(MoCursorShape shape)
{
    if (MoCursorManager *manager = MoCursorManager::instance()) {
        m_data = manager->dataForShape(shape);
        if (m_data)
            m_data->addRef();
    }
}

MoCursor::~MoCursor()
{
    if (MoCursorManager *manager = MoCursorManager::instance())
        manager->release(m_data);
}

void setCursorShape(MoCursorShape shape)
{
    const MoCursor cursor(shape);
    if (MoCursorManager *manager = MoCursorManager::instance())
        manager->setCurrent(cursor.data());
}

void pushCursor()
{
    if (MoCursorManager *manager = MoCursorManager::instance())
        manager->pushCurrent();
}

void popCursor()
{
    if (MoCursorManager *manager = MoCursorManager::instance())
        manager->popCurrent();
}
