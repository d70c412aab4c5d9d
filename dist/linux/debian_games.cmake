# Run by CPack between staging the install and packing the .deb: Debian keeps games in
# /usr/games, not /usr/bin. The game still finds its data from there, in ../share/trovenza.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${usr}/bin")
  message(FATAL_ERROR "nothing staged in ${usr}/bin")
endif()
file(RENAME "${usr}/bin" "${usr}/games")
