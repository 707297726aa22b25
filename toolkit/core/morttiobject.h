#pragma once

#include "toolkit/core/moclassinfo.h"

#include <new>

// Root of every class with a class record. Instances live in the memory pool; the
// destructor tells the weak-pointer registry, so weak pointers read null afterwards.
class MoRttiObject
{
public:
    MoRttiObject() = default;
    MoRttiObject(const MoRttiObject &) = delete;
    MoRttiObject &operator=(const MoRttiObject &) = delete;

    // The record of the most derived class.
    virtual const MoClassInfo *classInfo() const;
    virtual ~MoRttiObject();

    static const MoClassInfo *staticClassInfo();
    static MoRttiObject *create();

    bool isKindOf(const MoClassInfo *info) const;
    // False for a name that is not registered, even for an object of that class.
    bool inherits(const MoString &className) const;

    // Deletes the object from the next timer event instead of now.
    void deleteLater();

    static void *operator new(size_t size);
    static void operator delete(void *memory);
};

// Down-cast that follows the class record chain; null for null or another class.
template <typename T>
T *moCast(MoRttiObject *object)
{
    return object && object->isKindOf(T::staticClassInfo()) ? static_cast<T *>(object) : nullptr;
}

template <typename T>
const T *moCast(const MoRttiObject *object)
{
    return object && object->isKindOf(T::staticClassInfo()) ? static_cast<const T *>(object) : nullptr;
}

namespace mo_detail {

// Pool memory of the record's size, then the default constructor; null when the pool fails.
template <typename T>
T *createInstance()
{
    void *memory = T::staticClassInfo()->allocate();
    return memory ? ::new (memory) T : nullptr;
}

template <typename T>
MoRttiObject *createAsRoot()
{
    return T::create();
}

// Shared steps of a class's registrar: a registered name returns at once; otherwise the
// record is built (and registers itself when it can), then registered under the declared id.
bool registerClass(const char *name, int32_t declaredId, const MoClassInfo *(*staticClassInfo)());

} // namespace mo_detail

// In the class body: the record getter, the virtual classInfo and, unless abstract, create.
#define MO_DECLARE_ABSTRACT_CLASS(Class)                                                             \
public:                                                                                              \
    static const MoClassInfo *staticClassInfo();                                                     \
    const MoClassInfo *classInfo() const override;                                                   \
                                                                                                     \
private:

#define MO_DECLARE_CLASS(Class)                                                                      \
public:                                                                                              \
    static const MoClassInfo *staticClassInfo();                                                     \
    const MoClassInfo *classInfo() const override;                                                   \
    static Class *create();                                                                          \
                                                                                                     \
private:

// A start-up registrar (listed in the program's registration list).
#define MO_DECLARE_REGISTRAR()                                                                       \
public:                                                                                              \
    static bool registerClass();                                                                     \
                                                                                                     \
private:

// In the source: the lazily built record; the parent's record is built (and numbered) first.
#define MO_IMPLEMENT_CLASS_INFO(Class, Parent, Id, CreateFunction)                                   \
    const MoClassInfo *Class::staticClassInfo()                                                      \
    {                                                                                                \
        static const MoClassInfo *s_info = nullptr;                                                  \
        if (!s_info) {                                                                               \
            const MoClassInfo *parent = Parent::staticClassInfo();                                   \
            s_info = new MoClassInfo(#Class, Id, CreateFunction, parent, sizeof(Class));             \
        }                                                                                            \
        return s_info;                                                                               \
    }                                                                                                \
    const MoClassInfo *Class::classInfo() const { return staticClassInfo(); }

#define MO_IMPLEMENT_CLASS(Class, Parent, Id)                                                        \
    MO_IMPLEMENT_CLASS_INFO(Class, Parent, Id, &mo_detail::createAsRoot<Class>)                      \
    Class *Class::create() { return mo_detail::createInstance<Class>(); }

#define MO_IMPLEMENT_ABSTRACT_CLASS(Class, Parent, Id) MO_IMPLEMENT_CLASS_INFO(Class, Parent, Id, nullptr)

#define MO_IMPLEMENT_REGISTRAR(Class, Id)                                                            \
    bool Class::registerClass() { return mo_detail::registerClass(#Class, Id, &Class::staticClassInfo); }
