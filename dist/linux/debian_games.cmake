# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack between staging the install (a folder for each component) and packing the
# .debs, to lay them out as Debian lays out games: the game in /usr/games, its data in
# /usr/share/games/trovenza, where the game finds it from ../share/games/trovenza, and each
# package's notes in its own /usr/share/doc folder. The simulator, a tool, stays in /usr/bin.
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
foreach(component game data sim)
  if(NOT IS_DIRECTORY "${staged}/${component}${CPACK_PACKAGING_INSTALL_PREFIX}")
    message(FATAL_ERROR "nothing staged for the component ${component} in ${staged}")
  endif()
endforeach()

set(usr "${staged}/game${CPACK_PACKAGING_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/bin/trovenza" "${usr}/games/trovenza")
file(GLOB left "${usr}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${usr}/bin")
endif()

set(usr "${staged}/data${CPACK_PACKAGING_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${usr}/share/games")
file(RENAME "${usr}/share/trovenza" "${usr}/share/games/trovenza")
file(RENAME "${usr}/share/doc/trovenza" "${usr}/share/doc/trovenza-data")

set(usr "${staged}/sim${CPACK_PACKAGING_INSTALL_PREFIX}")
file(RENAME "${usr}/share/doc/trovenza" "${usr}/share/doc/trovenza-sim")

# The folders CPack made for the staging carry the packer's umask; every folder is 0755.
foreach(component game data sim)
  file(GLOB_RECURSE folders LIST_DIRECTORIES true "${staged}/${component}/*")
  foreach(folder "${staged}/${component}" ${folders})
    if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
      file(CHMOD "${folder}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
           GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
  endforeach()
endforeach()
