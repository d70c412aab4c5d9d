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
#include "shell/shown_in_play.h"

namespace {

ShownInPlay hint;

}  // namespace

void drawKeysHintEarlyInPlay() {
    if (PLATFORM_FACTS.keysListedBeforePlay || g_options.optionsSeen || g_options.noConfig ||
        !introOverOnScreen())
        return;
    hint.look(tickCount(), KEYS_HINT_MS, g_comforts.paused || optionsScreenHolds());
    // Not over the paused frame, which stays as it always was, nor under the options screen.
    if (hint.due(KEYS_HINT_MS) && !g_comforts.paused && !g_optionsScreen.open) drawKeysHint();
}

// The browser keeps no line it would never read.
void optionsScreenSeen() {
    if (PLATFORM_FACTS.keysListedBeforePlay || g_options.optionsSeen) return;
    g_options.optionsSeen = true;
    settingChanged("options-seen", "on");
}

void resetKeysHint() { hint = ShownInPlay{}; }
