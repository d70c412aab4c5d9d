// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/world_json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/world.h"

// Whole numbers below 1e9 are written as plain digits; other finite values get the fewest
// significant digits that strtof turns back into the same float.
std::string shortestFloat(float value) {
    if (std::isnan(value)) return "null";  // never happens in play; keeps the line valid JSON
    // JSON has no infinity, so the largest finite float stands in with the sign kept; this value
    // alone does not read back as it was.
    if (std::isinf(value)) return value > 0 ? "3.4028235e38" : "-3.4028235e38";
    if (value == std::trunc(value) && std::fabs(value) < 1e9f) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
        // Negative zero compares equal to 0.0f, so only the sign bit tells the two apart.
        if (value == 0.0f && std::signbit(value)) return "-0";
        return text;
    }
    char text[32];
    // Nine significant digits identify any 32-bit float, so the loop ends on a match. 16.6f gives
    // "2e+01", then "17", then "16.6", which reads back equal and stops it.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

static void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            // Bytes from 0x80 up, as in UTF-8 text, pass unchanged; the unsigned cast above keeps
            // them from counting as control characters.
            out += c;
        }
    }
    out += '"';
}

static void appendShots(std::string& out, const ShotList& shots) {
    out += '[';
    for (size_t i = 0; i < shots.size(); ++i) {
        if (i) out += ',';
        out += '[';
        out += shortestFloat(shots[i].x);
        out += ',';
        out += shortestFloat(shots[i].y);
        out += ']';
    }
    out += ']';
}

void appendWorldJson(std::string& out, long update, float dt, const std::vector<std::string>& sounds) {
    // Each key brings its own leading comma, so the first field, "update", is written by hand
    // after the brace.
    auto key = [&out](const char* name) {
        out += ",\"";
        out += name;
        out += "\":";
    };
    auto boolean = [](bool b) { return b ? "true" : "false"; };

    out += "{\"update\":";
    out += std::to_string(update);
    key("dt");
    out += shortestFloat(dt);
    key("gameState");
    out += std::to_string(player.gameState);
    key("playerFrame");
    out += std::to_string(player.playerFrame);
    key("playerX");
    out += shortestFloat(player.playerX);
    key("playerY");
    out += shortestFloat(player.playerY);
    key("playerTilt");
    out += shortestFloat(player.playerTilt);
    key("explosionClock");
    out += shortestFloat(player.explosionClock);
    key("currentLevel");
    out += std::to_string(currentLevel);
    key("aliensKilled");
    out += std::to_string(aliensKilled);
    key("fireReady");
    out += boolean(fireReady);
    key("formationMovingLeft");
    out += boolean(formationMovingLeft);
    key("formationDescending");
    out += boolean(formationDescending);
    key("descentSoFar");
    out += shortestFloat(descentSoFar);
    key("playerShots");
    appendShots(out, player.playerShots);
    key("enemyShots");
    appendShots(out, enemyShots);
    key("aliens");
    out += '[';
    // The grid is flattened row by row: the alien at row r, column c is element r * ALIEN_COLUMNS
    // + c.
    for (int row = 0; row < ALIEN_ROWS; ++row) {
        for (int column = 0; column < ALIEN_COLUMNS; ++column) {
            const Alien& alien = alienGrid[row][column];
            if (row || column) out += ',';
            // The values have no names, so a reader depends on this order: state, sprite, x, y,
            // clock.
            out += '[';
            out += std::to_string(alien.state);
            out += ',';
            out += std::to_string(alien.sprite);
            out += ',';
            out += shortestFloat(alien.x);
            out += ',';
            out += shortestFloat(alien.y);
            out += ',';
            out += shortestFloat(alien.clock);
            out += ']';
        }
    }
    out += ']';
    key("sounds");
    out += '[';
    for (size_t i = 0; i < sounds.size(); ++i) {
        if (i) out += ',';
        appendJsonString(out, sounds[i]);
    }
    out += "]}\n";
}
