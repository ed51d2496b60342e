// The floor a frame of the game screen is measured against: a bare SDL program making the
// SDL calls a recorded run of the game made (bench/run.sh records a pinch), with textures
// of the same sizes and formats, on the renderer the game's window makes, into a frame
// texture that is then shown, as the game's window does. It prints the main thread's CPU
// time a frame, in milliseconds.
//
//   bench_bare_frames RECORD FRAMES
#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Replays a recorded list of SDL calls and measures what they cost by themselves. The record is
// read into texture descriptions and frames of raw lines; each known line then becomes a Call
// holding its texture pointer, and a draw step issues one frame's Calls into a target texture,
// copies that to the window and presents it. The textures must be made before the lines are
// parsed, as parsing looks their pointers up by id. The recorded frames are drawn once untimed,
// then the requested number is timed, cycling through them.
struct Texture {
    int w, h;
    Uint32 format;
    bool opaque;
};

// Counts the time this thread spends running, so waiting and work on other threads are left out.
// The clock's start is arbitrary here: use the difference of two calls.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Pixels that cost what the game's do: opaque throughout, or as a label's, mostly clear
// with strokes of full and partial alpha.
SDL_Texture* Make(SDL_Renderer* renderer, const Texture& t) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, t.format, SDL_TEXTUREACCESS_STATIC, t.w, t.h);
    SDL_PixelFormat* format = texture ? SDL_AllocFormat(t.format) : nullptr;
    // Null covers a failed texture as well as a failed format, so the caller gets either null or a
    // texture whose pixels were not filled.
    if (!format) return texture;
    std::vector<Uint32> pixels(static_cast<size_t>(t.w) * static_cast<size_t>(t.h));
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x) {
            Uint8 a = 255;
            // The integer divisions make blocks three pixels wide and five high, one in four of
            // them solid; elsewhere every seventh pixel along a row is half clear. In row 0, x 0
            // gives 255, x 3 gives 0 and x 7 gives 128.
            if (!t.opaque) a = (x / 3 + y / 5) % 4 == 0 ? 255 : (x + y) % 7 == 0 ? 128 : 0;
            // The casts keep the low eight bits, so red starts again along a row: x 36 gives 252,
            // x 37 gives 259, stored as 3.
            pixels[static_cast<size_t>(y * t.w + x)] = SDL_MapRGBA(format, static_cast<Uint8>(x * 7),
                                                                   static_cast<Uint8>(y * 3), 90, a);
        }
    // The pitch is in bytes, four to a Uint32, with no padding between rows.
    SDL_UpdateTexture(texture, nullptr, pixels.data(), t.w * 4);
    SDL_FreeFormat(format);
    return texture;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_bare_frames RECORD FRAMES\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::map<int, Texture> textures;
    std::vector<std::vector<std::string>> frames;
    int width = 0, height = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "texture") {
            int id = 0;
            Texture t{};
            words >> id >> t.w >> t.h >> t.format >> t.opaque;
            // An id listed twice keeps its last description.
            textures[id] = t;
        } else if (what == "frame") {
            // The size is overwritten by each frame line, so the window takes that of the last
            // one.
            words >> width >> height;
            frames.emplace_back();
        } else if (!frames.empty()) {
            // Kept as text because the textures it may name need a renderer, which does not exist
            // yet. Lines before the first frame line are dropped.
            frames.back().push_back(line);
        }
    }
    // A record that cannot be opened ends here too, as it yields no lines.
    if (frames.empty() || width <= 0 || height <= 0) {
        std::fprintf(stderr, "bench_bare_frames: no frames in %s\n", argv[1]);
        return 1;
    }
    const long count = std::stol(argv[2]);

    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE) : nullptr;
    SDL_Texture* frame =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height)
                 : nullptr;
    // A failed window or renderer passes null down the chain, so this one test covers all three.
    if (!frame) return 1;
    std::map<int, SDL_Texture*> made;
    for (const auto& [id, t] : textures) made[id] = Make(renderer, t);
    // A negative id means no texture, as for geometry drawn in its vertex colours alone.
    auto texture = [&](int id) { return id < 0 ? nullptr : made[id]; };

    // The calls parsed once, so a frame spends its time in SDL alone.
    struct Call {
        char what;  // f: fill, c: copy, g: geometry, k: clip
        SDL_Rect rect{}, from{}, clip{};
        SDL_Color color{};
        int blend = 0;
        // Borrowed from `made`, which keeps the textures until the end of main.
        SDL_Texture* texture = nullptr;
        std::vector<SDL_Vertex> vertices;
    };
    std::vector<std::vector<Call>> calls;
    for (const auto& lines : frames) {
        auto& list = calls.emplace_back();
        for (const auto& line : lines) {
            std::istringstream words(line);
            std::string what;
            words >> what;
            Call c;
            // The first letter serves for fill, copy and geometry; clip would collide with copy,
            // so it gets its own below.
            c.what = what[0];
            // Read as ints because a stream extracts a single character into a Uint8: 255 would
            // give the character '2'.
            int r = 0, g = 0, b = 0, a = 0, id = -1;
            if (what == "clip") {
                c.what = 'k';
                words >> c.clip.x >> c.clip.y >> c.clip.w >> c.clip.h;
            } else if (what == "fill") {
                words >> c.rect.x >> c.rect.y >> c.rect.w >> c.rect.h >> r >> g >> b >> a >> c.blend >> c.clip.x >>
                    c.clip.y >> c.clip.w >> c.clip.h;
            } else if (what == "copy") {
                words >> id >> r >> g >> b >> a >> c.blend >> c.from.x >> c.from.y >> c.from.w >> c.from.h >> c.rect.x >>
                    c.rect.y >> c.rect.w >> c.rect.h;
            } else if (what == "geometry") {
                int n = 0;
                words >> id >> n;
                for (int i = 0; i < n; ++i) {
                    SDL_Vertex v{};
                    int vr = 0, vg = 0, vb = 0, va = 0;
                    words >> v.position.x >> v.position.y >> vr >> vg >> vb >> va >> v.tex_coord.x >> v.tex_coord.y;
                    v.color = {static_cast<Uint8>(vr), static_cast<Uint8>(vg), static_cast<Uint8>(vb),
                               static_cast<Uint8>(va)};
                    c.vertices.push_back(v);
                }
            } else {
                // Unknown and empty lines add no Call.
                continue;
            }
            c.color = {static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), static_cast<Uint8>(a)};
            c.texture = texture(id);
            list.push_back(std::move(c));
        }
    }

    auto draw = [&](const std::vector<Call>& list) {
        SDL_SetRenderTarget(renderer, frame);
        for (const Call& c : list) switch (c.what) {
                case 'k':
                    SDL_RenderSetClipRect(renderer, &c.clip);
                    break;
                case 'f':
                    // A fill brings its own clip, which stays in force for the copies and geometry
                    // after it until another fill or clip.
                    SDL_RenderSetClipRect(renderer, &c.clip);
                    SDL_SetRenderDrawBlendMode(renderer, static_cast<SDL_BlendMode>(c.blend));
                    SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
                    SDL_RenderFillRect(renderer, &c.rect);
                    break;
                case 'c':
                    // Tint, alpha and blend mode belong to the texture, not to the copy, so they
                    // are set again before each one.
                    SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                    SDL_SetTextureAlphaMod(c.texture, c.color.a);
                    SDL_SetTextureBlendMode(c.texture, static_cast<SDL_BlendMode>(c.blend));
                    SDL_RenderCopy(renderer, c.texture, &c.from, &c.rect);
                    break;
                case 'g':
                    if (c.texture) {
                        // An earlier copy may have left this texture tinted; white and full alpha
                        // let the vertex colours through unchanged.
                        SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                        SDL_SetTextureAlphaMod(c.texture, 255);
                        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
                    }
                    // Without indices, each three vertices in order make one triangle.
                    SDL_RenderGeometry(renderer, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                                       nullptr, 0);
                    break;
            }
        SDL_RenderSetClipRect(renderer, nullptr);
        // The window must be the target again before the frame texture can be copied to it.
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderCopy(renderer, frame, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    };
    for (const auto& list : calls) draw(list);  // warm: every texture used once
    const double start = CpuSeconds();
    // With 3 recorded frames and a count of 7, this draws 0, 1, 2, 0, 1, 2, 0.
    for (long i = 0; i < count; ++i) draw(calls[static_cast<size_t>(i) % calls.size()]);
    std::printf("%.4f\n", (CpuSeconds() - start) * 1000 / static_cast<double>(count));
    for (auto& [id, t] : made) SDL_DestroyTexture(t);
    SDL_DestroyTexture(frame);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
