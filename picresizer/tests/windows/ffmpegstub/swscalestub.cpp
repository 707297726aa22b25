// Stand-in for FFmpeg's swscale-6.dll, or with SWSCALE_STUB_SHIPPED for the product's
// swscale-2.dll: "scaling" stamps the first destination bytes with "S" and the library's mark,
// and fails, as FFmpeg does on an error, for a source of failingHeight lines.
#include <cstdint>

struct SwsContext;
struct SwsFilter;

namespace {
int context;
const int failingHeight = 3;
#ifdef SWSCALE_STUB_SHIPPED
const uint8_t mark = '2';
#else
const uint8_t mark = 'W';
#endif
} // namespace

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
    if (srcSliceH == failingHeight)
        return -22;
    dst[0][0] = 'S';
    dst[0][1] = mark;
    return srcSliceH;
}

__declspec(dllexport) void sws_freeContext(SwsContext *)
{
}

} // extern "C"
