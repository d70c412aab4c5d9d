# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build, and its test under Wine.
#
# Cross-built (cmake/mingw-w64.cmake sets TROVENZA_PLATFORM to win32): the Windows platform
# layer and trovenza.exe, statically linked so that it imports only system DLLs.
# Native, with the tests: the same cross build as a sub-build in windows/, and the test that
# runs its trovenza.exe under Wine on the data laid out here.
set(TROVENZA_WIN32_DIR ${CMAKE_CURRENT_LIST_DIR})

# The Windows pads' translation into keys, which needs none of the system's headers: tested
# in the native build.
if(TROVENZA_TESTS)
  add_executable(xinput_keys_tests tests/platform/test_xinput_keys.cpp ${TROVENZA_WIN32_DIR}/xinput_keys.cpp)
  target_include_directories(xinput_keys_tests PRIVATE src)
  target_link_libraries(xinput_keys_tests PRIVATE trovenza_input GTest::gtest GTest::gtest_main)
  gtest_discover_tests(xinput_keys_tests DISCOVERY_TIMEOUT 60)
endif()

if(TROVENZA_PLATFORM STREQUAL "win32" AND WIN32)
  # Carries the program-wide objects and the shared half of the window (its projection);
  # linked after the game library and the shell, which call into it.
  add_library(trovenza_win32_platform STATIC
    src/shell/globals.cpp
    src/platform/gl_window.cpp
    ${TROVENZA_WIN32_DIR}/clock_win32.cpp
    ${TROVENZA_WIN32_DIR}/events_win32.cpp
    ${TROVENZA_WIN32_DIR}/folder_win32.cpp
    ${TROVENZA_WIN32_DIR}/gl_window_win32.cpp
    ${TROVENZA_WIN32_DIR}/platform_facts_win32.cpp
    ${TROVENZA_WIN32_DIR}/input_win32.cpp
    ${TROVENZA_WIN32_DIR}/gamepad_win32.cpp
    ${TROVENZA_WIN32_DIR}/xinput_keys.cpp
    ${TROVENZA_WIN32_DIR}/utf16_win32.cpp
    ${TROVENZA_WIN32_DIR}/sound_win32.cpp
    ${TROVENZA_WIN32_DIR}/settings_store_win32.cpp
    ${TROVENZA_WIN32_DIR}/user_folders_win32.cpp
    src/platform/window_pixels.cpp
    ${TROVENZA_WIN32_DIR}/worker_thread_win32.cpp
    src/platform/message_box.cpp
    ${TROVENZA_WIN32_DIR}/message_box_win32.cpp
  )
  target_link_libraries(trovenza_win32_platform PUBLIC
    trovenza_game trovenza_frame_scaler OpenGL::GL gdi32 user32 shell32 ole32 uuid dinput8 dxguid winmm)

  # The picture's seam, the glyph lists, and the BMP reader every platform shares.
  if(TARGET trovenza_render)
    target_sources(trovenza_win32_platform PRIVATE
      ${TROVENZA_WIN32_DIR}/font_win32.cpp)
  endif()

  add_executable(trovenza WIN32 ${TROVENZA_WIN32_DIR}/main_win32.cpp)
  set_target_properties(trovenza PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TROVENZA_DATA_DIR})
  target_link_libraries(trovenza PRIVATE
    trovenza_shell ${TROVENZA_PICTURE_LIBS} trovenza_game trovenza_win32_platform)
  # The C and C++ runtimes go inside the program: nothing to ship beside it.
  target_link_options(trovenza PRIVATE -static)
  add_dependencies(trovenza trovenza_levels)
  # Shipped stripped: its symbols and debug info go to trovenza.exe.debug beside it in the
  # build, which the program names in its .gnu_debuglink (a debugger finds them there).
  # objcopy and strip date the PE files they write: with the build's one time, not the clock.
  set(dated ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${TROVENZA_SOURCE_DATE_EPOCH})
  add_custom_command(TARGET trovenza POST_BUILD
    COMMAND ${dated} ${CMAKE_OBJCOPY} --only-keep-debug trovenza.exe trovenza.exe.debug
    COMMAND ${dated} ${CMAKE_STRIP} --strip-all trovenza.exe
    COMMAND ${dated} ${CMAKE_OBJCOPY} --add-gnu-debuglink=trovenza.exe.debug trovenza.exe
    WORKING_DIRECTORY ${TROVENZA_DATA_DIR}
    VERBATIM)

  # The manifest (per-monitor DPI awareness), and the penguin on the program in Explorer
  # and on its window (the class keeps its system icon). The art generator paints the
  # penguin, so only a build that can run the generator has it.
  set(trovenza_manifest ${TROVENZA_WIN32_DIR}/trovenza.manifest)
  set(trovenza_rc_depends ${trovenza_manifest})
  set(trovenza_icon_line "")
  if(TROVENZA_ART_GENERATOR)
    set(trovenza_ico ${TROVENZA_DATA_DIR}/icons/trovenza.ico)
    set(trovenza_icon_line "1 ICON \"${trovenza_ico}\"")
    list(APPEND trovenza_rc_depends ${trovenza_ico})
  endif()
  configure_file(${TROVENZA_WIN32_DIR}/trovenza.rc.in ${CMAKE_BINARY_DIR}/trovenza.rc @ONLY)
  target_sources(trovenza PRIVATE ${CMAKE_BINARY_DIR}/trovenza.rc)
  set_source_files_properties(${CMAKE_BINARY_DIR}/trovenza.rc PROPERTIES OBJECT_DEPENDS "${trovenza_rc_depends}")

  # The layer's own checks, run under Wine before the game (tests/wine/wine_e2e.py).
  if(TARGET trovenza_render)
    add_executable(trovenza-backend-checks EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tests/wine/backend_checks.cpp)
    # In the game's order: the shell, then the layer under it.
    target_link_libraries(trovenza-backend-checks PRIVATE trovenza_shell trovenza_win32_platform
                          trovenza_files trovenza_game)
    target_link_options(trovenza-backend-checks PRIVATE -static)
  endif()

