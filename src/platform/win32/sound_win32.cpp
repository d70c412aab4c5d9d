// Sound through the system's own player: asynchronous, and a new sound cuts off the one
// still playing. A missing file or no audio device is simply silent.
#include <windows.h>
#include <mmsystem.h>

#include "game/sound.h"

void playSound(const char* path) {
    noteSound(path);
    PlaySoundA(path, nullptr, SND_ASYNC);
}
