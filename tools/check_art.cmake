# Runs a picture script (tools/art/make_art.py, tools/make_answer_pictures.py) into WORK and fails
# unless every picture it writes is, byte for byte, the one shipped in SHIPPED: the scripts are the
# source of the shipped art, and a hand edit of an SVG (or a script change not run) would be lost
# or never shipped.
# cmake -DPYTHON=<python3> -DSCRIPT=<script> [-DARGS=<a;b>] -DSHIPPED=<folder> -DWORK=<folder> -P check_art.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/compare_made.cmake)
if(NOT PYTHON)
  message(FATAL_ERROR "python3 was not found when the build was configured; tools/setup.sh installs it")
endif()
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${PYTHON}" "${SCRIPT}" ${ARGS} --out "${WORK}" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed (${rc}):\n${err}")
endif()
file(GLOB_RECURSE written RELATIVE "${WORK}" "${WORK}/*.svg")
list(LENGTH written n)
if(n EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} wrote no picture into ${WORK}")
endif()
velmora_compare_made(differ WORK "${WORK}" SHIPPED "${SHIPPED}" FILES ${written})
if(differ)
  list(JOIN differ "\n  " lines)
  message(FATAL_ERROR "${SCRIPT} draws these differently from ${SHIPPED} (change the script or its "
                      "sources, then run it):\n  ${lines}")
endif()
message(STATUS "${n} pictures as ${SCRIPT} draws them")
