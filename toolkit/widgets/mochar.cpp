#include "toolkit/widgets/mochar.h"

#include <vector>

MoString moStringFromChars(const MoChar *chars, int count)
{
    if (count <= 0)
        return MoString();
    std::vector<wchar_t> units;
    units.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        units.push_back(static_cast<wchar_t>(chars[i].unicode()));
    return MoString(units.data(), count);
}
