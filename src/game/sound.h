#pragma once

// Starts a WAV file asynchronously; the newest sound replaces the one playing. The build
// links the platform's real sound, or a recorder for the simulator and the tests.
void playSound(const char* path);
