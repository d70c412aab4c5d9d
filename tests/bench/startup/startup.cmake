# Start-up and memory against their floors, a bare SDL program with the game's window
# (floor.cpp), under an X server of their own: `ctest -L bench`. Both report their figures
# and pass on a loaded machine; only a far slower or larger game fails them.
if(TROVENZA_BENCH AND TARGET trovenza)
  add_executable(trovenza-floor ${CMAKE_CURRENT_LIST_DIR}/floor.cpp)
  target_include_directories(trovenza-floor PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(trovenza-floor PRIVATE SDL2::SDL2 OpenGL::GL)
  set_target_properties(trovenza-floor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TROVENZA_DATA_DIR})
endif()
