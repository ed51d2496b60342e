#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "check/ContentCheck.h"
#include "core/JsonData.h"

namespace velmora::check {

// The screen shapes the game is laid out for, portrait and turned; a level text must fit its
// boxes at each (the interface scales with the screen, but a label's lines are laid out at
// whole pixel sizes, so they fall a little differently at each).
struct ScreenShape {
    int width, height;
};
inline constexpr ScreenShape kScreenShapes[] = {{640, 1136}, {720, 1280}, {768, 1024}, {1080, 1920}, {1136, 640}, {1920, 1080}};

// Whether the level texts of a file fit the boxes that show them: the question card, the hint
// card, the solved screen's explanation, the diary's entry and the titles (question card, game
// screen, chapter intro, chapter and question lists). Each box is read from the game itself,
// brought up without a window at every shape of kScreenShapes, and each text is laid out in it
// as the window's renderer lays it out, with the game's font, down to the smallest size the
// label may shrink to. A text fits when nothing of it is cut there at every shape.
class TextFit {
public:
    // Brings the game up over these assets and packs; null with `error` set when no box
    // could be read (no font, a layout without the screens).
    static std::unique_ptr<TextFit> Measure(const std::filesystem::path& assets,
                                            const std::vector<std::filesystem::path>& packs, std::string& error);
    ~TextFit();

    // One problem per text that does not fit, at the shape where the most of it is cut: the
    // box, the lines it needs at its smallest size against those that fit, and about how many
    // characters to take out. `file` names the file in each problem.
    std::vector<Problem> Check(const JsonData& data, const std::string& file);

    struct Shape;
    struct Layouter;

private:
    TextFit();
    std::unique_ptr<Layouter> layouter_;
    std::vector<std::unique_ptr<Shape>> shapes_;
};

}  // namespace velmora::check
