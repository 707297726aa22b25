#pragma once

#include "picresizer/picresizerglobal.h"

#include <string>
#include <vector>

struct SwsContext;

// Converts and scales one video picture into another size and pixel format. Pictures are
// described by DirectShow media subtypes and the caller's buffers, which must stay valid
// until the next Init call or the object's end; RGB pictures are bottom-up, YUV ones top-down,
// as in DirectShow. FFmpeg's scaler is loaded at run time from this library's folder.
// FFmpeg's vector code may read and write up to 32 bytes past a picture's last line, whatever
// its width: give every buffer that much slack. Pictures whose lines are not laid out the way
// that code needs (widths that are not a multiple of 32, planes off 16-byte boundaries) are
// scaled through aligned copies instead, so that every width converts cleanly.
class PICRESIZER_EXPORT PicResizer
{
public:
    PicResizer();
    ~PicResizer();
    // A copy describes the same buffers with its own scaler context.
    PicResizer(const PicResizer &other);
    PicResizer &operator=(const PicResizer &other);

    // stride: the line size of the first plane in bytes, 0 for rows without padding. A
    // picture that cannot be read safely (compressed subtype such as MJPG or H264, size not
    // positive, stride negative or shorter than a row, no buffer) is refused, and Scale fails
    // until the next Init call.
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
        int rowBytes[4];    // the bytes of one line's pixels, without padding
        int sampleBytes[4]; // the bytes of the smallest whole unit of a line (a pixel, a pair)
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

        // Planes FFmpeg may run past: aligned lines with room after each, when the frame's
        // own cannot take that.
        std::vector<unsigned char> scratch;

        void Init(GUID pictureSubtype, int pictureWidth, int pictureHeight,
                  unsigned char *data, int stride);
        // Refuses what cannot be read or written safely: the frame stays unfilled.
        void FillFrame(unsigned char *data, int stride);
        bool NeedsScratch() const;
        void OwnPlanes(unsigned char *planes[4], int linesizes[4]) const;
        // Lays out scratch planes when FFmpeg cannot work on the frame's own (false), and fills
        // them from the frame when they are to be read.
        bool ScalerPlanes(unsigned char *planes[4], int linesizes[4], bool forReading);
        // Copies the pixels of scratch planes into the frame.
        void CopyFromScratch(unsigned char *const planes[4], const int linesizes[4]) const;
    };

    static void GetPixFormat(GUID subtype, std::string &pixFormat, bool &isYuv);

    Picture m_src;
    Picture m_dst;
    SwsContext *m_swsContext = nullptr;
};
