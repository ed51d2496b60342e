# Fails when the program asks for a library at launch that it is meant to load later (SDL when
# a window is asked for, SDL_mixer when the sound device opens), when a headless run loads SDL
# at all, when a window no longer opens, or when a broken SDL is not a clear error. Run as:
#   cmake -DBINARY=<program> -DLATER=<regex of library names> [-DWORK=<folder>
#         -DBROKEN_SDL=<folder holding a libSDL2 without SDL's functions>] -P check_launch_libraries.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT BINARY OR NOT LATER)
  message(FATAL_ERROR "usage: cmake -DBINARY=<program> -DLATER=<regex> [-DWORK=<folder> -DBROKEN_SDL=<folder>] -P check_launch_libraries.cmake")
endif()
find_program(READELF readelf REQUIRED)
execute_process(COMMAND ${READELF} -d "${BINARY}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf could not read ${BINARY}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" needed "${dynamic}")
if(NOT needed)
  message(FATAL_ERROR "${BINARY} lists no libraries: not a dynamic program?")
endif()
foreach(entry IN LISTS needed)
  if(entry MATCHES "${LATER}")
    message(FATAL_ERROR "${BINARY} loads at launch what it should load later: ${entry}")
  endif()
endforeach()
if(NOT WORK)
  return()
endif()

# What the runs load, as the dynamic loader reports it (LD_DEBUG=libs, on standard error).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/one.txt" "frames 1\n")
function(run name out_code out_log)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "ENV;ARGS")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=libs SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ${arg_ENV}
                  "${BINARY}" ${arg_ARGS} --script "${WORK}/one.txt" --data-dir "${WORK}/${name}-data"
                  --cache-dir "${WORK}/${name}-cache" --no-analytics
                  RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE log)
  set(${out_code} "${code}" PARENT_SCOPE)
  set(${out_log} "${log}" PARENT_SCOPE)
endfunction()

run(headless code log ARGS --headless)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "a headless run of one frame failed (${code}):\n${log}")
endif()
string(REGEX MATCHALL "[^\n]*calling init: [^\n]*SDL2[^\n]*" loaded "${log}")
if(loaded)
  message(FATAL_ERROR "a headless run loaded SDL:\n${loaded}")
endif()

run(window code log)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "a windowed run of one frame failed (${code}):\n${log}")
endif()
if(NOT log MATCHES "calling init: [^\n]*libSDL2-2")
  message(FATAL_ERROR "a windowed run did not load SDL, so this check sees nothing:\n${log}")
endif()

if(BROKEN_SDL)
  run(broken code log ENV "LD_LIBRARY_PATH=${BROKEN_SDL}")
  if(NOT code EQUAL 1 OR NOT log MATCHES "velmora: cannot open a window: the SDL loaded has no SDL_")
    message(FATAL_ERROR "a broken SDL gave ${code}, not a clear error and exit 1:\n${log}")
  endif()
endif()
