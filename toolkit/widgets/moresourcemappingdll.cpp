#include "toolkit/widgets/moresourcemappingdll.h"

#include "base/modebug.h"
#include "toolkit/widgets/mopathfunctions.h"

MO_IMPLEMENT_CLASS(MoResourceMappingDLL, MoResourceMapping, moClassId("RMLL"))

namespace {

// Appended rather than constructed: the (bytes, length) constructor gives an empty array
// for data starting with a 0 byte, which would drop such an entry.
MoByteArray entryBytes(const unsigned char *bytes, int size)
{
    MoByteArray entry;
    entry.append(reinterpret_cast<const char *>(bytes), size);
    return entry;
}

} // namespace

bool MoResourceMappingDLL::addResources(int count, const char *const *names, const unsigned char *data,
                                        size_t dataSize, const int *sizes)
{
    if (count <= 0)
        return true;
    if (!names || !data || !sizes) {
        MoDebug() << "MoResourceMappingDLL::addResources, pack without tables";
        return false;
    }
    size_t offset = 0;
    for (int i = 0; i < count; ++i) {
        if (sizes[i] < 0) {
            MoDebug() << "MoResourceMappingDLL::addResources, bad size of entry" << i;
            return false;
        }
        const size_t size = static_cast<size_t>(sizes[i]);
        if (size > dataSize - offset) {
            MoDebug() << "MoResourceMappingDLL::addResources, entry" << i << "reaches past the pack's data";
            return false;
        }
        const MoString name = names[i] ? MoString::fromLocal8Bit(names[i]) : MoString();
        if (size > 0) {
            if (name.isEmpty() || name.at(0) == L'/' || name.at(0) == L'\\' || hasParentStep(name))
                MoDebug() << "MoResourceMappingDLL::addResources, refused entry name" << name;
            else
                insert(MoUrl(MoString(L"dll:///") + name), entryBytes(data + offset, sizes[i]));
        }
        offset += size;
    }
    return true;
}
