// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/keys_hint.h"

#include "platform/clock.h"
#include "platform/platform_facts.h"
#include "render/intro_clock.h"
#include "render/keys_hint_draw.h"
#include "shell/comforts.h"
#include "shell/options.h"
#include "shell/options_screen.h"
#include "shell/settings.h"

namespace {

struct HintClock {
    bool started = false;
    uint32_t shownMs = 0;   // the play the hint has been shown over
    uint32_t lastTick = 0;  // the tick count at the last frame that looked
};
HintClock hint;

}  // namespace

void drawKeysHintEarlyInPlay() {
    if (PLATFORM_FACTS.keysListedBeforePlay || g_options.optionsSeen || g_options.noConfig ||
        !introOverOnScreen())
        return;
    const uint32_t now = tickCount();
    if (!hint.started) {
        hint.started = true;
    } else if (hint.shownMs < KEYS_HINT_MS && !g_comforts.paused && !optionsScreenHolds()) {
        const uint32_t frame = now - hint.lastTick;
        hint.shownMs += frame < KEYS_HINT_MS ? frame : KEYS_HINT_MS;
    }
    hint.lastTick = now;
    // Not over the paused frame, which stays as it always was, nor under the options screen.
    if (hint.shownMs < KEYS_HINT_MS && !g_comforts.paused && !g_optionsScreen.open) drawKeysHint();
}

// The browser keeps no line it would never read.
void optionsScreenSeen() {
    if (PLATFORM_FACTS.keysListedBeforePlay || g_options.optionsSeen) return;
    g_options.optionsSeen = true;
    settingChanged("options-seen", "on");
}

void resetKeysHint() { hint = HintClock{}; }
