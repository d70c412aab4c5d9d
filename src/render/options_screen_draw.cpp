// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/options_screen_draw.h"

#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "input/key_map.h"
#include "input/pad_map.h"
#include "platform/gl_window.h"
#include "platform/platform_facts.h"
#include "render/bitmap_text.h"
#include "render/words.h"

namespace {

constexpr float GLYPH_W = OPTIONS_GLYPH_W;
constexpr int NO_ACTION = -1;

struct KeyLine {
    PictureText keys;
    PictureText does;
    // The actions whose keys or buttons the line names (NO_ACTION: none), so that a player's
    // own map is shown in place of the default's words.
    int action = NO_ACTION;
    int secondAction = NO_ACTION;
};
using T = PictureText;

// The texts in both languages are render/words.cpp's.
constexpr KeyLine KEYBOARD_KEYS[] = {
    {T::Arrows, T::Move, ACTION_LEFT, ACTION_RIGHT},
    {T::BoostKeys, T::Boost, ACTION_BOOST},
    {T::SpaceKey, T::Fire, ACTION_FIRE},
    {T::DigitKeys, T::GoToLevel},
    {T::PlayOnKey, T::PlayOnAfterEnd, ACTION_CONTINUE},
    {T::PauseKeys, T::Pause, ACTION_PAUSE},
    {T::MuteKey, T::Sound, ACTION_MUTE},
    {T::Count, T::Count},  // the display's keys, as the platform has them
    {T::OptionsKey, T::Options, ACTION_OPTIONS},
    {T::EscapeKey, T::Quit},
};

// F11 and Alt+Enter toggle the game's own display; the browser's page takes F11 alone.
constexpr KeyLine DISPLAY_KEYS = {T::DisplayKeys, T::WindowOrScreen};
constexpr KeyLine PAGE_DISPLAY_KEYS = {T::PageDisplayKey, T::FullScreen};

constexpr KeyLine PAD_BUTTONS[] = {
    {T::PadMoveButtons, T::Move, ACTION_LEFT, ACTION_RIGHT},
    {T::PadFireButton, T::Fire, ACTION_FIRE},
    {T::PadBoostButtons, T::Boost, ACTION_BOOST},
    {T::PadPauseButton, T::Pause, ACTION_PAUSE},
    {T::PadPlayOnButton, T::PlayOn, ACTION_CONTINUE},
    {T::PadOptionsButton, T::Options, ACTION_OPTIONS},
};

void text(float x, float y, float red, float green, float blue, const char* what) {
    glColor3f(red, green, blue);  // the raster position takes the colour when it is set
    glRasterPos2f(x, y);
    printText("%s", what);
}

void quad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    glVertex2f(x0, y0);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glVertex2f(x3, y3);
}

enum class Column { Keyboard, Pad };


// The line's keys as the player has them: the default's words while every action it names
// has its default, else the names the settings file writes, cut to the column's width.
std::string keysShown(const KeyLine& line, Column column, size_t room) {
    const auto isDefault = [&](int action) {
        if (action == NO_ACTION) return true;
        if (column == Column::Keyboard) return g_keyMap.keys[action] == KEY_ACTIONS[action];
        return g_padMap.controls[action] == defaultPadMap().controls[action];
    };
    if (isDefault(line.action) && isDefault(line.secondAction)) return pictureText(line.keys);
    const auto name = [&](int action) {
        if (column == Column::Pad) return padControlsShown(g_padMap.controls[action]);
        const char* named = keyName(g_keyMap.keys[action]);
        return std::string(named != nullptr ? named : "?");
    };
    std::string shown = name(line.action);
    if (line.secondAction != NO_ACTION) shown += " " + name(line.secondAction);
    return shown.size() < room ? shown : shown.substr(0, room - 1);
}

// Under the eighth row of settings, at 314, with a line's room between them.
void keyColumn(float x, float keysWidth, PictureText heading, const KeyLine* lines, int count, Column column) {
    text(x, 282.0f, 1.0f, 0.85f, 0.2f, pictureText(heading));
    float y = 254.0f;
    for (int i = 0; i < count; ++i) {
        KeyLine line = lines[i];
        if (line.keys == T::Count) line = PLATFORM_FACTS.displayInGame ? DISPLAY_KEYS : PAGE_DISPLAY_KEYS;
        const size_t room = static_cast<size_t>(keysWidth / GLYPH_W);
        text(x, y, 0.8f, 0.8f, 0.8f, keysShown(line, column, room).c_str());
        text(x + keysWidth, y, 0.8f, 0.8f, 0.8f, pictureText(line.does));
        y -= 22.0f;
    }
}

