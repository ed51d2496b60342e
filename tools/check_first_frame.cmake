# Runs velmora-first-frame into WORK and fails unless the rasters it makes are, byte for byte
# and no more or fewer, the ones shipped in ASSETS/FirstFrame: a changed picture, layout or
# text must be followed by running the tool, or a first start would miss its stand-ins.
# cmake -DTOOL=<velmora-first-frame> -DASSETS=<folder> -DWORK=<folder> -P check_first_frame.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/compare_made.cmake)
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${TOOL}" --assets "${ASSETS}" --out "${WORK}" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed (${rc}):\n${err}")
endif()
file(GLOB made RELATIVE "${WORK}" "${WORK}/*")
file(GLOB shipped RELATIVE "${ASSETS}/FirstFrame" "${ASSETS}/FirstFrame/*")
velmora_compare_made(differ WORK "${WORK}" SHIPPED "${ASSETS}/FirstFrame" FILES ${made})
foreach(f IN LISTS shipped)
  if(NOT f IN_LIST made)
    list(APPEND differ "${f} (shipped, no longer made)")
  endif()
endforeach()
if(differ)
  list(JOIN differ "\n  " lines)
  message(FATAL_ERROR "the first frame's rasters differ from ${ASSETS}/FirstFrame (run "
                      "build/velmora-first-frame --assets assets --out assets/FirstFrame):\n  ${lines}")
endif()
list(LENGTH made n)
message(STATUS "${n} rasters of the first frame as shipped")
