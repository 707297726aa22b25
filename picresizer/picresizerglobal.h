#pragma once

#ifdef _WIN32
#  ifdef PICRESIZER_BUILD
#    define PICRESIZER_EXPORT __declspec(dllexport)
#  else
#    define PICRESIZER_EXPORT __declspec(dllimport)
#  endif
#  include <guiddef.h>
#else
#  define PICRESIZER_EXPORT __attribute__((visibility("default")))
#  include <cstdint>
// DirectShow's media subtypes are GUIDs; the same layout where Windows does not declare it.
struct GUID
{
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
#endif
