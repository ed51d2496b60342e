# Fails when the program asks for a library at launch that it is meant to load later (SDL when
# a window is asked for, SDL_mixer when the sound device opens), when a headless run loads SDL
# at all, when a window no longer opens, or when a broken or missing SDL or fontconfig is not
# a clear error naming the library and the reason. Run as:
#   cmake -DBINARY=<program> -DLATER=<regex of library names> [-DWORK=<folder>
#         -DFAKES=<folder of fake SDLs: broken_sdl/, null_error_sdl/>] -P check_launch_libraries.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT BINARY OR NOT LATER)
  message(FATAL_ERROR "usage: cmake -DBINARY=<program> -DLATER=<regex> [-DWORK=<folder> -DFAKES=<folder>] -P check_launch_libraries.cmake")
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
# Long enough for the start menu's labels, which ask for a font.
file(WRITE "${WORK}/labels.txt" "wait 2\n")
function(run name out_code out_log)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "SCRIPT" "ENV;ARGS")
  if(NOT arg_SCRIPT)
    set(arg_SCRIPT one)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=libs SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ${arg_ENV}
                  "${BINARY}" ${arg_ARGS} --script "${WORK}/${arg_SCRIPT}.txt" --data-dir "${WORK}/${name}-data"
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

if(NOT FAKES)
  return()
endif()
# Libraries put before the system's (LD_LIBRARY_PATH) and what the run must then say on
# standard error, with its exit code: which library, and why it cannot be used. Files that
# are not libraries stand for one missing, whose reason is the name the program looks for
# first, not the development link it tries after.
foreach(name libSDL2-2.0.so.0 libSDL2.so)
  file(WRITE "${WORK}/unloadable-sdl/${name}" "not a library\n")
endforeach()
file(MAKE_DIRECTORY "${WORK}/broken-fontconfig")
foreach(name libfontconfig.so.1 libfontconfig.so)
  file(WRITE "${WORK}/unloadable-fontconfig/${name}" "not a library\n")
  file(COPY_FILE "${FAKES}/broken_sdl/libSDL2-2.0.so.0" "${WORK}/broken-fontconfig/${name}")
endforeach()
function(fake what folder script expected_code expected)
  run(fake code log ENV "LD_LIBRARY_PATH=${folder}" SCRIPT ${script})
  string(FIND "${log}" "${expected}" at)
  if(NOT code STREQUAL "${expected_code}" OR at EQUAL -1)
    message(FATAL_ERROR "${what} gave ${code}, not exit ${expected_code} and \"${expected}\":\n${log}")
  endif()
endfunction()
fake("a library of SDL's name without its functions" "${FAKES}/broken_sdl" one 1
     "velmora: cannot open a window: the SDL loaded has no SDL_AddTimer")
fake("an SDL that does not load" "${WORK}/unloadable-sdl" one 1
     "velmora: cannot open a window: cannot load SDL (${WORK}/unloadable-sdl/libSDL2-2.0.so.0: ")
fake("an SDL whose functions fail without a reason" "${FAKES}/null_error_sdl" one 1 "[error] cannot start SDL: \n")
fake("a fontconfig that does not load" "${WORK}/unloadable-fontconfig" labels 0
    "[error] no font found through fontconfig: cannot load fontconfig (${WORK}/unloadable-fontconfig/libfontconfig.so.1: ")
fake("a library of fontconfig's name without its functions" "${WORK}/broken-fontconfig" labels 0
     "[error] no font found through fontconfig: fontconfig has no FcInitLoadConfigAndFonts; labels are not drawn")
