# The rooms of src/ (docs/architecture.md) as libraries that keep to the plan.
#
# A room's headers are reached only through rooms/NAME/NAME in the build tree,
# a link to src/NAME: its library offers rooms/NAME to whoever links it, and
# links the rooms it uses privately, so that a room sees its own headers and
# those of the rooms it names, not those of the rooms they use in turn, nor of
# any room above. Rooms are declared bottom up, and a room may use only rooms
# declared before it: no arrow runs back up, and there is no circle.

set(PQV120_ROOMS_DIR ${CMAKE_BINARY_DIR}/rooms)

# pqv120_room(NAME [SOURCES files...] [USES rooms...] [LIBRARIES libs...] [LIBRARY target])
# The library (pqv120_NAME unless told) of the sources given, or else of every
# .cpp of src/NAME but its tests and the other platform's variants. LIBRARIES
# are other libraries its headers need (and so its users). A room may have more
# than one library (the settings: the store here, the dialog with the desktop
# program); a room that uses it links them all.
function(pqv120_room name)
  cmake_parse_arguments(PARSE_ARGV 1 room "" "LIBRARY" "SOURCES;USES;LIBRARIES")
  if(NOT room_LIBRARY)
    set(room_LIBRARY pqv120_${name})
  endif()
  if(NOT room_SOURCES)
    pqv120_sources(room_SOURCES ${name})
  endif()
  get_property(declared GLOBAL PROPERTY PQV120_ROOMS)
  foreach(used IN LISTS room_USES)
    if(NOT used IN_LIST declared)
      message(FATAL_ERROR "Room ${name} uses ${used}, which is not a room below it: "
                          "rooms are declared bottom up and use only rooms declared before them")
    endif()
  endforeach()
  if(NOT name IN_LIST declared)
    file(MAKE_DIRECTORY ${PQV120_ROOMS_DIR}/${name})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${name} ${PQV120_ROOMS_DIR}/${name}/${name} SYMBOLIC)
    set_property(GLOBAL APPEND PROPERTY PQV120_ROOMS ${name})
    set_property(GLOBAL PROPERTY PQV120_ROOM_${name}_USES ${room_USES})
  endif()
  set_property(GLOBAL APPEND PROPERTY PQV120_ROOM_${name}_LIBRARIES ${room_LIBRARY})

  add_library(${room_LIBRARY} STATIC ${room_SOURCES})
  target_include_directories(${room_LIBRARY} PUBLIC ${PQV120_ROOMS_DIR}/${name})
  target_link_libraries(${room_LIBRARY} PUBLIC ${room_LIBRARIES})
  foreach(used IN LISTS room_USES)
    get_property(libraries GLOBAL PROPERTY PQV120_ROOM_${used}_LIBRARIES)
    target_link_libraries(${room_LIBRARY} PRIVATE ${libraries})
  endforeach()
  pqv120_room_checked(${room_LIBRARY} ${name})
endfunction()

# Builds target as a part of room: with its libraries and those of the rooms it
# uses, and seeing just their headers. For the room's programs and tests, and
# for the benchmarks and the soak, which see what they measure.
function(pqv120_room_context target room)
  get_property(uses GLOBAL PROPERTY PQV120_ROOM_${room}_USES)
  foreach(part IN ITEMS ${room} ${uses})
    get_property(libraries GLOBAL PROPERTY PQV120_ROOM_${part}_LIBRARIES)
    target_link_libraries(${target} PRIVATE ${libraries})
  endforeach()
  pqv120_room_checked(${target} ${room})
endfunction()

# The tests of each room given, one object library a room, built in the room's
# context, with PQV120_TEST_DEFINITIONS; program links them all.
function(pqv120_room_tests program)
  foreach(room IN LISTS ARGN)
    pqv120_tests(tests ${room})
    if(tests)
      add_library(${program}_${room} OBJECT ${tests})
      pqv120_room_context(${program}_${room} ${room})
      target_link_libraries(${program}_${room} PRIVATE GTest::gtest)
      target_compile_definitions(${program}_${room} PRIVATE ${PQV120_TEST_DEFINITIONS})
      target_link_libraries(${program} PRIVATE ${program}_${room})
    endif()
  endforeach()
endfunction()

function(pqv120_room_checked target room)
  set_property(GLOBAL APPEND PROPERTY PQV120_ROOM_CHECKED "${target}:${room}")
endfunction()

# For every target built in a room: a file, compiled with the target's include
# paths, that fails to build when the target sees a room it does not use or
# misses one it does (the target pqv120_room_checks). And a file of the core
# that includes a header of the table of kinds, which must not build. Both are
# tests.
function(pqv120_room_checks)
  get_property(rooms GLOBAL PROPERTY PQV120_ROOMS)
  get_property(checked GLOBAL PROPERTY PQV120_ROOM_CHECKED)
  set(dir ${CMAKE_BINARY_DIR}/room-checks)
  add_custom_target(pqv120_room_checks)
  foreach(entry IN LISTS checked)
    string(REPLACE ":" ";" entry ${entry})
    list(GET entry 0 target)
    list(GET entry 1 room)
    get_property(uses GLOBAL PROPERTY PQV120_ROOM_${room}_USES)
    set(text "// What ${target}, of the room ${room}, may see. Made by cmake/rooms.cmake.\n")
    foreach(other IN LISTS rooms)
      file(GLOB headers RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/${other}/*.h)
      list(GET headers 0 header)
      if(other STREQUAL room OR other IN_LIST uses)
        string(APPEND text "#if !__has_include(\"${header}\")\n"
          "#error \"${target} (room ${room}) does not see the headers of ${other}, its own or a room it uses\"\n#endif\n")
      else()
        string(APPEND text "#if __has_include(\"${header}\")\n"
          "#error \"${target} (room ${room}) sees the headers of ${other}, which ${room} does not use\"\n#endif\n")
      endif()
    endforeach()
    file(GENERATE OUTPUT ${dir}/${target}.cpp CONTENT "${text}")
    add_library(room_check_${target} OBJECT EXCLUDE_FROM_ALL ${dir}/${target}.cpp)
    target_include_directories(room_check_${target} PRIVATE
      $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    add_dependencies(pqv120_room_checks room_check_${target})
  endforeach()
  add_test(NAME Rooms.EachSeesTheRoomsItUsesAndNoOther
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target pqv120_room_checks)

  file(GENERATE OUTPUT ${dir}/upward_include.cpp CONTENT "#include \"kinds/data_kinds.h\"\n")
  add_library(pqv120_upward_include OBJECT EXCLUDE_FROM_ALL ${dir}/upward_include.cpp)
  target_include_directories(pqv120_upward_include PRIVATE
    $<TARGET_PROPERTY:pqv120_core,INCLUDE_DIRECTORIES>)
  add_test(NAME Rooms.AnIncludeOfARoomAboveDoesNotBuild
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target pqv120_upward_include)
  set_tests_properties(Rooms.AnIncludeOfARoomAboveDoesNotBuild PROPERTIES
    PASS_REGULAR_EXPRESSION "kinds/data_kinds\\.h[^\n]*(No such file|not found)")
endfunction()
