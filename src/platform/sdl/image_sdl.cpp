// The BMP reader on SDL: SDL_LoadBMP behind the header check, converted to tightly packed
// red-green-blue rows with the bottom row first.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/image.h"
#include "platform/message_box.h"
#include "render/bmp_guard.h"

static RgbImage* refuse(const char* text) {
    showMessageBox(nullptr, text, "Error", BOX_OK);
    return nullptr;
}

RgbImage* dibImageLoad(const char* path) {
    if (const char* problem = bmpFileProblem(path)) return refuse(problem);

    SDL_Surface* file = SDL_LoadBMP(path);
    if (!file) return refuse(BMP_UNKNOWN_FORMAT);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(file, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(file);
    if (!rgb) return refuse(BMP_CONVERSION_ERROR);

    const std::size_t rowBytes = static_cast<std::size_t>(rgb->w) * 3;
    auto* image = static_cast<RgbImage*>(std::malloc(sizeof(RgbImage)));
    auto* pixels = static_cast<unsigned char*>(std::malloc(rowBytes * rgb->h));
    if (!image || !pixels) {
        std::free(pixels);
        std::free(image);
        SDL_FreeSurface(rgb);
        return refuse(BMP_OUT_OF_MEMORY);
    }
    // SDL keeps the top row first and pads its rows; the record wants neither.
    const auto* source = static_cast<const unsigned char*>(rgb->pixels);
    for (int row = 0; row < rgb->h; ++row)
        std::memcpy(pixels + rowBytes * row, source + static_cast<std::size_t>(rgb->pitch) * (rgb->h - 1 - row),
                    rowBytes);
    image->pixelWidth = rgb->w;
    image->pixelHeight = rgb->h;
    image->pixels = pixels;
    SDL_FreeSurface(rgb);
    return image;
}
