// SPDX-License-Identifier: GPL-3.0-or-later
// The BMP reader on any bytes: the header check, then the decoder on whatever passes. The
// decoder must fill exactly the picture the check described, writing nowhere else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "files/bmp_decode.h"
#include "files/bmp_guard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    BmpLayout layout;
    if (bmpHeaderProblem(data, size, size, nullptr, &layout) != nullptr) return 0;
    if (layout.width < 1 || layout.height < 1 || layout.width > BMP_MAX_SIDE || layout.height > BMP_MAX_SIDE)
        std::abort();
    RgbImage* image = bmpDecode(data, size, layout);
    if (image == nullptr) return 0;
    if (image->pixelWidth != layout.width || image->pixelHeight != layout.height) std::abort();
    // The first and last bytes of the picture are its own.
    const std::size_t last = static_cast<std::size_t>(layout.width) * layout.height * 3 - 1;
    volatile unsigned char edges = static_cast<unsigned char>(image->pixels[0] ^ image->pixels[last]);
    (void)edges;
    std::free(image->pixels);
    std::free(image);
    return 0;
}
