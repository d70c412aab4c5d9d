// The sprite pictures and masks as OpenGL textures.
#pragma once

void loadTextures();
