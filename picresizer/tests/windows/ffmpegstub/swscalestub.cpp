// Stand-in for FFmpeg's swscale-6.dll: "scaling" stamps the first destination bytes.
#include <cstdint>

struct SwsContext;
struct SwsFilter;

namespace {
int context;
}

extern "C" {

__declspec(dllexport) SwsContext *sws_getCachedContext(SwsContext *, int, int, int, int, int,
                                                       int, int, SwsFilter *, SwsFilter *,
                                                       const double *)
{
    return reinterpret_cast<SwsContext *>(&context);
}

__declspec(dllexport) int sws_scale(SwsContext *, const uint8_t *const[], const int[], int,
                                    int srcSliceH, uint8_t *const dst[], const int[])
{
    dst[0][0] = 'S';
    dst[0][1] = 'W';
    return srcSliceH;
}

__declspec(dllexport) void sws_freeContext(SwsContext *)
{
}

} // extern "C"
