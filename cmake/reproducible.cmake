# SPDX-License-Identifier: GPL-3.0-or-later
# The same source gives the same bytes, wherever and whenever it is built.
#
# One time for the whole build, SOURCE_DATE_EPOCH: taken from the environment when it is set
# (as Debian's tools set it), otherwise the time of the last commit; a source tarball made by
# `git archive` carries that time in cmake/source-date-epoch (export-subst), and without either
# the date of the 1.0.0 release stands. The manual pages, the metainfo and the changelog take
# their dates from it, CPack and the scripts their files' times.
set(TROVENZA_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(NOT TROVENZA_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  set(TROVENZA_SOURCE_DATE_EPOCH "")
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/source-date-epoch archived LIMIT_COUNT 1)
  if(archived MATCHES "^[0-9]+$")
    set(TROVENZA_SOURCE_DATE_EPOCH ${archived})
  elseif(EXISTS ${CMAKE_SOURCE_DIR}/.git)
    find_package(Git QUIET)
    if(Git_FOUND)
      execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                      OUTPUT_VARIABLE committed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(committed MATCHES "^[0-9]+$")
        set(TROVENZA_SOURCE_DATE_EPOCH ${committed})
      endif()
      # A new commit or checkout configures again, so that the build's time follows it.
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
                      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                      OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(git_dir AND EXISTS "${git_dir}/logs/HEAD")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/logs/HEAD")
      endif()
    endif()
  endif()
  if(NOT TROVENZA_SOURCE_DATE_EPOCH)
    set(TROVENZA_SOURCE_DATE_EPOCH 1797249600)  # 2026-12-14 12:00 UTC, the 1.0.0 release
  endif()
endif()
# string(TIMESTAMP) reads it from the environment; CPack is given it (install.cmake), and the
# scripts read it back from the build (source-date-epoch.txt).
set(ENV{SOURCE_DATE_EPOCH} ${TROVENZA_SOURCE_DATE_EPOCH})
file(WRITE ${CMAKE_BINARY_DIR}/source-date-epoch.txt "${TROVENZA_SOURCE_DATE_EPOCH}\n")
string(TIMESTAMP TROVENZA_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP TROVENZA_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)

# No build path in any output: the compilers write the source and the build folder as "." and
# "build" wherever they name them (debug info, __FILE__ in asserts). GCC takes the last
# matching map first, so the build folder, often inside the source, comes last.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.
                    -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
# A Windows program carries no link time; objcopy and strip, which rewrite it after the link,
# date it with SOURCE_DATE_EPOCH (src/ports/win32/win32.cmake).
if(WIN32 AND NOT EMSCRIPTEN)
  add_link_options(LINKER:--no-insert-timestamp)
endif()

# The program links libGL, the library SDL opens for its window anyway, whether or not the
# build machine also has GLVND's libOpenGL headers (libopengl-dev): with them CMake would link
# libOpenGL instead, and the package would depend on another library.
set(OpenGL_GL_PREFERENCE LEGACY)
