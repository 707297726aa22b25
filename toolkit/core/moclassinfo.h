#pragma once

#include "base/mostring.h"

#include <cstddef>
#include <cstdint>

class MoRttiObject;

// Four-character class id, first character in the most significant byte:
// moClassId("ITEM") == 0x4954454D.
constexpr int32_t moClassId(const char (&text)[5])
{
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24)
                                | (static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16)
                                | (static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8)
                                | static_cast<uint32_t>(static_cast<unsigned char>(text[3])));
}

using MoCreateFunction = MoRttiObject *(*)();

// The record of one class: name, parent record, id, factory and instance size.
// Built once on first use, never freed; registers itself when its name and id are free.
class MoClassInfo
{
public:
    // id 0 takes the next automatic id (1, 2, ...). A null createFunction marks an abstract class.
    MoClassInfo(const char *name, int32_t id, MoCreateFunction createFunction, const MoClassInfo *parent,
                size_t instanceSize);
    MoClassInfo(const MoClassInfo &) = delete;
    MoClassInfo &operator=(const MoClassInfo &) = delete;

    const MoString &name() const { return m_name; }
    const MoClassInfo *parent() const { return m_parent; }
    int32_t id() const { return m_id; }
    size_t instanceSize() const { return m_instanceSize; }
    bool isAbstract() const { return !m_create; }

    // A default-constructed instance, or null for an abstract class.
    MoRttiObject *createInstance() const;
    // True when other is this record or one of its ancestors.
    bool inherits(const MoClassInfo *other) const;

    // Pool memory for one instance, not constructed; deallocate gives it back.
    void *allocate() const;
    static void deallocate(void *memory);

    // The last automatic id handed out.
    static int32_t lastAutomaticId();

private:
    void init(int32_t id, MoCreateFunction createFunction, const MoClassInfo *parent, size_t instanceSize);

    MoString m_name;
    const MoClassInfo *m_parent = nullptr;
    int32_t m_id = 0;
    MoCreateFunction m_create = nullptr;
    size_t m_instanceSize = 0;
};
