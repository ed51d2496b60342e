# Installs the build into a prefix of its own and runs the installed program, which must
# find its assets in the prefix without being told. Run as:
#   cmake -DBUILD=<build folder> -DPREFIX=<empty folder to install into> -P install_test.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT BUILD OR NOT PREFIX)
  message(FATAL_ERROR "usage: cmake -DBUILD=<build folder> -DPREFIX=<folder> -P install_test.cmake")
endif()
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()
foreach(file bin/velmora share/velmora/Layout/Main.layout.json share/applications/velmora.desktop)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

file(WRITE "${PREFIX}/dump.txt" "dump\n")
# Prints the installed program's scene: the top-level nodes' names.
function(dump_names out)
  execute_process(COMMAND "${PREFIX}/bin/velmora" --headless --script - --data-dir "${PREFIX}/data"
                  INPUT_FILE "${PREFIX}/dump.txt" RESULT_VARIABLE code OUTPUT_VARIABLE json ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the installed velmora failed (${code}): ${err}")
  endif()
  string(JSON count LENGTH "${json}" children)
  if(count EQUAL 0)
    message(FATAL_ERROR "the installed velmora found an empty scene: ${json} ${err}")
  endif()
  set(names "")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON name GET "${json}" children ${i} name)
    list(APPEND names "${name}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

dump_names(names)
message(STATUS "installed scene: ${names}")
# The scene it read is the prefix's copy, not the source tree's.
file(WRITE "${PREFIX}/share/velmora/Layout/Main.layout.json" "{\"nodes\": [{\"name\": \"InstalledMarker\"}]}\n")
dump_names(names)
if(NOT names STREQUAL "InstalledMarker")
  message(FATAL_ERROR "the installed velmora did not read the installed assets: ${names}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
