# SPDX-License-Identifier: GPL-3.0-or-later
# Installing the game as a Linux desktop and a distribution expect it, and packing it into
# a .deb:
#   bin/trovenza, bin/trovenza-sim   stripped; their debug info stays in the build, *.debug
#   share/trovenza/               the data (the game finds it from ../share/trovenza)
#   share/applications/, share/icons/hicolor/, share/metainfo/   menu entry, icons, AppStream
#   share/man/man6/, share/man/man1/, share/doc/trovenza/        manual pages, copyright
#
#   cmake --install build --prefix P        (or DESTDIR=D cmake --install build)
#   cd build && cpack  ->  package/trovenza_VERSION_ARCH.deb, package/trovenza-data_VERSION_all.deb
#                          and package/trovenza-sim_VERSION_ARCH.deb
# Each component makes a package: "game" (trovenza), the program and what makes it part of a
# desktop; "data" (trovenza-data), the pictures, masks, sounds and levels, the same on every
# architecture; "sim" (trovenza-sim), the simulator, a tool for testers rather than a game.
# The Windows build only takes the notes for its zip from here.
if(TROVENZA_PLATFORM STREQUAL "win32")
  # The Windows zip (scripts/build-windows.sh) takes its notes and its name from here.
  configure_file(${CMAKE_SOURCE_DIR}/dist/windows/README.txt.in ${CMAKE_BINARY_DIR}/README.txt
                 @ONLY NEWLINE_STYLE WIN32)
  file(WRITE ${CMAKE_BINARY_DIR}/version.txt "${PROJECT_VERSION}\n")
endif()
if(NOT TROVENZA_PLATFORM STREQUAL "sdl")
  return()
endif()
include(GNUInstallDirs)

set(TROVENZA_APP_ID org.trovenza.Trovenza)
# The version is project()'s; the dates (TROVENZA_RELEASE_DATE and its RFC 2822 form) are
# SOURCE_DATE_EPOCH's, set in reproducible.cmake.
# Folders are made 0755 whatever the umask of the one who builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(dist_source ${CMAKE_SOURCE_DIR}/dist/linux)
set(dist_staged ${CMAKE_BINARY_DIR}/dist)
set(data_dest ${CMAKE_INSTALL_DATADIR}/trovenza)
set(doc_dest ${CMAKE_INSTALL_DATAROOTDIR}/doc/trovenza)  # the package's name, as Debian wants

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME game)
trovenza_install_stripped(trovenza ${CMAKE_INSTALL_BINDIR} game)
trovenza_install_stripped(trovenza-sim ${CMAKE_INSTALL_BINDIR} sim)
install(DIRECTORY ${TROVENZA_DATA_DIR}/Zelvorantes ${TROVENZA_DATA_DIR}/Mascaras
                  ${TROVENZA_DATA_DIR}/Niveles DESTINATION ${data_dest} COMPONENT data)
install(FILES ${TROVENZA_DATA_DIR}/trovenza-icon.bmp DESTINATION ${data_dest} COMPONENT data)
# lintian takes the level files, being .txt, for documentation.
install(FILES ${dist_source}/trovenza-data.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME trovenza-data COMPONENT data)

