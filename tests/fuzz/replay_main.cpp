// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a harness over every file of its corpus folder, once each, without libFuzzer: the
// seeds and the regression inputs become an ordinary test.
#include <dirent.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bytes.clear();
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(file);
    return true;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    DIR* folder = opendir(argv[1]);
    if (!folder) {
        std::perror(argv[1]);
        return 2;
    }
    int replayed = 0;
    std::vector<uint8_t> bytes;
    while (dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.') continue;
        const std::string path = std::string(argv[1]) + "/" + entry->d_name;
        if (!readFile(path, bytes)) continue;
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        ++replayed;
    }
    closedir(folder);
    std::printf("%d inputs replayed\n", replayed);
    return replayed > 0 ? 0 : 1;  // an empty corpus means the folder is wrong
}
