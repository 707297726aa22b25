#pragma once

#include "picresizer/picresizerglobal.h"

#include <string>

struct SwsContext;

// Converts and scales one video picture into another size and pixel format. Pictures are
// described by DirectShow media subtypes and the caller's buffers, which must stay valid
// until the next Init call or the object's end; RGB pictures are bottom-up, YUV ones top-down,
// as in DirectShow. FFmpeg's scaler is loaded at run time from this library's folder.
// For a width that is not a multiple of 16, FFmpeg's vector code may read and write up to
// 32 bytes past a picture's last line: give such buffers that much slack.
class PICRESIZER_EXPORT PicResizer
{
public:
    PicResizer();
    ~PicResizer();
    // A copy describes the same buffers with its own scaler context.
    PicResizer(const PicResizer &other);
    PicResizer &operator=(const PicResizer &other);

    // stride: the line size of the first plane in bytes, 0 for rows without padding. A
    // picture that cannot be read safely (compressed subtype, size not positive, stride
    // negative or shorter than a row, no buffer) is refused, and Scale fails until the next
    // Init call.
    void InitSrcPicture(GUID subtype, int width, int height, unsigned char *data, int stride);
    void InitDstPicture(GUID subtype, int width, int height, unsigned char *data, int stride);

    // False when a picture is missing or was refused, FFmpeg is missing, or scaling fails.
    bool Scale();

private:
    // Plane pointers, line sizes and line counts over the caller's buffer.
    struct Frame
    {
        unsigned char *data[4];
        int linesize[4];
        int lines[4];
        bool filled;
    };

    // One side of the conversion.
    struct Picture
    {
        int width = 0;
        int height = 0;
        GUID subtype = {};
        bool isYuv = false;
        std::string pixFormat;
        Frame frame = {};

        void Init(GUID pictureSubtype, int pictureWidth, int pictureHeight,
                  unsigned char *data, int stride);
        // Refuses what cannot be read or written safely: the frame stays unfilled.
        void FillFrame(unsigned char *data, int stride);
    };

    static void GetPixFormat(GUID subtype, std::string &pixFormat, bool &isYuv);

    Picture m_src;
    Picture m_dst;
    SwsContext *m_swsContext = nullptr;
};