elseif(TROVENZA_TESTS AND NOT TROVENZA_SANITIZED)
  # The sanitizers do not reach a cross-built program, so the sanitized build skips this.
  find_program(TROVENZA_MINGW_CXX x86_64-w64-mingw32-g++)
  find_program(TROVENZA_WINE64 wine64 PATHS /usr/lib/wine)
  find_package(Python3 COMPONENTS Interpreter)

  if(TROVENZA_MINGW_CXX AND TROVENZA_WINE64 AND Python3_Interpreter_FOUND)
    include(ExternalProject)
    set(trovenza_windows_targets trovenza trovenza-backend-checks)
    if(CMAKE_GENERATOR MATCHES "Makefiles")
      # A recursive make shares the parent's job slots.
      set(trovenza_windows_build $(MAKE) ${trovenza_windows_targets})
    else()
      set(trovenza_windows_build ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${trovenza_windows_targets})
    endif()
    ExternalProject_Add(trovenza_windows
      SOURCE_DIR ${CMAKE_SOURCE_DIR}
      BINARY_DIR ${CMAKE_BINARY_DIR}/windows
      DEPENDS trovenza-art
      CMAKE_ARGS
        -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-w64.cmake
        -DTROVENZA_ART_GENERATOR=$<TARGET_FILE:trovenza-art>
        -DCMAKE_BUILD_TYPE=Release
        -DTROVENZA_TESTS=OFF
        -DTROVENZA_BENCH=OFF
        -DTROVENZA_WERROR=${TROVENZA_WERROR}
      BUILD_COMMAND ${trovenza_windows_build}
      INSTALL_COMMAND ""
      BUILD_ALWAYS ON
      USES_TERMINAL_BUILD ON)

    add_test(NAME wine_e2e
      COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/wine/wine_e2e.py
              --wine64 ${TROVENZA_WINE64}
              --checks ${CMAKE_BINARY_DIR}/windows/trovenza-backend-checks.exe
              ${CMAKE_BINARY_DIR}/windows/trovenza.exe ${TROVENZA_DATA_DIR} ${CMAKE_BINARY_DIR}/wine)
    # Like the other screen tests, it runs alone: its timings are real ones.
    set_tests_properties(wine_e2e PROPERTIES TIMEOUT 180 RESOURCE_LOCK xvfb)

    # The program as shipped: stripped, with its debug info beside it.
    find_program(TROVENZA_MINGW_OBJCOPY x86_64-w64-mingw32-objcopy)
    if(TROVENZA_MINGW_OBJCOPY)
      add_test(NAME windows_stripped
        COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/wine/windows_stripped.py
                --objcopy ${TROVENZA_MINGW_OBJCOPY} ${CMAKE_BINARY_DIR}/windows/trovenza.exe)
    endif()

    # --fullscreen and --window on a 1920 x 1080 screen, resized, Alt+Enter and F11.
    add_test(NAME wine_display
      COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/wine/wine_display.py --wine64 ${TROVENZA_WINE64}
              ${CMAKE_BINARY_DIR}/windows/trovenza.exe ${TROVENZA_DATA_DIR} ${CMAKE_BINARY_DIR}/wine-display)
    set_tests_properties(wine_display PROPERTIES TIMEOUT 180 RESOURCE_LOCK xvfb)
    # Folders named in Cyrillic, Japanese and with a euro sign; the worlds of recordings
    # replayed there against the Linux build's; no data at all.
    if(TARGET trovenza)
      add_test(NAME wine_paths
        COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/wine/wine_paths.py --wine64 ${TROVENZA_WINE64}
                --linux-game $<TARGET_FILE:trovenza>
                ${CMAKE_BINARY_DIR}/windows/trovenza.exe ${TROVENZA_DATA_DIR} ${CMAKE_BINARY_DIR}/wine-paths)
      set_tests_properties(wine_paths PROPERTIES TIMEOUT 240 RESOURCE_LOCK xvfb)
    endif()
    # Fire given to Left Ctrl on the options screen with real keys, kept, played after a
    # restart and replayed by the simulator with the default keys.
    if(TARGET trovenza-sim)
      add_test(NAME wine_remap
        COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/wine/wine_remap.py --wine64 ${TROVENZA_WINE64}
                --sim $<TARGET_FILE:trovenza-sim>
                ${CMAKE_BINARY_DIR}/windows/trovenza.exe ${TROVENZA_DATA_DIR} ${CMAKE_BINARY_DIR}/wine-remap)
      # About 40 s alone; three starts of Wine and their waits on two loaded cores.
      set_tests_properties(wine_remap PROPERTIES TIMEOUT 300 RESOURCE_LOCK xvfb)
    endif()
    # The language where no locale variable is set: Wine's interface language's.
    add_test(NAME wine_language
      COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/wine/wine_language.py --wine64 ${TROVENZA_WINE64}
              ${CMAKE_BINARY_DIR}/windows/trovenza.exe ${CMAKE_BINARY_DIR}/wine-language)
    set_tests_properties(wine_language PROPERTIES TIMEOUT 180)
    # The installer: silent install, its shortcut and entry, silent uninstall.
    find_program(TROVENZA_MAKENSIS makensis)
    if(TROVENZA_MAKENSIS)
      add_test(NAME wine_install
        COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/wine/wine_install.py --wine64 ${TROVENZA_WINE64}
                ${CMAKE_BINARY_DIR}/windows/trovenza.exe ${TROVENZA_DATA_DIR}
                ${CMAKE_BINARY_DIR}/windows/icons/trovenza.ico ${PROJECT_VERSION} ${CMAKE_BINARY_DIR}/wine-install)
      set_tests_properties(wine_install PROPERTIES TIMEOUT 600 RESOURCE_LOCK xvfb)
    else()
      add_test(NAME wine_install
        COMMAND ${CMAKE_COMMAND} -E echo "Skipped: the installer's test needs makensis (nsis)")
      set_tests_properties(wine_install PROPERTIES SKIP_REGULAR_EXPRESSION "Skipped:")
    endif()
  else()
    set(missing)
    if(NOT TROVENZA_MINGW_CXX)
      list(APPEND missing "x86_64-w64-mingw32-g++ (g++-mingw-w64-x86-64)")
    endif()
    if(NOT TROVENZA_WINE64)
      list(APPEND missing "wine64 (wine64)")
    endif()
    if(NOT Python3_Interpreter_FOUND)
      list(APPEND missing "python3")
    endif()
    string(JOIN ", " missing ${missing})
    message(STATUS "The Windows build's test under Wine is skipped: missing ${missing}")
    foreach(name wine_e2e wine_display wine_paths wine_remap wine_language wine_install)
      add_test(NAME ${name}
        COMMAND ${CMAKE_COMMAND} -E echo "Skipped: the Windows build's test under Wine needs ${missing}")
      set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "Skipped:")
    endforeach()
  endif()
endif()
