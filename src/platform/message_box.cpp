// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/message_box.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Puts a box's Spanish text into English when asked, writes it to stderr and then hands it to the
// platform's dialog. The flag below is set by speakBoxesInEnglish and read by boxText, which looks
// the Spanish wording up in the two tables. The longer showMessageBox passes its text through
// boxText, so callers give the Spanish wording whatever the language.
bool english = false;

// es is the lookup key, compared byte for byte: a caller's wording that differs even in an accent
// or a full stop stays in Spanish.
struct BoxWords {
    const char* es;
    const char* en;
};

// The window's, the entry's, the keyboard's and the pictures' boxes.
constexpr BoxWords BOX_WORDS[] = {
    {"Fallo al registrar la ventana.", "The window could not be registered."},
    {"Fallo al crear la ventana.", "The window could not be created."},
    {"No se puede crear un Device Context.", "No device context can be created."},
    {"No se puede encontrar un formato de pixel adecuado.", "No suitable pixel format can be found."},
    {"No se puede poner el formato de pixel.", "The pixel format cannot be set."},
    {"No se puede crear un rendering context.", "No rendering context can be created."},
    {"No se puede activar el rendering context.", "The rendering context cannot be made current."},
    {"Fallo al enumerar los display settings", "The display settings could not be read"},
    {"Modo de visualización no compatible", "Display mode not supported"},
    {"Fallo al intentar liberar el device context y el rendering context.",
     "The device context and the rendering context could not be released."},
    {"Fallo al intentar liberar el rendering context.", "The rendering context could not be released."},
    {"Fallo al intentar liberar el device context.", "The device context could not be released."},
    {"Fallo al cerrar la ventana.", "The window could not be closed."},
    {"Fallo al intentar desregistrar la clase.", "The window class could not be unregistered."},
    {"No se ha creado la ventana como debiera", "The window was not created as it should have been"},
    {"¡No se pudo inicializar DInput!", "DirectInput could not be started!"},
    {"¡No se pudo crear el objeto teclado!", "The keyboard object could not be created!"},
    {"¡No se pudo especificar el formato de datos del teclado!", "The keyboard's data format could not be set!"},
};

// A beginning followed by a file's name.
constexpr BoxWords BOX_BEGINNINGS[] = {
    {"Error al abrir el archivo ", "Could not open the file "},
};

}  // namespace

void speakBoxesInEnglish(bool on) { english = on; }

// The result may be text itself, a table's string or buffer, so it holds only as long as text and
// buffer do.
const char* boxText(const char* text, char* buffer, unsigned long size) {
    if (!english || text == nullptr) return text;
    for (const BoxWords& words : BOX_WORDS)
        if (std::strcmp(text, words.es) == 0) return words.en;
    // "Error al abrir el archivo a.bmp" matches on its first 26 bytes and becomes "Could not open
    // the file a.bmp"; with a size of 0 it stays Spanish.
    for (const BoxWords& words : BOX_BEGINNINGS) {
        const size_t length = std::strlen(words.es);
        if (std::strncmp(text, words.es, length) != 0 || size == 0) continue;
        std::snprintf(buffer, size, "%s%s", words.en, text + length);  // cut, not overrun
        return buffer;
    }
    return text;
}

void showMessageBox(void* owner, const char* text, const char* caption, unsigned style) {
    showMessageBox(owner, text, caption, style, nullptr);
}

void showMessageBox(void* owner, const char* text, const char* caption, unsigned style, const char* detail) {
    // This buffer hides the flag of the same name; it must outlive the showDialog call, as text
    // may point into it.
    char english[512];
    text = boxText(text, english, sizeof english);
    // Null passes through boxText unchanged, and neither %s nor the dialog should be handed it.
    if (text == nullptr) text = "";
    if (caption == nullptr) caption = "";
    if (detail != nullptr)
        std::fprintf(stderr, "%s: %s (%s)\n", caption, text, detail);
    else
        std::fprintf(stderr, "%s: %s\n", caption, text);
    // Flushed before the dialog, which may wait for the user.
    std::fflush(stderr);

    const char* noDialogs = std::getenv("TROVENZA_NO_DIALOGS");
    if (noDialogs != nullptr && std::strcmp(noDialogs, "1") == 0) return;
    showDialog(owner, text, caption, style);
}