// A box of a touch screen: a frame around its glyph.
void touchBox(const OptionsBox& box, const char* glyph) {
    constexpr float T = 2.0f;
    const float L = box.left, B = box.bottom, S = box.size;
    glColor3f(0.8f, 0.8f, 0.8f);
    glBegin(GL_QUADS);
    quad(L, B, L + S, B, L + S, B + T, L, B + T);
    quad(L, B + S - T, L + S, B + S - T, L + S, B + S, L, B + S);
    quad(L, B, L + T, B, L + T, B + S, L, B + S);
    quad(L + S - T, B, L + S, B, L + S, B + S, L + S - T, B + S);
    glEnd();
    text(L + (S - GLYPH_W) / 2.0f, B + (S - 14.0f) / 2.0f, 1.0f, 1.0f, 1.0f, glyph);
}

// How to move through the screen, with the input last used.
// The pad's footer names the buttons that change a row and close the screen: its fire's and
// its options' as the player has them.
std::string footer(InputKind input) {
    switch (input) {
    case InputKind::Keys: return pictureText(T::OptionsFooter);
    case InputKind::Pad: {
        char said[160];
        std::snprintf(said, sizeof said, pictureText(T::PadFooter), padControlsShown(g_padMap.controls[ACTION_FIRE]).c_str(),
                      padControlsShown(g_padMap.controls[ACTION_OPTIONS]).c_str());
        return said;
    }
    case InputKind::Touch: return pictureText(T::TouchFooter);
    }
    return pictureText(T::OptionsFooter);
}

}  // namespace

// Texturing, depth testing and blending off, and the frame's colour kept: the scene relies on
// the state it left in the previous frame.
void drawOptionsScreen(const OptionsScreenLine* lines, int count, InputKind input, bool large) {
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glColor3f(0.0f, 0.0f, 0.12f);
    glBegin(GL_QUADS);
    constexpr float W = FRAME_WIDTH, H = FRAME_HEIGHT;
    quad(0.0f, 0.0f, W, 0.0f, W, H, 0.0f, H);
    glEnd();

    text(400.0f - 4 * GLYPH_W, 556.0f, 1.0f, 0.85f, 0.2f, pictureText(T::OptionsTitle));
    const bool touch = input == InputKind::Touch;
    for (int i = 0; i < count; ++i) {
        const OptionsScreenLine& line = lines[i];
        const float y = optionsRowY(i, count, large);
        const float shade = line.selected ? 0.0f : 1.0f;
        if (line.selected) text(OPTIONS_MARK_X, y, 1.0f, 1.0f, shade, ">");
        text(OPTIONS_LABEL_X, y, 1.0f, 1.0f, shade, line.label);
        text(OPTIONS_VALUE_X, y, 1.0f, 1.0f, shade, optionsValueText(line, touch, large).c_str());
    }
    if (touch) {
        touchBox(optionsBox(OptionsScreenPart::Close, large), "X");
        touchBox(optionsBox(OptionsScreenPart::PageBack, large), "<");
        touchBox(optionsBox(OptionsScreenPart::PageOn, large), ">");
    }

    if (!large) {  // the large rows take the room
        keyColumn(36.0f, 15 * GLYPH_W, T::KeyboardHeading, KEYBOARD_KEYS,
                  sizeof KEYBOARD_KEYS / sizeof KEYBOARD_KEYS[0], Column::Keyboard);
        keyColumn(456.0f, 17 * GLYPH_W, T::PadHeading, PAD_BUTTONS, sizeof PAD_BUTTONS / sizeof PAD_BUTTONS[0],
                  Column::Pad);
    }
    text(36.0f, 20.0f, 1.0f, 0.85f, 0.2f, footer(input).c_str());
    glPopAttrib();
}

// A speaker (its box and its cone) and a red cross over it, 30 units square, drawn in quads
// alone so that every platform's OpenGL draws it alike.
void drawSoundOffMark() {
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    const float x = 758.0f;
    const float y = 560.0f;
    glBegin(GL_QUADS);
    glColor3f(0.0f, 0.0f, 0.0f);  // a dark plate, so that the mark shows on any picture
    quad(x - 3, y - 3, x + 33, y - 3, x + 33, y + 33, x - 3, y + 33);
    glColor3f(1.0f, 1.0f, 1.0f);
    quad(x + 2, y + 10, x + 10, y + 10, x + 10, y + 20, x + 2, y + 20);
    quad(x + 10, y + 10, x + 19, y + 2, x + 19, y + 28, x + 10, y + 20);
    glColor3f(1.0f, 0.15f, 0.15f);
    quad(x + 19, y + 8, x + 22, y + 8, x + 30, y + 22, x + 27, y + 22);
    quad(x + 27, y + 8, x + 30, y + 8, x + 22, y + 22, x + 19, y + 22);
    glEnd();
    glPopAttrib();
}
