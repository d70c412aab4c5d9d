// SPDX-License-Identifier: GPL-3.0-or-later
// Where the options screen puts its rows, in the frame's units, once for its picture
// (options_screen_draw.cpp) and for the shell, which finds by it what a finger tapped. No
// OpenGL here: the shell's tests, which record the picture instead of drawing it, use it too.
#pragma once

#include <initializer_list>
#include <string>

struct OptionsScreenLine {
    const char* label;
    std::string value;
    bool selected;
};

// A glyph is 12 units wide; a line of the page holds 66 of them.
constexpr float OPTIONS_GLYPH_W = 12.0f;
// Each row's text stands on its line, the first at 510 and each next one a step lower; the mark
// of the selected one, its label and its value from these x on.
constexpr float OPTIONS_FIRST_ROW_Y = 510.0f;
constexpr float OPTIONS_ROW_STEP = 28.0f;
constexpr float OPTIONS_MARK_X = 36.0f;
constexpr float OPTIONS_LABEL_X = 60.0f;
constexpr float OPTIONS_VALUE_X = 336.0f;
// A row's band, for a finger: from under its letters' tails to the next row's.
constexpr float OPTIONS_ROW_BELOW = 9.0f;

// On a touch screen, a box in the top right corner closes the screen, as F1 does.
constexpr float OPTIONS_CLOSE_LEFT = 744.0f;
constexpr float OPTIONS_CLOSE_BOTTOM = 540.0f;
constexpr float OPTIONS_CLOSE_SIZE = 44.0f;
// And a box either side of the title turns the pages, the settings', the keys', the pad's and
// the one that puts them back, as Up and Down do past a page's end; of the close box's size.
constexpr float OPTIONS_PAGE_BACK_LEFT = 280.0f;
constexpr float OPTIONS_PAGE_ON_LEFT = 476.0f;
// A box's reach for a finger: this far past its frame, the close box's to the frame's edge.
constexpr float OPTIONS_BOX_REACH = 10.0f;

// Large rows, for a finger on a phone held upright, where the frame is some 400 CSS px wide
// and a row 28 units tall is 14 px: 80 units (41 px there), six a page under boxes of 80
// along the top, the keys' lists left out. The keyboard's and the pad's screen stays as it is.
constexpr float OPTIONS_LARGE_FIRST_ROW_Y = 449.0f;
constexpr float OPTIONS_LARGE_ROW_STEP = 80.0f;
constexpr int OPTIONS_LARGE_ROWS = 6;
constexpr float OPTIONS_LARGE_BOX = 80.0f;

// A box of the touch screen: its bottom left corner and its side, and how far a finger reaches
// past it to the left, right and below (the close box's up to the frame's right edge).
struct OptionsBox {
    float left, bottom, size, reach;
};

// The glyphs a text takes: its characters, not the bytes of their UTF-8.
inline float glyphsWide(const std::string& text) {
    int glyphs = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++glyphs;
    return static_cast<float>(glyphs) * OPTIONS_GLYPH_W;
}

// Eight rows at OPTIONS_ROW_STEP fill the room above the keys; more share it.
inline float optionsRowStep(int count, bool large = false) {
    if (large) return OPTIONS_LARGE_ROW_STEP;
    return count > 8 ? 224.0f / static_cast<float>(count) : OPTIONS_ROW_STEP;
}
inline float optionsRowY(int row, int count, bool large = false) {
    const float first = large ? OPTIONS_LARGE_FIRST_ROW_Y : OPTIONS_FIRST_ROW_Y;
    return first - optionsRowStep(count, large) * static_cast<float>(row);
}

// The value as the row shows it: between < and > when selected, and on every row of a touch
// screen, where a finger changes it by them. The large rows space the < and > out, so that
// each is a finger's width (84 units, 43 CSS px held upright).
constexpr int OPTIONS_LARGE_VALUE_GAP = 6;
inline int optionsValueGap(bool large) { return large ? OPTIONS_LARGE_VALUE_GAP : 1; }
inline std::string optionsValueText(const OptionsScreenLine& line, bool touch, bool large = false) {
    const std::string gap(static_cast<size_t>(optionsValueGap(large)), ' ');
    return line.selected || touch ? "<" + gap + line.value + gap + ">" : "  " + line.value;
}

enum class OptionsScreenPart {
    Nothing,
    Label,  // the row's label, or left of it: selects the row
    Less,   // the < before the value: as Left
    Value,  // the value itself: as Enter
    More,   // the > after it, and on to the right edge: as Right
    Close,  // the close box
    PageBack,  // the box left of the title: the page before
    PageOn,    // the box right of it: the next page
};

struct OptionsScreenSpot {
    OptionsScreenPart part = OptionsScreenPart::Nothing;
    int row = -1;
};

inline OptionsBox optionsBox(OptionsScreenPart part, bool large) {
    const float S = large ? OPTIONS_LARGE_BOX : OPTIONS_CLOSE_SIZE;
    const float bottom = large ? 600.0f - OPTIONS_LARGE_BOX : OPTIONS_CLOSE_BOTTOM;
    const float reach = large ? 0.0f : OPTIONS_BOX_REACH;  // large, a box meets the first row
    switch (part) {
    case OptionsScreenPart::PageBack: return {large ? 232.0f : OPTIONS_PAGE_BACK_LEFT, bottom, S, reach};
    case OptionsScreenPart::PageOn: return {large ? 488.0f : OPTIONS_PAGE_ON_LEFT, bottom, S, reach};
    default: return {large ? 800.0f - S : OPTIONS_CLOSE_LEFT, bottom, S, reach};
    }
}

// What a finger at (x, y) is on, on the touch screen's picture of these lines. Each part
// reaches half a glyph past its letters, so that every unit of a row's band is one part.
inline OptionsScreenSpot optionsScreenSpotAt(const OptionsScreenLine* lines, int count, float x, float y,
                                             bool large = false) {
    OptionsScreenSpot spot;
    for (OptionsScreenPart part : {OptionsScreenPart::Close, OptionsScreenPart::PageBack, OptionsScreenPart::PageOn}) {
        const OptionsBox box = optionsBox(part, large);
        const float right = part == OptionsScreenPart::Close ? 800.0f : box.left + box.size + box.reach;
        if (x >= box.left - box.reach && x <= right && y >= box.bottom - box.reach && y <= 600.0f) {
            spot.part = part;
            return spot;
        }
    }
    if (!(x >= 0.0f && x <= 800.0f)) return spot;  // a NaN too
    for (int row = 0; row < count; ++row) {
        const float bottom = optionsRowY(row, count, large) - OPTIONS_ROW_BELOW;
        if (!(y >= bottom && y < bottom + optionsRowStep(count, large))) continue;
        spot.row = row;
        const float reach = (static_cast<float>(optionsValueGap(large)) + 0.5f) * OPTIONS_GLYPH_W;
        const float lessEnd = OPTIONS_VALUE_X + reach;
        const float moreStart = OPTIONS_VALUE_X + glyphsWide(optionsValueText(lines[row], true, large)) - reach;
        if (x < OPTIONS_VALUE_X - 0.5f * OPTIONS_GLYPH_W) {
            spot.part = OptionsScreenPart::Label;
        } else if (x < lessEnd) {
            spot.part = OptionsScreenPart::Less;
        } else if (x < moreStart) {
            spot.part = OptionsScreenPart::Value;
        } else {
            spot.part = OptionsScreenPart::More;
        }
        return spot;
    }
    return spot;
}
