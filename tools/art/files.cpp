#include "files.h"

#include <cstdio>

namespace art {

static uint8_t toByte(double v) { return static_cast<uint8_t>(clamp01(v) * 255.0 + 0.5); }

static Image convert(const Canvas& canvas, bool turned, bool mask) {
    Image image;
    image.width = canvas.width();
    image.height = canvas.height();
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            int sx = turned ? image.width - 1 - x : x;
            int sy = turned ? image.height - 1 - y : y;
            const float* p = canvas.at(sx, sy);
            uint8_t* out = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
            if (mask) {
                out[0] = out[1] = out[2] = toByte(1.0 - p[3]);
            } else {
                // Premultiplied colour never exceeds its coverage, so where the mask rounds
                // to white the picture rounds to black.
                for (int i = 0; i < 3; ++i) out[i] = toByte(std::min(p[i], p[3]));
            }
        }
    }
    return image;
}

Image pictureOf(const Canvas& canvas, bool turned) { return convert(canvas, turned, false); }
Image maskOf(const Canvas& canvas, bool turned) { return convert(canvas, turned, true); }

static void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 255);
    out.push_back((v >> 8) & 255);
}
static void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

static bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool writeBmp(const std::string& path, const Image& image) {
    const uint32_t rowBytes = (image.width * 3 + 3) & ~3u;
    const uint32_t dataBytes = rowBytes * image.height;
    std::vector<uint8_t> out;
    out.reserve(54 + dataBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, 54 + dataBytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);  // BITMAPINFOHEADER
    put32(out, image.width);
    put32(out, image.height);  // positive: bottom row first
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);  // uncompressed
    put32(out, dataBytes);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = &image.rgb[static_cast<size_t>(y) * image.width * 3];
        for (int x = 0; x < image.width; ++x) {
            out.push_back(row[x * 3 + 2]);  // BMP stores blue, green, red
            out.push_back(row[x * 3 + 1]);
            out.push_back(row[x * 3 + 0]);
        }
        for (uint32_t pad = image.width * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return writeFile(path, out);
}

bool writeWav(const std::string& path, const std::vector<double>& samples, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, sampleRate);
    put32(out, sampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, dataBytes);
    for (double s : samples) {
        double v = s < -1.0 ? -1.0 : (s > 1.0 ? 1.0 : s);
        int32_t q = static_cast<int32_t>(std::floor(v * 32767.0 + 0.5));
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    return writeFile(path, out);
}

}  // namespace art
