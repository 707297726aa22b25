#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The four colours of makeGif's global table, as ARGB.
constexpr uint32_t kPalette[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};

inline void put16(std::string &out, int value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// A GIF89a of width x height with one frame per entry of colours (palette index, whole
// frame); delays in hundredths of a second, none when the list is empty. Uncompressed
// LZW: a clear code before every two pixels keeps the code size at 3 bits.
inline std::string makeGif(int width, int height, const std::vector<int> &colours,
                           const std::vector<int> &delays)
{
    std::string out = "GIF89a";
    put16(out, width);
    put16(out, height);
    out += '\x81'; // global table of 4 colours
    out += '\0';
    out += '\0';
    for (const uint32_t rgb : kPalette) {
        out += static_cast<char>((rgb >> 16) & 0xFF);
        out += static_cast<char>((rgb >> 8) & 0xFF);
        out += static_cast<char>(rgb & 0xFF);
    }
    for (size_t f = 0; f < colours.size(); ++f) {
        if (!delays.empty()) {
            out += "\x21\xF9\x04\x04";
            put16(out, delays[f]);
            out += std::string("\0\0", 2);
        }
        out += '\x2C';
        put16(out, 0);
        put16(out, 0);
        put16(out, width);
        put16(out, height);
        out += '\0';
        std::vector<int> codes;
        for (int p = 0; p < width * height; ++p) {
            if (p % 2 == 0)
                codes.push_back(4);
            codes.push_back(colours[f]);
        }
        codes.push_back(5);
        std::string packed;
        unsigned bits = 0;
        int count = 0;
        for (const int code : codes) {
            bits |= static_cast<unsigned>(code) << count;
            count += 3;
            while (count >= 8) {
                packed += static_cast<char>(bits & 0xFF);
                bits >>= 8;
                count -= 8;
            }
        }
        if (count > 0)
            packed += static_cast<char>(bits & 0xFF);
        out += '\x02';
        for (size_t at = 0; at < packed.size(); at += 255) {
            const std::string block = packed.substr(at, 255);
            out += static_cast<char>(block.size());
            out += block;
        }
        out += '\0';
    }
    out += '\x3B';
    return out;
}
