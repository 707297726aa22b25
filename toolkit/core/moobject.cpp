#include "toolkit/core/moobject.h"

#include "toolkit/core/moguardregistry.h"

MoObject::MoObject(MoObject *parent)
{
    setParent(parent);
    MoGuardRegistry::instance();
}

MoObject::~MoObject()
{
    if (MoGuardRegistry *guards = MoGuardRegistry::instance())
        guards->objectDestroyed(this);
    // A child may delete a later sibling, which then leaves the list: stay inside it.
    const int count = m_children.size();
    for (int i = 0; i < count && i < m_children.size(); ++i) {
        MoObject *child = m_children[i];
        m_children[i] = nullptr;
        if (child) {
            child->m_parent = nullptr;
            delete child;
        }
    }
    m_children.clear();
    setParent(nullptr);
}

void MoObject::setParent(MoObject *parent)
{
    if (parent == this || parent == m_parent)
        return;
    if (m_parent) {
        const int index = m_parent->m_children.indexOf(this);
        if (index >= 0)
            m_parent->m_children.remove(index);
        m_parent = nullptr;
    }
    if (parent) {
        m_parent = parent;
        parent->m_children.append(this);
    }
}