install(FILES ${dist_source}/${TROVENZA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${TROVENZA_ICON_SIZES})
  install(FILES ${TROVENZA_DATA_DIR}/icons/trovenza-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${TROVENZA_APP_ID}.png)
endforeach()
install(FILES ${TROVENZA_DATA_DIR}/icons/trovenza.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${TROVENZA_APP_ID}.svg)

configure_file(${dist_source}/${TROVENZA_APP_ID}.metainfo.xml.in
               ${dist_staged}/${TROVENZA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${dist_staged}/${TROVENZA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and the changelog go in compressed, as Debian ships them; gzip -n leaves out
# the time stamp, so the bytes only change with the text.
find_program(TROVENZA_GZIP gzip)
function(trovenza_install_gzipped template name destination)
  configure_file(${template} ${dist_staged}/${name} @ONLY)
  if(TROVENZA_GZIP)
    execute_process(COMMAND ${TROVENZA_GZIP} -9nc ${dist_staged}/${name}
                    OUTPUT_FILE ${dist_staged}/${name}.gz COMMAND_ERROR_IS_FATAL ANY)
    set(name ${name}.gz)
  endif()
  foreach(component ${ARGN})
    install(FILES ${dist_staged}/${name} DESTINATION ${destination} COMPONENT ${component})
  endforeach()
endfunction()
trovenza_install_gzipped(${dist_source}/trovenza.6.in trovenza.6 ${CMAKE_INSTALL_MANDIR}/man6 game)
# The simulator is a tool, not a game: section 1, in /usr/bin.
trovenza_install_gzipped(${dist_source}/trovenza-sim.1.in trovenza-sim.1 ${CMAKE_INSTALL_MANDIR}/man1 sim)
# Each package carries the copyright and the changelog; the data's and the simulator's go to
# their own folders when they are packed (debian_games.cmake).
trovenza_install_gzipped(${dist_source}/changelog.in changelog ${doc_dest} game data sim)
foreach(component game data sim)
  install(FILES ${dist_source}/copyright DESTINATION ${doc_dest} COMPONENT ${component})
endforeach()

# --- The Debian package ------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trovenza)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Trovenza developers")
set(CPACK_PACKAGE_CONTACT "Trovenza developers <dev@trovenza.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data sim)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME trovenza)
# Each package's description starts with its own synopsis; CPack would put the same
# CPACK_PACKAGE_DESCRIPTION_SUMMARY before all three, so that is left to its default.
set(CPACK_COMPONENT_GAME_DESCRIPTION [[
arcade shooter with a penguin against marching aliens
A small arcade shooter. A penguin at the bottom of the screen leans into
its movement, slides left and right and fires upward at a formation of
eighteen aliens, which marches sideways as one block, steps down at each
side of the screen and drops plasma at random. Ten levels, a short intro,
full screen or a window.]])
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps sees only what the programs link; SDL opens the rest with dlopen. Its
# OpenGL under X11 is libGL.so.1 (GLX), dispatched to a vendor's driver: Mesa's, or one that
# provides libglx-vendor. The sound libraries (ALSA, PulseAudio) are only recommended, as the
# game runs silent without them; so are EGL, for a Wayland session without X, and Mesa's
# drivers, which a vendor's driver replaces. The data is exactly this version's.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS
    "trovenza-data (= ${PROJECT_VERSION}), libgl1, libglx-mesa0 | libglx-vendor")
# The on-screen text asks fontconfig for a monospaced bold face; Liberation Mono answers.
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "fonts-liberation, libgl1-mesa-dri, libasound2, libpulse0, libegl1")
# The data is the same on every architecture and only of use to the game.
set(CPACK_DEBIAN_DATA_PACKAGE_NAME trovenza-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_COMPONENT_DATA_DESCRIPTION [[
data for the arcade shooter trovenza
The pictures, sprite masks, sounds and level files of trovenza, an arcade
shooter with a penguin against a marching formation of aliens, which the
game finds in /usr/share/games/trovenza.]])
# The simulator plays the game's levels: the data's, of the same version.
set(CPACK_DEBIAN_SIM_PACKAGE_NAME trovenza-sim)
set(CPACK_DEBIAN_SIM_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_SIM_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_SIM_PACKAGE_DEPENDS "trovenza-data (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_SIM_DESCRIPTION [[
headless simulator of the arcade shooter trovenza, for testers
trovenza-sim runs the rules of trovenza without a window, one game update
per line of a script or of a recording made by the game, and prints the
world as one JSON object per line, so that a tester can check what the
game does, or replay a recording to the world it ended in.]])
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PRE_BUILD_SCRIPTS ${dist_source}/debian_games.cmake)
# Debian 12's CPack dates the archives' members from SOURCE_DATE_EPOCH when it is set.
set(CPACK_TROVENZA_SOURCE_DATE_EPOCH ${TROVENZA_SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${dist_source}/cpack_time.cmake)
# Nor do the umask of whoever packs and the folders it made show in the packages.
set(CPACK_POST_BUILD_SCRIPTS ${dist_source}/deb_modes.cmake)
include(CPack)

# --- Tests: the licence, the install into a prefix and a DESTDIR, and the packages -----------
if(TROVENZA_TESTS)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  # Every source file names its licence in an SPDX line (tools/add_spdx.py puts them there).
  add_test(NAME spdx_lines
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/add_spdx.py --check ${CMAKE_SOURCE_DIR})
  add_test(NAME spdx_tool
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/checks/test_add_spdx.py)
  set(install_test ${CMAKE_SOURCE_DIR}/tests/install/test_install.py)
  add_test(NAME install_layout
    COMMAND Python3::Interpreter ${install_test} install --build ${CMAKE_BINARY_DIR} --version ${PROJECT_VERSION})
  set_tests_properties(install_layout PROPERTIES TIMEOUT 240)
  if(TARGET trovenza_no_dlclose)
    # Sanitized, the installed game is leak-checked as the other runs of the game are.
    set_tests_properties(install_layout PROPERTIES
      ENVIRONMENT "TROVENZA_E2E_PRELOAD=$<TARGET_FILE:trovenza_no_dlclose>")
  endif()
  # A package is made from the release build; the sanitized one is not for shipping.
  if(NOT TROVENZA_SANITIZED)
    add_test(NAME install_package
      COMMAND Python3::Interpreter ${install_test} package --build ${CMAKE_BINARY_DIR} --version ${PROJECT_VERSION})
    set_tests_properties(install_package PROPERTIES TIMEOUT 480)
    # The package installed with apt on a fresh minimal Debian 12 (made once under the build
    # folder, in fresh-debian/), run, then purged. Skipped without root, debootstrap or mirror.
    add_test(NAME install_fresh_debian
      COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/install/fresh_debian.py
              --build ${CMAKE_BINARY_DIR} --version ${PROJECT_VERSION})
    set_tests_properties(install_fresh_debian PROPERTIES TIMEOUT 1200 SKIP_RETURN_CODE 77)
  endif()
  # No build path in what this build made, and the Windows program dated with the build's time.
  # Added once the whole tree is read, when the Windows and web builds are known.
  function(trovenza_build_paths_test)
    set(built $<TARGET_FILE:trovenza> $<TARGET_FILE:trovenza>.debug $<TARGET_FILE:trovenza-sim>
              $<TARGET_FILE:trovenza-sim>.debug)
    set(pe_check)
    if(TARGET trovenza_windows)
      list(APPEND built ${CMAKE_BINARY_DIR}/windows/trovenza.exe ${CMAKE_BINARY_DIR}/windows/trovenza.exe.debug)
      set(pe_check --pe ${CMAKE_BINARY_DIR}/windows/trovenza.exe ${CMAKE_BINARY_DIR}/windows/source-date-epoch.txt)
    endif()
    if(TROVENZA_WEB_DIR)
      foreach(name trovenza.js trovenza.wasm trovenza.data.gz trovenza-sim.js trovenza-sim.wasm)
        list(APPEND built ${TROVENZA_WEB_DIR}/${name})
      endforeach()
    endif()
    add_test(NAME build_paths
      COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/install/build_paths.py
              --source ${CMAKE_SOURCE_DIR} --build ${CMAKE_BINARY_DIR} ${pe_check} ${built})
    if(TROVENZA_WEB_DIR)
      set_tests_properties(build_paths PROPERTIES FIXTURES_REQUIRED web)
    endif()
  endfunction()
  if(NOT TROVENZA_SANITIZED)
    cmake_language(DEFER CALL trovenza_build_paths_test)
  endif()
  # Two builds of the last commit, a clone and its tarball at other paths, zones, locales and
  # umasks, give the same .debs, Windows files and web folder. Two whole release builds each
  # time: only in a build configured with it, run with `ctest -L release`.
  option(TROVENZA_RELEASE_TESTS "Add the release's tests (ctest -L release): two whole builds compared" OFF)
  if(TROVENZA_RELEASE_TESTS)
    add_test(NAME rebuild_same
      COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/install/rebuild_same.py
              --source ${CMAKE_SOURCE_DIR} --work ${CMAKE_BINARY_DIR}/rebuild-same)
    set_tests_properties(rebuild_same PROPERTIES LABELS release TIMEOUT 7200 RUN_SERIAL TRUE)
  endif()
endif()
