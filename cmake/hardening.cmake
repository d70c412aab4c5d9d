# SPDX-License-Identifier: GPL-3.0-or-later
# An installed program is stripped of its symbols, its debug info and the compiler's
# .comment; the debug info stays beside the build, in TARGET.debug next to the program, which
# the installed copy names in its .gnu_debuglink (gdb -s build/trovenza.debug reads it).
function(trovenza_install_stripped target destination component)
  install(TARGETS ${target} RUNTIME DESTINATION ${destination} COMPONENT ${component})
  if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR NOT CMAKE_OBJCOPY)
    return()
  endif()
  set(program $<TARGET_FILE:${target}>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${program} ${program}.debug
    VERBATIM)
  install(CODE "
    set(installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>\")
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --strip-all --remove-section=.comment
                            --remove-section=.note \"--add-gnu-debuglink=${program}.debug\"
                            \"\${installed}\" COMMAND_ERROR_IS_FATAL ANY)"
    COMPONENT ${component})
endfunction()

# Hardening of the Linux programs, as distributions build theirs: the stack protector, PIE,
# a read-only relocation table bound at start-up, and the checked variants of the C library's
# string and memory functions wherever the compiler optimizes (at -O0 glibc refuses them with
# a warning, and the sanitized builds check those calls themselves). The Windows and browser
# builds have toolchains of their own; the fuzz build is instrumented otherwise.
if(NOT TROVENZA_PLATFORM STREQUAL "sdl" OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR TROVENZA_FUZZ)
  return()
endif()

set(CMAKE_POSITION_INDEPENDENT_CODE ON)  # with policy CMP0083: -fPIE and -pie
add_compile_options(-fstack-protector-strong)
if(NOT TROVENZA_SANITIZED)
  add_compile_options(
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
add_link_options(LINKER:-z,relro,-z,now)
