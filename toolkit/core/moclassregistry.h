#pragma once

#include "base/momap.h"
#include "base/mostring.h"

#include <cstdint>

class MoClassInfo;

// The process-wide map from class names and class ids to class records. A record is
// in both maps or in neither: a class whose name or id is taken stays out.
class MoClassRegistry
{
public:
    // The registry, made on first use; null after exit-time teardown.
    static MoClassRegistry *instance();

    const MoClassInfo *findByName(const MoString &name) const;
    bool containsName(const MoString &name) const;
    bool containsId(int32_t id) const;
    void registerClass(const MoClassInfo *info, const MoString &name, int32_t id);

private:
    MoMap<MoString, const MoClassInfo *> m_byName;
    MoMap<int32_t, const MoClassInfo *> m_byId;
};

inline MoClassRegistry *classRegistry()
{
    return MoClassRegistry::instance();
}
