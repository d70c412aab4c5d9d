#include "game/level.h"

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "game/data_file.h"
#include "game/world.h"
#include "shell/gl_window.h"

namespace {

// Formatted extraction of a signed 32-bit integer, as a C++ text stream does it: once the
// stream has failed it stays failed, and a number that does not fit stores nothing.
class IntReader {
public:
    // Only a regular file is opened; otherwise why not is kept for the caller.
    explicit IntReader(const char* path) : file_(path ? openDataFile(path, "r", &whyNot_) : nullptr) {
        if (!path) whyNot_ = "no such level";
        if (!file_) failed_ = true;
    }
    ~IntReader() {
        if (file_) std::fclose(file_);
    }
    IntReader(const IntReader&) = delete;
    IntReader& operator=(const IntReader&) = delete;

    bool read(int32_t& value) {
        if (failed_ || atEnd_) {
            failed_ = true;
            return false;
        }
        int c = std::getc(file_);
        while (c != EOF && isBlank(c)) c = std::getc(file_);
        if (c == EOF) {
            failed_ = atEnd_ = true;
            return false;
        }
        bool negative = false;
        if (c == '+' || c == '-') {
            negative = (c == '-');
            c = std::getc(file_);
        }
        int64_t magnitude = 0;
        bool anyDigit = false;
        bool tooBig = false;
        while (c >= '0' && c <= '9') {
            anyDigit = true;
            if (!tooBig) {
                magnitude = magnitude * 10 + (c - '0');
                if (magnitude > 2147483648LL) tooBig = true;
            }
            c = std::getc(file_);
        }
        if (c == EOF)
            atEnd_ = true;
        else
            std::ungetc(c, file_);  // a letter behind the digits stays for the next read
        if (!anyDigit || tooBig || (!negative && magnitude > 2147483647LL)) {
            failed_ = true;
            return false;
        }
        value = static_cast<int32_t>(negative ? -magnitude : magnitude);
        return true;
    }

    // Null when the file was opened.
    const char* whyNotOpened() const { return file_ ? nullptr : whyNot_; }

private:
    static bool isBlank(int c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }

    const char* whyNot_ = nullptr;
    std::FILE* file_;
    bool failed_ = false;
    bool atEnd_ = false;
};

}  // namespace

const char* levelFileName(int level) {
    static const char* const names[LAST_LEVEL] = {
        "Niveles/nivel1.txt", "Niveles/nivel2.txt", "Niveles/nivel3.txt", "Niveles/nivel4.txt",
        "Niveles/nivel5.txt", "Niveles/nivel6.txt", "Niveles/nivel7.txt", "Niveles/nivel8.txt",
        "Niveles/nivel9.txt", "Niveles/nivel10.txt",
    };
    if (level < 1 || level > LAST_LEVEL) return nullptr;
    return names[level - 1];
}

void loadLevel(const char* path) {
    IntReader reader(path);
    // The game goes on whatever the file held; a file that cannot be read at all is worth
    // a line, once (a level key held down reloads its level every frame), since every
    // alien then keeps the type it had.
    if (const char* why = reader.whyNotOpened()) {
        static std::set<std::string> reported;
        const std::string name = path ? path : "(none)";
        if (reported.insert(name).second)
            std::fprintf(stderr, "trovenza: level %s not read: %s\n", name.c_str(), why);
    }
    const float x0 = 100.0f;
    const float y0 = static_cast<float>(g_window->height);
    for (int row = 0; row < ALIEN_ROWS; ++row) {
        for (int column = 0; column < ALIEN_COLUMNS; ++column) {
            Alien& alien = alienGrid[row][column];
            alien.x = x0 + 80.0f * column;
            alien.y = y0 - 80.0f * row;
            int32_t type;
            if (reader.read(type)) alien.sprite = type;  // otherwise the cell keeps its sprite
            alien.clock = 0.0f;
            alien.state = Alive;
        }
    }
    player.playerX = 0.0f;
    player.playerY = 0.0f;
    player.gameState = Playing;
    player.playerFrame = 10;
    player.playerTilt = 0.0f;
    player.explosionClock = 0.0f;
}
