// SPDX-License-Identifier: GPL-3.0-or-later
// The WebGL calls the browser's GL layer makes, under the names emscripten gives them beside
// the plain ones (which the layer itself defines, as the game's OpenGL 1.1), and the few
// constants of OpenGL ES 2 that OpenGL 1.1 lacks.
#pragma once

#include <GL/gl.h>

// Gives the layer a way to WebGL that does not pass through its own plain-named functions, so a
// plain call it defines can hand work on without calling itself. Shaders are compiled, attached
// and linked into a program; buffers then supply the vertices and indices that a draw call reads.
// C linkage makes these names match emscripten's symbols.
constexpr GLenum GL_ARRAY_BUFFER_WEBGL = 0x8892;
constexpr GLenum GL_ELEMENT_ARRAY_BUFFER_WEBGL = 0x8893;
constexpr GLenum GL_STATIC_DRAW_WEBGL = 0x88E4;
constexpr GLenum GL_DYNAMIC_DRAW_WEBGL = 0x88E8;
constexpr GLenum GL_FRAGMENT_SHADER_WEBGL = 0x8B30;
constexpr GLenum GL_VERTEX_SHADER_WEBGL = 0x8B31;
// WebGL 1 samples a texture whose sides are not powers of two as black unless both wraps are this
// and the minifying filter uses no mipmaps.
constexpr GLint GL_CLAMP_TO_EDGE_WEBGL = 0x812F;

extern "C" {
void emscripten_glEnable(GLenum capability);
void emscripten_glDisable(GLenum capability);
void emscripten_glBlendFunc(GLenum source, GLenum destination);
void emscripten_glBindTexture(GLenum target, GLuint texture);
void emscripten_glGenTextures(GLsizei count, GLuint* textures);
void emscripten_glDeleteTextures(GLsizei count, const GLuint* textures);
void emscripten_glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                             GLint border, GLenum format, GLenum type, const void* pixels);
void emscripten_glTexParameteri(GLenum target, GLenum name, GLint value);
// With an unpack alignment of 4, a 5-byte row is taken to fill 8 bytes; tightly packed rows need
// 1.
void emscripten_glPixelStorei(GLenum name, GLint value);
void emscripten_glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void emscripten_glClear(GLbitfield mask);
void emscripten_glGetIntegerv(GLenum name, GLint* values);
void emscripten_glGetFloatv(GLenum name, GLfloat* values);

GLuint emscripten_glCreateShader(GLenum kind);
void emscripten_glShaderSource(GLuint shader, GLsizei count, const char* const* sources, const GLint* lengths);
void emscripten_glCompileShader(GLuint shader);
GLuint emscripten_glCreateProgram();
void emscripten_glAttachShader(GLuint program, GLuint shader);
// Takes effect only at the next link, so it must come before emscripten_glLinkProgram.
void emscripten_glBindAttribLocation(GLuint program, GLuint index, const char* name);
void emscripten_glLinkProgram(GLuint program);
void emscripten_glUseProgram(GLuint program);
// Gives -1 for a name that is not an active uniform; setting location -1 is silently ignored.
GLint emscripten_glGetUniformLocation(GLuint program, const char* name);
void emscripten_glUniform1f(GLint location, GLfloat value);
void emscripten_glUniform1i(GLint location, GLint value);
void emscripten_glGenBuffers(GLsizei count, GLuint* buffers);
void emscripten_glBindBuffer(GLenum target, GLuint buffer);
void emscripten_glBufferData(GLenum target, long size, const void* data, GLenum usage);
// Rewrites part of the existing storage and cannot enlarge it: emscripten_glBufferData must have
// allocated at least offset + size bytes.
void emscripten_glBufferSubData(GLenum target, long offset, long size, const void* data);
void emscripten_glEnableVertexAttribArray(GLuint index);
// The offset is a byte position in the bound array buffer, cast to a pointer.
void emscripten_glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                      const void* offset);
void emscripten_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* offset);
}
