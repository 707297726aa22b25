// Scales one picture with whatever FFmpeg PicResizer.dll finds. Exit code: 0 scaled by the
// stand-in FFmpeg 5, 4 by the stand-in of the libraries the product ships, 1 Scale failed,
// 2 scaled by something else, 3 a failed scaling call (the stand-in's, for 3 lines) reported
// as success.
#include "picresizer/picresizer.h"

#include <vector>

int main()
{
    const GUID rgb32 = {0xE436EB7E, 0x524F, 0x11CE,
                        {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
    // Two formats: a picture of the same format and size is copied without FFmpeg.
    const GUID rgb24 = {0xE436EB7D, 0x524F, 0x11CE,
                        {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
    std::vector<unsigned char> src(16 * 4 * 4, 1), dst(16 * 4 * 4, 0);
    PicResizer resizer;
    resizer.InitSrcPicture(rgb32, 16, 4, src.data(), 0);
    resizer.InitDstPicture(rgb24, 16, 4, dst.data(), 0);
    if (!resizer.Scale())
        return 1;
    if (dst[0] != 'S' || (dst[1] != 'W' && dst[1] != '2'))
        return 2;
    const int scaledBy = dst[1] == 'W' ? 0 : 4;
    resizer.InitSrcPicture(rgb32, 16, 3, src.data(), 0);
    resizer.InitDstPicture(rgb24, 16, 3, dst.data(), 0);
    return resizer.Scale() ? 3 : scaledBy;
}
