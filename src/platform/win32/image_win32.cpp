// The BMP reader on Windows, behind the header check: GDI converts the file's rows, whatever
// their depth, palette or order, into a 24-bit DIB section with the bottom row first, which
// is then packed into the record.
//
// The file is handed to GDI from memory (SetDIBits) rather than through LoadImageA: under
// Wine, LoadImageA gives a file stored top row first an all-black picture.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/image.h"
#include "platform/message_box.h"
#include "render/bmp_guard.h"

namespace {

constexpr size_t FILE_HEADER_BYTES = 14;

RgbImage* refuse(const char* text) {
    showMessageBox(nullptr, text, "Error", BOX_OK);
    return nullptr;
}

bool readWholeFile(const char* path, std::vector<unsigned char>& bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = size > 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return ok;
}

// The DIB section keeps blue, green, red and pads each row to 4 bytes; the record wants
// red first and no gap.
void packRows(const unsigned char* rows, int width, int height, unsigned char* out) {
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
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
    // The check has made sure that the headers, the palette and every row lie inside the
    // file, and that the picture is uncompressed and at most 4096 x 4096.
    if (const char* problem = bmpFileProblem(path)) return refuse(problem);
    std::vector<unsigned char> file;
    if (!readWholeFile(path, file) || file.size() < FILE_HEADER_BYTES + 4) return refuse(BMP_UNKNOWN_FORMAT);

    // The info header with its palette, copied out so that GDI reads it aligned.
    uint32_t pixelOffset;
    std::memcpy(&pixelOffset, file.data() + 10, sizeof pixelOffset);
    if (pixelOffset <= FILE_HEADER_BYTES || pixelOffset > file.size()) return refuse(BMP_CONVERSION_ERROR);
    std::vector<DWORD> infoWords((pixelOffset - FILE_HEADER_BYTES + sizeof(DWORD) - 1) / sizeof(DWORD));
    std::memcpy(infoWords.data(), file.data() + FILE_HEADER_BYTES, pixelOffset - FILE_HEADER_BYTES);
    const auto* fileInfo = reinterpret_cast<const BITMAPINFO*>(infoWords.data());

    int width;
    int height;
    if (fileInfo->bmiHeader.biSize == sizeof(BITMAPCOREHEADER)) {
        const auto* core = reinterpret_cast<const BITMAPCOREHEADER*>(infoWords.data());
        width = core->bcWidth;
        height = core->bcHeight;
    } else {
        width = fileInfo->bmiHeader.biWidth;
        height = fileInfo->bmiHeader.biHeight < 0 ? -fileInfo->bmiHeader.biHeight : fileInfo->bmiHeader.biHeight;
    }

    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = height;  // positive: bottom row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 24;
    format.bmiHeader.biCompression = BI_RGB;

    HDC screen = GetDC(nullptr);
    void* rows = nullptr;
    HBITMAP section = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &rows, nullptr, 0);
    int converted = 0;
    if (section != nullptr)
        converted = SetDIBits(screen, section, 0, static_cast<UINT>(height), file.data() + pixelOffset, fileInfo,
                              DIB_RGB_COLORS);
    GdiFlush();
    ReleaseDC(nullptr, screen);
    if (section == nullptr) return refuse(BMP_OUT_OF_MEMORY);
    if (converted != height) {
        DeleteObject(section);
        return refuse(BMP_CONVERSION_ERROR);
    }

    auto* image = static_cast<RgbImage*>(std::malloc(sizeof(RgbImage)));
    auto* pixels = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(width) * height * 3));
    if (image == nullptr || pixels == nullptr) {
        std::free(image);
        std::free(pixels);
        DeleteObject(section);
        return refuse(BMP_OUT_OF_MEMORY);
    }
    packRows(static_cast<const unsigned char*>(rows), width, height, pixels);
    DeleteObject(section);
    image->pixelWidth = width;
    image->pixelHeight = height;
    image->pixels = pixels;
    return image;
}
