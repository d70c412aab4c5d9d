// Stands in for the picture until the real one is built with the game: no font, no
// textures; the world is shown as flat boxes so that a run can be watched.
#include <GL/gl.h>

#include "game/world.h"
#include "render/intro.h"
#include "render/textures.h"
#include "shell/bitmap_text.h"

void buildFont() {}
void printText(const char*, ...) {}
void loadTextures() {}

// Upright boxes extend right and up from their anchor, turned ones left and down.
static void box(float x, float y, float size, bool turned) {
    const float x0 = turned ? x - size : x;
    const float y0 = turned ? y - size : y;
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x0 + size, y0);
    glVertex2f(x0 + size, y0 + size);
    glVertex2f(x0, y0 + size);
    glEnd();
}

void drawScene() {
    glDisable(GL_TEXTURE_2D);
    glColor3f(0.1f, 0.1f, 0.4f);
    if (player.gameState == Playing) box(player.playerX, player.playerY, 100.0f, false);
    glColor3f(0.1f, 0.5f, 0.1f);
    for (const auto& row : alienGrid) {
        for (const Alien& alien : row) {
            if (alien.state != Dead) box(alien.x, alien.y, 100.0f, true);
        }
    }
    glColor3f(0.6f, 0.1f, 0.1f);
    for (const Shot& shot : player.playerShots) box(shot.x, shot.y, 25.0f, false);
    for (const Shot& shot : enemyShots) box(shot.x, shot.y, 25.0f, true);
    glEnable(GL_TEXTURE_2D);
}
