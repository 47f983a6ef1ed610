#pragma once
#include <cstdint>

// The layout of the pre-rendered artwork in the resource ":/artwork/pixels": this header, one
// record per picture and size, then the pixels of each, uncompressed, in QImage's own memory
// layout, so the program shows them in place without decoding anything. The build writes it
// on the machine it builds for, in that machine's byte order.
struct ArtPixelsHeader {
    char magic[8]; // "TINCTART"
    std::uint32_t version;
    std::uint32_t count; // records that follow
};

struct ArtPixelsRecord {
    std::uint32_t art;    // the Art value
    std::uint32_t width;  // device pixels
    std::uint32_t height; // device pixels
    std::uint32_t bytesPerLine;
    std::uint32_t format; // a QImage::Format of 32 bits a pixel
    std::uint32_t offset; // from the start of the header; a multiple of kArtPixelsAlignment
};

inline constexpr char kArtPixelsMagic[8] = {'T', 'I', 'N', 'C', 'T', 'A', 'R', 'T'};
inline constexpr std::uint32_t kArtPixelsVersion = 1;
inline constexpr std::uint32_t kArtPixelsAlignment = 16;
