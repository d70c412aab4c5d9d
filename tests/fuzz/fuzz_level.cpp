// SPDX-License-Identifier: GPL-3.0-or-later
// The level reader on any bytes. Besides not crashing, it must read exactly the integers a
// C++ text stream reads from the same bytes, and always put the formation back at its start.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "game/level.h"
#include "game/world.h"
#include "platform/gl_window.h"

namespace {

constexpr int32_t KEPT = -12345;  // a type no file gives in these runs unless it says so

// The file the reader opens: a memory file, rewritten for every input.
const std::string& levelPath() {
    static std::string path;
    if (path.empty()) {
        const int fd = memfd_create("level", 0);
        if (fd < 0) std::abort();
        path = "/proc/self/fd/" + std::to_string(fd);
    }
    return path;
}

bool writeLevel(const uint8_t* data, size_t size) {
    const int fd = std::atoi(levelPath().c_str() + 14);
    if (ftruncate(fd, 0) != 0) return false;
    size_t done = 0;
    while (done < size) {
        const ssize_t wrote = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GLWindow window;
    window.height = 600;
    g_window = &window;
    if (!writeLevel(data, size)) return 0;

    for (auto& row : alienGrid)
        for (Alien& alien : row) {
            alien.sprite = KEPT;
            alien.state = Dead;
            alien.clock = 1.0f;
        }
    loadLevel(levelPath().c_str());

    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    for (int row = 0; row < ALIEN_ROWS; ++row) {
        for (int column = 0; column < ALIEN_COLUMNS; ++column) {
            const Alien& alien = alienGrid[row][column];
            int32_t expected = KEPT;
            int32_t value;
            if (stream >> value) expected = value;
            if (alien.sprite != expected || alien.state != Alive || alien.clock != 0.0f ||
                alien.x != 100.0f + 80.0f * column || alien.y != 600.0f - 80.0f * row) {
                std::fprintf(stderr, "cell %d,%d: type %d, expected %d\n", row, column,
                             static_cast<int>(alien.sprite), static_cast<int>(expected));
                std::abort();
            }
        }
    }
    if (player.gameState != Playing || player.playerX != 0.0f || player.playerFrame != 10) std::abort();
    return 0;
}
