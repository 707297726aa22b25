#pragma once

#include "base/mostring.h"
#include "base/movector.h"

// A node of the ownership tree: a parent owns and deletes its children.
class MoObject
{
public:
    explicit MoObject(MoObject *parent = nullptr);
    virtual ~MoObject();
    MoObject(const MoObject &) = delete;
    MoObject &operator=(const MoObject &) = delete;

    MoObject *parent() const { return m_parent; }
    // Leaves the old parent and joins the end of the new one's children.
    void setParent(MoObject *parent);
    const MoVector<MoObject *> &children() const { return m_children; }

    const MoString &objectName() const { return m_objectName; }
    void setObjectName(const MoString &name) { m_objectName = name; }

private:
    MoObject *m_parent = nullptr;
    MoString m_objectName;
    MoVector<MoObject *> m_children;
};
