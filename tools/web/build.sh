#!/usr/bin/env bash
# Builds the game for the browser into build-web/: index.html, velmora.js, velmora.wasm,
# velmora.data (the assets, the music as WAV, the font subset and its license), and around
# them the manifest, icons and service worker, with compressed copies (tools/web/package.py).
# VELMORA_WEB_SOURCES names a folder holding the ports' and SDL_image's release tarballs
# (a machine without internet access); without it emscripten and this script download them.
# The emscripten cache and the built ports live in VELMORA_WEB_CACHE (default
# ~/.cache/velmora-web) and are kept between runs.
set -euo pipefail
cd "$(dirname "$0")/../.."
# SDL_image's release, where no sources are given (tests/web/run.sh asks whether it is reachable).
image_url=https://github.com/libsdl-org/SDL_image/releases/download/release-2.6.3/SDL2_image-2.6.3.tar.gz
[ "${1:-}" = --image-url ] && { echo "$image_url"; exit 0; }
out=${VELMORA_WEB_OUT:-build-web}
cache=${VELMORA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora-web}
jobs=${VELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}
sources=${VELMORA_WEB_SOURCES:-}
[ -n "$sources" ] && sources=$(cd "$sources" && pwd)
mkdir -p "$cache" "$out"
cache=$(cd "$cache" && pwd)

command -v emcc >/dev/null || { echo "build.sh: emscripten (emcc) is not installed" >&2; exit 2; }
em_root=$(em-config EMSCRIPTEN_ROOT)

# A writable copy of emscripten's cache: Debian's is frozen, and its prebuilt system
# libraries are copied, never rebuilt.
if [ ! -f "$cache/emcache/.copied" ]; then
    echo "build.sh: copying emscripten's prebuilt libraries into $cache/emcache" >&2
    rm -rf "$cache/emcache"
    mkdir -p "$cache/emcache"
    cp -a "$em_root/cache/." "$cache/emcache/"
    touch "$cache/emcache/.copied"
fi
sed -e 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' "$em_root/.emscripten" > "$cache/emscripten.config"
printf "\nCACHE = '%s'\n" "$cache/emcache" >> "$cache/emscripten.config"
export EM_CONFIG=$cache/emscripten.config
# Emscripten's JavaScript tools need Debian's node modules (acorn), which a node not from
# Debian does not look for.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

# Ports from the given tarballs: unpacked where the port looks, with the marker that says
# they came from the port's own address.
ports=(sdl2:SDL-release-2.0.20 sdl2_ttf:SDL_ttf-38fcb695276ed794f879d5d9c5ef4e5286a5200d
       freetype:FreeType-version_1 harfbuzz:harfbuzz-3.2.0 zlib:zlib-1.2.11 libpng:libpng-1.6.37
       sdl2_mixer:SDL2_mixer-release-2.0.2)
