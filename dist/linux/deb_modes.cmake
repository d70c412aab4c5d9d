# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack after it packed the .debs (CPACK_POST_BUILD_SCRIPTS). CPack writes each
# package's three members with the modes the umask of whoever packs gave them, and records
# those in the ar headers: set them to 0644, so that any umask gives the same bytes. An ar
# header is 60 bytes of text: name 16, date 12, owner 6, group 6, mode 8, size 10, "`\n".
foreach(package ${CPACK_PACKAGE_FILES})
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${package}" total)
  set(offset 8)  # after "!<arch>\n"
  while(offset LESS total)
    file(READ "${package}" header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 48 10 size)
    string(STRIP "${size}" size)
    if(NOT size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${package}: no ar member header at byte ${offset}")
    endif()
    math(EXPR mode_at "${offset} + 40")
    execute_process(COMMAND sh -c "printf '100644  ' | dd of='${package}' bs=1 seek=${mode_at} conv=notrunc status=none"
                    COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR offset "${offset} + 60 + ${size} + ${size} % 2")  # members start on even bytes
  endwhile()
endforeach()
