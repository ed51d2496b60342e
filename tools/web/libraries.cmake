# The libraries of the browser build: emscripten's ports, SDL_image with SVG built by
# tools/web/build.sh (VELMORA_WEB_IMAGE), and the JSON and xxhash headers (VELMORA_WEB_JSON, a
# folder holding only nlohmann/ and xxhash.h, so no other system header is seen).
set(VELMORA_WEB_PORTS -sUSE_SDL=2 -sUSE_SDL_TTF=2 -sUSE_SDL_MIXER=2 "-sSDL2_MIXER_FORMATS=[]")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${VELMORA_WEB_JSON})
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_compile_options(PkgConfig::SDL2 INTERFACE ${VELMORA_WEB_PORTS})
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE ${VELMORA_WEB_IMAGE}/include)
target_link_options(PkgConfig::SDL2 INTERFACE ${VELMORA_WEB_PORTS})
target_link_libraries(PkgConfig::SDL2 INTERFACE ${VELMORA_WEB_IMAGE}/libSDL2_image.a)
set(SDL2_MIXER_INCLUDE_DIRS "")
# The game catches exceptions (a script's bad line, a component's failure): emscripten
# aborts on a throw unless told otherwise.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Clang 14 with this libc++ has only the experimental coroutine library (engine/Coroutine.h)
# and says so at every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