if [ -n "$sources" ]; then
    for entry in "${ports[@]}"; do
        port=${entry%%:*} folder=${entry#*:}
        dir=$cache/emcache/ports/$port
        url=$(python3 tools/web/port_url.py "$em_root" "$port")
        [ -f "$dir/.emscripten_url" ] && [ "$(cat "$dir/.emscripten_url")" = "$url" ] && continue
        rm -rf "$dir"
        mkdir -p "$dir"
        tar -xf "$sources/$folder.tar.xz" -C "$dir"
        echo "$url" > "$dir/.emscripten_url"
    done
fi

# SDL_image with SVG, built here: emscripten's port of this version has no SVG.
image=$cache/SDL_image-2.6.3
if [ ! -f "$image/libSDL2_image.a" ]; then
    rm -rf "$image" "$cache/image-src"
    mkdir -p "$cache/image-src" "$image/include"
    if [ -n "$sources" ]; then
        tar -xf "$sources/SDL_image-2.6.3.tar.xz" -C "$cache/image-src"
    else
        curl -fsSL "$image_url" |
            tar -xz -C "$cache/image-src"
        mv "$cache/image-src/SDL2_image-2.6.3" "$cache/image-src/SDL_image-2.6.3"
    fi
    src=$cache/image-src/SDL_image-2.6.3
    objects=()
    for c in "$src"/IMG*.c; do
        emcc -c -O2 -sUSE_SDL=2 -DLOAD_SVG -DLOAD_PNG -DUSE_STBIMAGE -I"$src" "$c" \
            -o "$cache/image-src/$(basename "$c" .c).o"
        objects+=("$cache/image-src/$(basename "$c" .c).o")
    done
    emar rcs "$image/libSDL2_image.a.tmp" "${objects[@]}"
    cp "$src/SDL_image.h" "$image/include/"
    mv "$image/libSDL2_image.a.tmp" "$image/libSDL2_image.a"
fi

# What the page carries: the assets with the music as WAV (the browser's mixer reads no
# Ogg; 11 kHz mono, enough for a phone's speaker, keeps the page under 6 MB), and a subset
# of a CJK font holding every character the game shows.
stage=$out/stage
rm -rf "$stage"
mkdir -p "$stage/font"
cp -a assets "$stage/assets"
# The first frame's shipped rasters stand in while the desktop's libraries load; the page
# links its libraries, and the bytes count against its size.
rm -rf "$stage/assets/FirstFrame"
for ogg in "$stage"/assets/Audio/*.ogg; do
    [ -e "$ogg" ] || continue
    sox "$ogg" -r 11025 -c 1 -b 16 "${ogg%.ogg}.wav"
    rm "$ogg"
done
font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
python3 - "$stage/font/characters.txt" <<'PY'
import pathlib, sys
seen = set(chr(c) for c in range(0x20, 0x7f))
for f in pathlib.Path("assets").rglob("*"):
    if f.is_file() and f.suffix in (".json", ".txt", "") and f.parent.name != "Audio":
        seen.update(f.read_text(encoding="utf-8", errors="ignore"))
seen.update("…“”‘’—–·、。，！？：；（）《》「」")
# The desktop host's overlay draws its own: the banner's close cross, the video's play mark.
seen.update("×▶")
pathlib.Path(sys.argv[1]).write_text("".join(sorted(c for c in seen if c.isprintable())), encoding="utf-8")
PY
pyftsubset "$font" --font-number=0 --text-file="$stage/font/characters.txt" \
    --output-file="$stage/font/velmora.ttf" --layout-features='*' --no-hinting
rm "$stage/font/characters.txt"
# A character the font lacks is dropped from the subset without a word, and its labels show
# nothing: every level text and interface text of every language must be in it.
/usr/bin/python3 - "$stage/font/velmora.ttf" <<'PY'
import pathlib, sys
from fontTools.ttLib import TTFont
have = set(TTFont(sys.argv[1]).getBestCmap())
missing = {}
files = list(pathlib.Path("assets/Json/Stage").glob("*.json")) + list(pathlib.Path("assets").glob("*.txt"))
for f in files:
    for c in f.read_text(encoding="utf-8"):
        if c.isprintable() and not c.isspace() and ord(c) not in have:
            missing.setdefault(str(f), set()).add(c)
for f, chars in sorted(missing.items()):
    print(f"{f}: the font subset lacks {''.join(sorted(chars))}", file=sys.stderr)
sys.exit(1 if missing else 0)
PY
cp /usr/share/doc/fonts-wqy-microhei/copyright "$stage/font/LICENSE"

# The game, built by the same CMake files as the desktop's; of the system's headers only
# the JSON library's and xxhash's (header only: the raster store inlines it) are seen.
mkdir -p "$cache/json"
ln -sfn /usr/include/nlohmann "$cache/json/nlohmann"
ln -sfn /usr/include/xxhash.h "$cache/json/xxhash.h"
emcmake cmake -S . -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel "-DCMAKE_CXX_FLAGS_MINSIZEREL=-Oz -DNDEBUG" -DVELMORA_TESTS=OFF -DCMAKE_EXE_LINKER_FLAGS= \
    -DVELMORA_WEB_IMAGE="$image" -DVELMORA_WEB_JSON="$cache/json" \
    -DVELMORA_WEB_ASSETS="$PWD/$stage" -DVELMORA_WEB_PRE="$PWD/tools/web/pre.js" >/dev/null
# The assets are packed at link time: a changed asset relinks.
rm -f "$out/cmake/velmora.js"
cmake --build "$out/cmake" -j "$jobs"
cp "$out/cmake/velmora.js" "$out/cmake/velmora.wasm" "$out/cmake/velmora.data" "$out/"
cp "$stage/font/LICENSE" "$out/FONT-LICENSE"
# The page around the program: icons, manifest, index.html, the service worker, and the
# compressed copies of them all.
build=$(python3 tools/web/package.py "$out")
echo "build.sh: build $build, $(du -cb "$out"/index.html "$out"/velmora.{js,wasm,data} | tail -1 | cut -f1) bytes," \
     "$(du -cb "$out"/index.html.br "$out"/velmora.{js,wasm,data}.br | tail -1 | cut -f1) with brotli, in $out" >&2
