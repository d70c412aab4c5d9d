// The BMP reader on Windows: GDI loads the file as a DIB section behind the header check,
// and GetDIBits converts it to 24-bit rows, bottom row first, whatever the file's depth.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "platform/image.h"
#include "platform/message_box.h"
#include "render/bmp_guard.h"

namespace {

RgbImage* refuse(const char* text) {
    showMessageBox(nullptr, text, "Error", BOX_OK);
    return nullptr;
}

// GetDIBits pads each row to 4 bytes and gives blue, green, red; the record wants the rows
// tight and red first.
void packRows(const unsigned char* rows, size_t stride, int width, int height, unsigned char* out) {
    for (int y = 0; y < height; ++y) {
        const unsigned char* source = rows + stride * static_cast<size_t>(y);
        for (int x = 0; x < width; ++x, source += 3, out += 3) {
            out[0] = source[2];
            out[1] = source[1];
            out[2] = source[0];
        }
    }
}

}  // namespace

RgbImage* dibImageLoad(const char* path) {
    if (const char* problem = bmpFileProblem(path)) return refuse(problem);

    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (bitmap == nullptr) return refuse(BMP_UNKNOWN_FORMAT);
    BITMAP header = {};
    if (GetObjectA(bitmap, sizeof header, &header) == 0 || header.bmWidth <= 0 || header.bmHeight == 0) {
        DeleteObject(bitmap);
        return refuse(BMP_CONVERSION_ERROR);
    }
    const int width = header.bmWidth;
    const int height = header.bmHeight < 0 ? -header.bmHeight : header.bmHeight;

    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = height;  // positive: bottom row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 24;
    format.bmiHeader.biCompression = BI_RGB;

    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
    auto* rows = static_cast<unsigned char*>(std::malloc(stride * static_cast<size_t>(height)));
    auto* image = static_cast<RgbImage*>(std::malloc(sizeof(RgbImage)));
    auto* pixels = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(width) * height * 3));
    if (rows == nullptr || image == nullptr || pixels == nullptr) {
        std::free(rows);
        std::free(image);
        std::free(pixels);
        DeleteObject(bitmap);
        return refuse(BMP_OUT_OF_MEMORY);
    }

    HDC screen = GetDC(nullptr);
    const int copied = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), rows, &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
    if (copied != height) {
        std::free(rows);
        std::free(image);
        std::free(pixels);
        return refuse(BMP_CONVERSION_ERROR);
    }

    packRows(rows, stride, width, height, pixels);
    std::free(rows);
    image->pixelWidth = width;
    image->pixelHeight = height;
    image->pixels = pixels;
    return image;
}
