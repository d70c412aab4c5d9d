// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/options_screen_draw.h"

#include <GL/gl.h>

#include "platform/gl_window.h"
#include "platform/platform_facts.h"
#include "render/bitmap_text.h"

namespace {

constexpr float GLYPH_W = OPTIONS_GLYPH_W;

struct KeyLine {
    const char* keys;
    const char* does;
};

// The font has no accented letters: the texts keep to plain ASCII, as the story does.
constexpr KeyLine KEYBOARD_KEYS[] = {
    {"Flechas", "mover"},
    {"A + flecha", "impulso"},
    {"Espacio", "disparar"},
    {"1 a 9", "ir al nivel"},
    {"V", "seguir tras el fin"},
    {"P, Pausa", "pausa"},
    {"M", "sonido"},
    {nullptr, nullptr},  // the display's keys, as the platform has them
    {"F1", "opciones"},
    {"Escape", "salir"},
};

// F11 and Alt+Enter toggle the game's own display; the browser's page takes F11 alone.
constexpr KeyLine DISPLAY_KEYS = {"F11, Alt+Intro", "ventana o pantalla"};
constexpr KeyLine PAGE_DISPLAY_KEYS = {"F11", "pantalla completa"};

// How to move through the screen, with the input last used.
constexpr const char* KEYS_FOOTER = "Flechas: elegir y cambiar  Intro: cambiar  F1, Escape: volver";
constexpr const char* PAD_FOOTER = "Cruceta: elegir y cambiar  A: cambiar  Y: volver";
constexpr const char* TOUCH_FOOTER = "Toca una fila: elegir  su valor o < >: cambiar  X: volver";

constexpr KeyLine PAD_BUTTONS[] = {
    {"Cruceta, palanca", "mover"},
    {"A", "disparar"},
    {"X, LB, RB", "impulso"},
    {"Start", "pausa"},
    {"Back", "seguir"},
    {"Y", "opciones"},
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

// Under the eighth row of settings, at 314, with a line's room between them.
void keyColumn(float x, float keysWidth, const char* heading, const KeyLine* lines, int count) {
    text(x, 282.0f, 1.0f, 0.85f, 0.2f, heading);
    float y = 254.0f;
    for (int i = 0; i < count; ++i) {
        KeyLine line = lines[i];
        if (line.keys == nullptr) line = PLATFORM_FACTS.displayInGame ? DISPLAY_KEYS : PAGE_DISPLAY_KEYS;
        text(x, y, 0.8f, 0.8f, 0.8f, line.keys);
        text(x + keysWidth, y, 0.8f, 0.8f, 0.8f, line.does);
        y -= 22.0f;
    }
}

// The close box of a touch screen: a frame around an X.
void closeBox() {
    constexpr float L = OPTIONS_CLOSE_LEFT, B = OPTIONS_CLOSE_BOTTOM, S = OPTIONS_CLOSE_SIZE, T = 2.0f;
    glColor3f(0.8f, 0.8f, 0.8f);
    glBegin(GL_QUADS);
    quad(L, B, L + S, B, L + S, B + T, L, B + T);
    quad(L, B + S - T, L + S, B + S - T, L + S, B + S, L, B + S);
    quad(L, B, L + T, B, L + T, B + S, L, B + S);
    quad(L + S - T, B, L + S, B, L + S, B + S, L + S - T, B + S);
    glEnd();
    text(L + (S - GLYPH_W) / 2.0f, B + 15.0f, 1.0f, 1.0f, 1.0f, "X");
}

const char* footer(InputKind input) {
    switch (input) {
    case InputKind::Keys: return KEYS_FOOTER;
    case InputKind::Pad: return PAD_FOOTER;
    case InputKind::Touch: return TOUCH_FOOTER;
    }
    return KEYS_FOOTER;
}

}  // namespace

// Texturing, depth testing and blending off, and the frame's colour kept: the scene relies on
// the state it left in the previous frame.
void drawOptionsScreen(const OptionsScreenLine* lines, int count, InputKind input) {
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glColor3f(0.0f, 0.0f, 0.12f);
    glBegin(GL_QUADS);
    constexpr float W = FRAME_WIDTH, H = FRAME_HEIGHT;
    quad(0.0f, 0.0f, W, 0.0f, W, H, 0.0f, H);
    glEnd();

    text(400.0f - 4 * GLYPH_W, 556.0f, 1.0f, 0.85f, 0.2f, "OPCIONES");
    const bool touch = input == InputKind::Touch;
    for (int i = 0; i < count; ++i) {
        const OptionsScreenLine& line = lines[i];
        const float y = optionsRowY(i);
        const float shade = line.selected ? 0.0f : 1.0f;
        if (line.selected) text(OPTIONS_MARK_X, y, 1.0f, 1.0f, shade, ">");
        text(OPTIONS_LABEL_X, y, 1.0f, 1.0f, shade, line.label);
        text(OPTIONS_VALUE_X, y, 1.0f, 1.0f, shade, optionsValueText(line, touch).c_str());
    }
    if (touch) closeBox();

    keyColumn(36.0f, 15 * GLYPH_W, "TECLADO", KEYBOARD_KEYS, sizeof KEYBOARD_KEYS / sizeof KEYBOARD_KEYS[0]);
    keyColumn(456.0f, 17 * GLYPH_W, "MANDO", PAD_BUTTONS, sizeof PAD_BUTTONS / sizeof PAD_BUTTONS[0]);
    text(36.0f, 20.0f, 1.0f, 0.85f, 0.2f, footer(input));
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
