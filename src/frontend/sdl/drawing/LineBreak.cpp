#include "frontend/sdl/drawing/LineBreak.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace velmora::sdl {

namespace {

struct CodePoint {
    char32_t c;
    size_t begin, end;  // bytes in the text
};

// Decodes UTF-8; a malformed byte stands alone as U+FFFD so nothing is lost or split.
std::vector<CodePoint> Decode(std::string_view s) {
    std::vector<CodePoint> out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
        bool ok = n > 0 && i + n <= s.size();
        for (size_t k = 1; ok && k < n; ++k) {
            auto cb = static_cast<unsigned char>(s[i + k]);
            ok = (cb & 0xC0) == 0x80;
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {
            out.push_back({U'\uFFFD', i, i + 1});
            ++i;
            continue;
        }
        out.push_back({c, i, i + n});
        i += n;
    }
    return out;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// Must not begin a line.
bool IsClosing(char32_t c) {
    static constexpr std::u32string_view set =
        U"!),.:;?]}%、。，．：；！？）］｝」』】〕〉》〗〙〛”’…‥・ー々〜～％ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮ";
    return set.find(c) != std::u32string_view::npos;
}

// Must not end a line.
bool IsOpening(char32_t c) {
    static constexpr std::u32string_view set = U"([{（［｛「『【〔〈《〖〘〚“‘";
    return set.find(c) != std::u32string_view::npos;
}

// Whether a line may break between a and b (b then starts the next line).
bool BreakBetween(char32_t a, char32_t b) {
    if (IsSpace(b)) return false;  // breaks go after a run of spaces
    if (IsClosing(b) || IsOpening(a)) return false;
    return IsSpace(a) || IsCjk(a) || IsCjk(b);
}

void BreakParagraph(std::string_view text, const std::vector<CodePoint>& cps, int maxWidth, const MeasureText& measure,
                    std::vector<std::string>& lines, bool& cutWord) {
    const size_t n = cps.size();
    // lastBreak[i]: the furthest place at or before i where a line may end (0: none).
    std::vector<size_t> lastBreak(n + 1, 0);
    for (size_t i = 1; i <= n; ++i)
        lastBreak[i] = i == n || BreakBetween(cps[i - 1].c, cps[i].c) ? i : lastBreak[i - 1];
    // The line [from, to) without the spaces it ends in.
    auto slice = [&](size_t from, size_t to) {
        while (to > from && IsSpace(cps[to - 1].c)) --to;
        if (to == from) return std::string_view{};
        return text.substr(cps[from].begin, cps[to - 1].end - cps[from].begin);
    };
    size_t start = 0;
    bool first = true;
    while (start < n) {
        if (!first)  // a wrapped line does not start with the spaces it broke at
            while (start < n && IsSpace(cps[start].c)) ++start;
        if (start == n) break;
        first = false;
        // The furthest end that fits, by doubling the trial length and then halving the
        // step: a line costs a few measures of about its own length, however much text
        // follows it (measuring up to the next break made a long word quadratic).
        size_t good = start, bad = n + 1;
        for (size_t step = 1; good < n; step *= 2) {
            const size_t trial = std::min(n, start + step);
            if (measure(slice(start, trial)) > maxWidth) {
                bad = trial;
                break;
            }
            good = trial;
        }
        while (bad - good > 1) {
            const size_t mid = good + (bad - good) / 2;
            if (measure(slice(start, mid)) > maxWidth)
                bad = mid;
            else
                good = mid;
        }
        // The furthest break that fits; when none does, as many characters as fit, at least one.
        const size_t fit = lastBreak[good] > start ? lastBreak[good] : std::max(good, start + 1);
        if (lastBreak[good] <= start) cutWord = true;
        lines.emplace_back(slice(start, fit));
        start = fit;
    }
}

}  // namespace

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, CJK punctuation, kana, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||  // compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

std::vector<std::string> BreakLines(std::string_view text, int maxWidth, const MeasureText& measure,
                                    bool* cutWord) {
    std::vector<std::string> lines;
    bool cut = false;
    for (size_t pos = 0; pos <= text.size();) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view para = text.substr(pos, nl - pos);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        auto cps = Decode(para);
        size_t before = lines.size();
        BreakParagraph(para, cps, maxWidth, measure, lines, cut);
        if (lines.size() == before) lines.emplace_back();  // an empty line keeps its place
        pos = nl + 1;
    }
    if (cutWord) *cutWord = cut;
    return lines;
}

}  // namespace velmora::sdl
