#include "toolkit/core/mocursormanager.h"

#include "base/moglobalstatic.h"

namespace {
MoGlobalStatic<MoCursorManager> s_manager;
}

MoCursorManager::MoCursorManager()
{
    m_default = dataForShape(0);
    m_default->addRef();
    m_current = m_default;
    m_current->addRef();
}

MoCursorManager::~MoCursorManager()
{
    if (!m_saved.isEmpty()) {
        for (MoCursorData *saved : m_saved)
            release(saved);
        m_saved.clear();
        release(m_current);
        m_current = m_default;
        m_current->addRef();
    }
    release(m_current);
    release(m_default);
    for (auto &entry : m_cache)
        release(entry.second);
    m_cache.clear();
}

MoCursorManager *MoCursorManager::instance()
{
    return s_manager.instance();
}

MoCursorData *MoCursorManager::dataForShape(MoCursorShape shape)
{
    if (!MoCursorData::hasCursor(shape))
        return nullptr;
    MoCursorData *data = m_cache.value(shape, nullptr);
    if (!data) {
        data = new MoCursorData(shape);
        data->addRef();
        m_cache.insert(shape, data);
    }
    return data;
}

void MoCursorManager::release(MoCursorData *data)
{
    if (data && data->release())
        delete data;
}

void MoCursorManager::setCurrent(MoCursorData *data)
{
    const HCURSOR shown = GetCursor();
    if (data == m_current && (!data || data->handle() == shown))
        return;
    if (data)
        data->addRef();
    release(m_current);
    m_current = data;
    if (data && data->handle() && data->handle() != shown)
        SetCursor(data->handle());
}

void MoCursorManager::pushCurrent()
{
    if (!m_current)
        return;
    m_current->addRef();
    m_saved.append(m_current);
}

void MoCursorManager::popCurrent()
{
    if (m_saved.isEmpty())
        return;
    MoCursorData *saved = m_saved.last();
    m_saved.removeLast();
    setCurrent(saved);
    release(saved);
}
