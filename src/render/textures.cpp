// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/textures.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/bmp_decode.h"
#include "files/data_file.h"
#include "platform/message_box.h"

// Threads where the standard library has them: the build defines TROVENZA_READ_AHEAD for
// them (src/render/render.cmake), not for the Windows cross build, whose compiler comes with
// the Win32 thread model, nor for the browser, which runs no workers.
#ifdef TROVENZA_READ_AHEAD
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#endif

uint32_t tuxTextures[TUX_FRAMES];
uint32_t tuxMaskTextures[TUX_FRAMES];
uint32_t alienTextures[ALIEN_TYPES];
uint32_t alienMaskTextures[ALIEN_TYPES];
uint32_t shipExplosionTextures[SHIP_EXPLOSION_FRAMES];
uint32_t shipExplosionMaskTextures[SHIP_EXPLOSION_FRAMES];
uint32_t explosionTextures[EXPLOSION_FRAMES];
uint32_t explosionMaskTextures[EXPLOSION_FRAMES];
uint32_t laserTexture;
uint32_t laserMaskTexture;
uint32_t enemyLaserTexture;
uint32_t enemyLaserMaskTexture;
uint32_t backgroundTexture;
uint32_t titleTexture;
uint32_t gameOverTexture;

// One set of sprites: pictures and masks under numbered names, read and set up in pairs.
struct SpriteSet {
    const char* pictureFormat;
    const char* maskFormat;
    int count;
    uint32_t* pictures;
    uint32_t* masks;
};

static const SpriteSet spriteSets[] = {
    {"Zelvorantes/tux%02d.BMP", "Mascaras/Mtux%02d.BMP", TUX_FRAMES, tuxTextures, tuxMaskTextures},
    {"Zelvorantes/alien%d.BMP", "Mascaras/Malien%d.BMP", ALIEN_TYPES, alienTextures, alienMaskTextures},
    {"Zelvorantes/explonave%02d.BMP", "Mascaras/Mexplonave%02d.BMP", SHIP_EXPLOSION_FRAMES,
     shipExplosionTextures, shipExplosionMaskTextures},
    {"Zelvorantes/explosion%02d.BMP", "Mascaras/Mexplosion%02d.BMP", EXPLOSION_FRAMES,
     explosionTextures, explosionMaskTextures},
};

// The single pictures in their reading order, and the order their textures are made in.
enum Single { Laser, LaserMalos, Fondo, Presentacion, GameOverPicture, MLaser, MLaserMalos, SINGLES };
static const char* const singleFiles[SINGLES] = {
    "Zelvorantes/Laser.BMP",        "Zelvorantes/LaserMalos.BMP", "Zelvorantes/Fondo.BMP",
    "Zelvorantes/Presentacion.BMP", "Zelvorantes/GameOver.BMP",   "Mascaras/MLaser.BMP",
    "Mascaras/MLaserMalos.BMP",
};
static const Single singleSetUpOrder[SINGLES] = {Laser,  MLaser,       LaserMalos,     MLaserMalos,
                                                 Fondo, Presentacion, GameOverPicture};
static uint32_t* const singleTextures[SINGLES] = {&laserTexture,      &enemyLaserTexture, &backgroundTexture,
                                                  &titleTexture,      &gameOverTexture,   &laserMaskTexture,
                                                  &enemyLaserMaskTexture};

// What reading one file gave: its picture, or what the box for it says.
struct PictureRead {
    RgbImage* image = nullptr;
    bool opened = false;         // not opened: reported as a missing file
    const char* text = nullptr;  // opened but not a picture: the reader's text
    std::string detail;          // the stderr line's addition
};

// Opens the file once: a file that cannot be opened (only regular files are) is told apart
// from one that is not a picture. Shows nothing, so that it can run on any thread.
static PictureRead readPicture(const char* path) {
    PictureRead read;
    const char* reason = nullptr;
    std::FILE* file = openDataFile(path, "rb", &reason);
    if (!file) {
        read.detail = reason ? reason : "";
        return read;
    }
    read.opened = true;
    read.image = bmpReadOpened(file, &read.text, &reason);
    std::fclose(file);
    if (!read.image) {
        char detail[512];  // cut, not overrun, for a long path
        std::snprintf(detail, sizeof detail, "%s: %s", path, reason ? reason : "unreadable");
        read.detail = detail;
    }
    return read;
}

// The picture, or null after its box, in the program's own words for a missing file.
static RgbImage* reportedImage(const char* path, const PictureRead& read) {
    if (!read.opened) {
        char text[256];
        std::snprintf(text, sizeof text, "Error al abrir el archivo %s", path);  // cut, not overrun, for a long path
        showMessageBox(nullptr, text, "Error", BOX_OK, read.detail.empty() ? nullptr : read.detail.c_str());
    } else if (!read.image) {
        showMessageBox(nullptr, read.text, "Error", BOX_OK, read.detail.c_str());
    }
    return read.image;
}

RgbImage* loadImage(const char* path) { return reportedImage(path, readPicture(path)); }

static void releaseImage(RgbImage* image) {
    if (!image) return;
    std::free(image->pixels);
    std::free(image);
}

