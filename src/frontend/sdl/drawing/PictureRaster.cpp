#include "frontend/sdl/drawing/PictureRaster.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "engine/ContentLimits.h"
#include "engine/Files.h"
#include "frontend/sdl/Libraries.h"

namespace velmora::sdl {

namespace {

// The value of attribute `name` inside one tag; nullopt when absent.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        size_t close = tag.find(tag[i], i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        return tag.substr(i + 1, close - i - 1);
    }
    return std::nullopt;
}

// A length in pixels, converted from absolute units at 96 per inch as SDL_image's parser
// does; relative ones ("100%", "em") are left to the viewBox.
std::optional<float> Length(std::string_view value) {
    std::string s(value);
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    if (end == s.c_str() || !(v > 0)) return std::nullopt;
    std::string_view unit(end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.remove_suffix(1);
    static constexpr std::pair<std::string_view, float> kUnits[] = {
        {"", 1}, {"px", 1}, {"pt", 96.f / 72}, {"pc", 16}, {"mm", 96 / 25.4f}, {"cm", 96 / 2.54f}, {"in", 96}};
    for (auto [name, scale] : kUnits)
        if (unit == name) return v * scale;
    return std::nullopt;
}

}  // namespace

SurfacePtr DecodePicture(const std::filesystem::path& file, std::string& why) {
    auto data = engine::ReadWholeFile(file);
    if (!data) {
        why = "cannot read the file";
        return nullptr;
    }
    auto header = engine::ReadPictureHeader(*data);
    if (!header) {
        why = "not a PNG or JPEG picture";
        return nullptr;
    }
    why = data->size() > static_cast<size_t>(INT32_MAX) ? "a file of over 2 GB"
                                                        : engine::PictureSizeProblem(header->width, header->height);
    if (!why.empty()) return nullptr;
    const Image* image = Image::Get(&why);
    if (!image) return nullptr;
    SurfacePtr surface(image->LoadTyped_RW(SDL_RWFromConstMem(data->data(), static_cast<int>(data->size())), 1,
                                           header->format == engine::PictureHeader::Format::Png ? "PNG" : "JPG"));
    if (!surface) why = SDL_GetError();
    return surface;
}

bool IsSvgFile(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

int WholeHeightWidth(int width, engine::Vec2 declared) {
    // A picture that fills its box then has no half-covered last row, so it stays opaque
    // (and cheap to draw). A few pixels wider at most; otherwise the width as it was.
    // The rasteriser sizes its surface as ceil(declared * (width / declared.x)) in floats.
    for (int w = width; w < width + 16; ++w) {
        float scale = static_cast<float>(w) / declared.x;
        double h = static_cast<double>(w) * declared.y / declared.x;
        if (std::ceil(declared.x * scale) == static_cast<float>(w) && h == std::floor(h) &&
            std::ceil(declared.y * scale) == static_cast<float>(h))
            return w;
    }
    return width;
}

std::optional<engine::Vec2> SvgSize(std::string_view svg) {
    size_t open = 0;
    for (open = svg.find("<svg"); open != std::string_view::npos; open = svg.find("<svg", open + 1)) {
        char next = open + 4 < svg.size() ? svg[open + 4] : '\0';
        if (next == '>' || std::isspace(static_cast<unsigned char>(next))) break;
    }
    if (open == std::string_view::npos) return std::nullopt;
    size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view tag = svg.substr(open, close - open);
    auto w = Attribute(tag, "width"), h = Attribute(tag, "height");
    std::optional<float> pw = w ? Length(*w) : std::nullopt, ph = h ? Length(*h) : std::nullopt;
    if (pw && ph) return engine::Vec2{*pw, *ph};
    if (auto box = Attribute(tag, "viewBox")) {
        std::string s(*box);
        for (char& c : s)
            if (c == ',') c = ' ';
        float v[4];
        const char* p = s.c_str();
        for (float& x : v) {
            char* end = nullptr;
            x = std::strtof(p, &end);
            if (end == p) return std::nullopt;
            p = end;
        }
        if (v[2] > 0 && v[3] > 0) return engine::Vec2{v[2], v[3]};
    }
    return std::nullopt;
}

SurfacePtr RasteriseSvgFile(const std::filesystem::path& file, int width) {
    SurfacePtr surface;
    // Read as every content file is: a pipe or a device put in a pack's place never blocks.
    std::optional<std::string> text = engine::ReadWholeFile(file);
    if (!text || text->size() > static_cast<size_t>(INT32_MAX)) {
        SDL_SetError("cannot read the file");
        return surface;
    }
    return RasteriseSvg(*text, width);
}

SurfacePtr RasteriseSvg(std::string_view svg, int width) {
    SurfacePtr surface;
    if (svg.size() > static_cast<size_t>(INT32_MAX)) {
        SDL_SetError("the picture is too large");
        return surface;
    }
    std::string why;
    const Image* image = Image::Get(&why);
    if (!image) {
        SDL_SetError("%s", why.c_str());
        return surface;
    }
    if (SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()))) {
        surface.reset(image->LoadSizedSVG_RW(rw, width, 0));
        SDL_RWclose(rw);
    }
    return surface;
}

SurfacePtr ForDrawing(SurfacePtr surface) {
    // The frame's own format: a copy is then a plain move of pixels, not a conversion of each.
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    if (SurfacePtr converted{SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0)}) return converted;
    return surface;
}

bool IsOpaque(SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    if (!SDL_ISPIXELFORMAT_ALPHA(f->format)) return !SDL_HasColorKey(surface);
    if (f->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return false;
    // An edge the rasteriser's float arithmetic leaves a hair short of covered still counts:
    // what shows through 2 % of a pixel cannot be seen.
    constexpr Uint32 kSolid = 250;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if (((row[x] & f->Amask) >> f->Ashift) << f->Aloss < kSolid) return false;
    }
    return true;
}

}  // namespace velmora::sdl
