// Rasterises SVG files with SDL2_image, the way the game sees them, into PNGs to look at.
//   tools/svg_preview.sh [--size WxH] [--zoom N] [--out DIR | --sheet FILE.png] FILE.svg...
// Each picture is fitted into the box (default: its own width and height), enlarged N times
// without smoothing and laid on a grey checkerboard, so that what the rasteriser dropped or
// left transparent shows. --sheet puts them all side by side into one PNG.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Returns a surface the caller must free, or null once the reason has been printed.
SDL_Surface* Rasterise(const fs::path& svg, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(svg.string().c_str(), "rb");
    if (!rw) {
        std::fprintf(stderr, "%s: %s\n", svg.string().c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_Surface* picture = IMG_LoadSizedSVG_RW(rw, w, h);
    // The loader leaves the stream open, so it is closed here whether or not the picture loaded.
    SDL_RWclose(rw);
    if (!picture) std::fprintf(stderr, "%s: %s\n", svg.string().c_str(), IMG_GetError());
    return picture;
}

void Checkerboard(SDL_Surface* s) {
    const int cell = 16;
    for (int y = 0; y < s->h; y += cell)
        for (int x = 0; x < s->w; x += cell) {
            SDL_Rect r{x, y, cell, cell};
            // Neighbouring cells differ in the parity of their column plus row: x=16, y=0 gives 1
            // and the darker 150, x=16, y=16 gives 2 and 200. Cells reaching past the edge are
            // clipped by SDL_FillRect.
            Uint8 v = ((x / cell + y / cell) % 2) ? 150 : 200;
            SDL_FillRect(s, &r, SDL_MapRGB(s->format, v, v, v));
        }
}

SDL_Surface* Sheet(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) Checkerboard(s);
    return s;
}

void Paste(SDL_Surface* picture, SDL_Surface* sheet, int x, int y, int zoom) {
    // Blending lets the checkerboard show through transparent pixels instead of being overwritten
    // by them.
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_Rect to{x, y, picture->w * zoom, picture->h * zoom};
    SDL_BlitScaled(picture, nullptr, sheet, &to);
}

// Only the paths of written files go to stdout; errors go to stderr.
bool Save(SDL_Surface* sheet, const fs::path& out) {
    if (IMG_SavePNG(sheet, out.string().c_str()) != 0) {
        std::fprintf(stderr, "%s: %s\n", out.string().c_str(), IMG_GetError());
        return false;
    }
    std::printf("%s\n", out.string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int w = 0, h = 0, zoom = 1;
    fs::path outDir = ".", sheetFile;
    int first = 1;
    // Options come first: the first argument that isn't an option with its value starts the list
    // of files.
    for (; first < argc; ++first) {
        std::string a = argv[first];
        bool more = first + 1 < argc;
        if (a == "--size" && more) {
            // Both numbers are required, so "64x" stops with exit code 2.
            if (std::sscanf(argv[++first], "%dx%d", &w, &h) != 2) {
                std::fprintf(stderr, "--size wants WxH\n");
                return 2;
            }
        } else if (a == "--zoom" && more) {
            // atoi gives 0 for text that isn't a number, and max raises that to 1.
            zoom = std::max(1, std::atoi(argv[++first]));
        } else if (a == "--out" && more) {
            outDir = argv[++first];
        } else if (a == "--sheet" && more) {
            sheetFile = argv[++first];
        } else {
            break;
        }
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [--size WxH] [--zoom N] [--out DIR | --sheet FILE.png] FILE.svg...\n", argv[0]);
        return 2;
    }
    if (IMG_Init(IMG_INIT_PNG) == 0) std::fprintf(stderr, "%s\n", IMG_GetError());
    int failed = 0;
    std::vector<SDL_Surface*> pictures;
    std::vector<fs::path> names;
    for (int i = first; i < argc; ++i) {
        // A file that fails is counted and skipped while the rest go on. Both vectors grow
        // together, so names[i] belongs to pictures[i].
        if (SDL_Surface* p = Rasterise(argv[i], w, h)) {
            pictures.push_back(p);
            names.emplace_back(argv[i]);
        } else {
            ++failed;
        }
    }
    const int gap = 8;
    if (!sheetFile.empty() && !pictures.empty()) {
        // One gap before the first picture and one after each: widths 64 and 32 at zoom 2 give 8 +
        // 128 + 8 + 64 + 8 = 216. The drawing loop below must advance x by the same step.
        int total = gap, tallest = 0;
        for (SDL_Surface* p : pictures) {
            total += p->w * zoom + gap;
            tallest = std::max(tallest, p->h * zoom);
        }
        SDL_Surface* sheet = Sheet(total, tallest + 2 * gap);
        int x = gap;
        for (SDL_Surface* p : pictures) {
            Paste(p, sheet, x, gap, zoom);
            x += p->w * zoom + gap;
        }
        if (!Save(sheet, sheetFile)) ++failed;
        SDL_FreeSurface(sheet);
    } else {
        fs::create_directories(outDir);
        for (size_t i = 0; i < pictures.size(); ++i) {
            SDL_Surface* sheet = Sheet(pictures[i]->w * zoom, pictures[i]->h * zoom);
            Paste(pictures[i], sheet, 0, 0, zoom);
            // The name carries the rasterised size, not the enlarged one: icon.svg at 64x48 and
            // zoom 4 becomes icon_64x48.png, holding 256x192 pixels.
            if (!Save(sheet, outDir / (names[i].stem().string() + "_" + std::to_string(pictures[i]->w) + "x" +
                                       std::to_string(pictures[i]->h) + ".png")))
                ++failed;
            SDL_FreeSurface(sheet);
        }
    }
    // The sheet goes over the pictures twice, to measure and to paste, so they are kept until
    // here.
    for (SDL_Surface* p : pictures) SDL_FreeSurface(p);
    IMG_Quit();
    return failed == 0 ? 0 : 1;
}