// Every picture file in its reading order, with the texture it becomes: each set's pictures
// and masks in pairs, then the singles. The reading ahead and the set-up both follow it.
template <typename Visit>
static void visitPictures(Visit visit) {
    char path[64];
    for (const SpriteSet& sprites : spriteSets) {
        for (int i = 0; i < sprites.count; ++i) {
            std::snprintf(path, sizeof path, sprites.pictureFormat, i);
            visit(path, &sprites.pictures[i]);
            std::snprintf(path, sizeof path, sprites.maskFormat, i);
            visit(path, &sprites.masks[i]);
        }
    }
    for (int s = 0; s < SINGLES; ++s) visit(singleFiles[s], singleTextures[s]);
}

#ifdef TROVENZA_READ_AHEAD
static std::vector<std::string> readingOrder() {
    std::vector<std::string> paths;
    visitPictures([&paths](const char* path, uint32_t*) { paths.emplace_back(path); });
    return paths;
}

// Reads the files in their reading order on a thread of its own while the window and its
// context are made; loadTextures takes each result in the same order and shows its box
// then, so the boxes come as they would. No more than READ_AHEAD_BYTES of pictures wait
// to be taken, besides the one being read.
class ReadAhead {
public:
    static constexpr std::size_t READ_AHEAD_BYTES = 4u << 20;

    void start() {
        if (thread_.joinable()) return;
        paths_ = readingOrder();
        reads_.assign(paths_.size(), PictureRead());
        ready_ = taken_ = held_ = 0;
        stop_ = false;
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            paths_.clear();  // no thread: each file is read in its turn
        }
    }

    // The next file's result when it is the file asked for; otherwise it is read now.
    PictureRead take(const char* path) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!thread_.joinable() || taken_ >= paths_.size() || paths_[taken_] != path) {
            lock.unlock();
            return readPicture(path);
        }
        ready_changed_.wait(lock, [this] { return ready_ > taken_; });
        PictureRead read = std::move(reads_[taken_]);
        held_ -= bytesOf(read.image);
        ++taken_;
        const bool last = taken_ == paths_.size();
        lock.unlock();
        taken_changed_.notify_one();
        if (last) thread_.join();
        return read;
    }

    ~ReadAhead() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        taken_changed_.notify_one();
        if (thread_.joinable()) thread_.join();
        for (std::size_t i = taken_; i < ready_; ++i) releaseImage(reads_[i].image);
    }

private:
    static std::size_t bytesOf(const RgbImage* image) {
        return image ? static_cast<std::size_t>(image->pixelWidth) * image->pixelHeight * 3 : 0;
    }

    void run() {
        for (std::size_t i = 0; i < paths_.size(); ++i) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                taken_changed_.wait(lock, [&] { return stop_ || held_ < READ_AHEAD_BYTES || taken_ == i; });
                if (stop_) return;
            }
            PictureRead read = readPicture(paths_[i].c_str());
            {
                std::lock_guard<std::mutex> lock(mutex_);
                held_ += bytesOf(read.image);
                reads_[i] = std::move(read);
                ready_ = i + 1;
            }
            ready_changed_.notify_one();
        }
    }

    std::vector<std::string> paths_;
    std::vector<PictureRead> reads_;
    std::size_t ready_ = 0, taken_ = 0, held_ = 0;
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable ready_changed_, taken_changed_;
    std::thread thread_;
};

static ReadAhead readAhead;

void startReadingPictures() { readAhead.start(); }
static PictureRead nextPicture(const char* path) { return readAhead.take(path); }
#else
void startReadingPictures() {}
static PictureRead nextPicture(const char* path) { return readPicture(path); }
#endif

static void setUpTexture(uint32_t name, const RgbImage* image) {
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    if (!image) return;
    // The rows are tightly packed. OpenGL's default unpack alignment of 4 reads them as
    // they are when a row's bytes are a multiple of 4, as every picture of the game's is;
    // any other width would make it read past the image, so such a file is uploaded with
    // an alignment of 1 and the default is put back.
    const bool oddRows = (image->pixelWidth * 3) % 4 != 0;
    if (oddRows) glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, image->pixelWidth, image->pixelHeight, 0, GL_RGB,
                 GL_UNSIGNED_BYTE, image->pixels);
    if (oddRows) glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void loadTextures() {
    // Every name is asked for first, set by set as the textures are set up; then each file
    // is read (or taken from the reading ahead), its texture made and its image freed.
    for (const SpriteSet& sprites : spriteSets) {
        glGenTextures(sprites.count, sprites.pictures);
        glGenTextures(sprites.count, sprites.masks);
    }
    for (Single s : singleSetUpOrder) glGenTextures(1, singleTextures[s]);

    visitPictures([](const char* path, uint32_t* name) {
        RgbImage* image = reportedImage(path, nextPicture(path));
        setUpTexture(*name, image);
        releaseImage(image);
    });

    // The game-over texture, last in the set-up order, is the one left bound.
    glBindTexture(GL_TEXTURE_2D, gameOverTexture);
}
