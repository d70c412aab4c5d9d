// SPDX-License-Identifier: GPL-3.0-or-later
/* Preloaded into the game in the sanitized end-to-end runs: dlclose does nothing, so the GL
   driver that the X display loads stays mapped until the leak check at exit, and its
   allocations are named by module in the leak reports (and suppressed by name in
   .ci/lsan.supp) instead of showing as anonymous stacks that no suppression can match. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
