/*
 * Builds small asset and pack folders on disk and checks how Resources turns a relative path plus
 * a ResourceKind into one file, or refuses it. The path must first stay inside its root, links
 * included; then the kind decides whether packs are searched before the assets and which
 * extensions are tried. Most fixture files hold the name of their own root or extension, so the
 * text read back shows which candidate won. Raw requests take another route: they name a file by
 * absolute path under the raw folder and stay pending until CompletePending runs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::ResourceKind;
using engine::Resources;

using testing_support::TempDir;

// Creates the missing parent folders, so tests can name nested files directly. Binary mode and
// writing the whole string keep line endings and embedded NULs as given.
void Put(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// gtest builds a new fixture for each test, so no file or logged error carries over. The roots are
// only paths at this point; their folders appear on disk once Put writes into them.
class ResourcesTest : public ::testing::Test {
protected:
    // Must stay declared before the three roots, because their initialisers read its path and
    // members are initialised in declaration order.
    TempDir dir;
    fs::path assets = dir.path() / "assets";
    fs::path packA = dir.path() / "packA";
    fs::path packB = dir.path() / "packB";
    // Messages are checked through log.errors(), which still collects them with the silent sink.
    Log log{Log::SilentSink()};

    // The content of the file a path resolves to (each fixture file holds its own origin).
    std::string Origin(const Resources& res, std::string_view path, ResourceKind kind) {
        // A failed load becomes a marker string that no fixture file contains, so hits and misses
        // can be checked with the same EXPECT_EQ.
        auto text = res.LoadText(path, kind);
        return text ? *text : "<missing>";
    }
};

TEST_F(ResourcesTest, ConfineRefusesEverythingThatLeavesTheRoot) {
    Put(assets / "b.txt", "b");
    Put(assets / "Json/Level.json", "level");
    // On POSIX a backslash is an ordinary character in a file name, so this file exists and its
    // refusal below cannot be put down to a missing file.
    Put(assets / "back\\slash.txt", "odd name");
    Put(dir.path() / "outside/secret.txt", "secret");
    // The full path of assets2 begins with the same characters as that of assets, so a plain
    // string prefix test would wrongly count it as inside.
    Put(dir.path() / "assets2/sibling.txt", "sibling");
    fs::create_symlink(dir.path() / "outside/secret.txt", assets / "link.txt");
    fs::create_directory_symlink(dir.path() / "outside", assets / "linkdir");
    fs::create_symlink(dir.path() / "assets2/sibling.txt", assets / "sib.txt");
    // A relative link target is resolved from the link's own folder, so this one climbs out of
    // assets even though the requested name has no parent step.
    fs::create_symlink("../outside/secret.txt", assets / "rel.txt");
    fs::create_symlink("Json/Level.json", assets / "inner.json");

    // The path is a std::string because of the NUL row: its 7 bytes are "b.txt", the NUL and "x".
    // As a C string it would end after 5 bytes and name the existing b.txt.
    const struct {
        std::string path;
        const char* why;
    } refused[] = {
        {"", "empty"},
        {(assets / "b.txt").string(), "absolute, though inside"},
        {"/b.txt", "absolute"},
        {"..", "parent"},
        {"../outside/secret.txt", "parent, existing file"},
        {"Json/../b.txt", "parent in the middle, existing file"},
        {"Json/..", "parent at the end"},
        {"back\\slash.txt", "backslash"},
        {std::string("b.txt\0x", 7), "NUL"},
        {"link.txt", "file link out of the root"},
        {"rel.txt", "relative file link out of the root"},
        {"linkdir/secret.txt", "folder link out of the root"},
        {"sib.txt", "link to a sibling whose name starts with the root's"},
        {"Json", "a folder"},
        {"missing.txt", "missing"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(Resources::Confine(assets, c.path).has_value()) << c.path;
    }

    EXPECT_EQ(Resources::Confine(assets, "b.txt"), assets / "b.txt");
    EXPECT_EQ(Resources::Confine(assets, "Json/Level.json"), assets / "Json/Level.json");
    // The leading "./" has to be gone from the result, since fs::path compares element by element
    // and "." counts as one. The doubled slash makes no difference to that comparison.
    EXPECT_EQ(Resources::Confine(assets, "./Json//Level.json"), assets / "Json/Level.json");
    EXPECT_EQ(Resources::Confine(assets, "inner.json"), assets / "Json/Level.json") << "a link that stays inside";
    // The same rules hold through Resolve, with or without extensions.
    Resources res(assets, {}, log);
    // The refused names here lack their extension. With ".txt" added they would reach files that
    // do exist, so adding an extension must not get round the confinement.
    EXPECT_FALSE(res.Resolve("../outside/secret", ResourceKind::Config).has_value());
    EXPECT_FALSE(res.Resolve("Json/..", ResourceKind::Config).has_value());
    EXPECT_FALSE(res.Resolve((assets / "b").string(), ResourceKind::Config).has_value());
    EXPECT_FALSE(res.LoadText("link", ResourceKind::Config).has_value());
    EXPECT_EQ(res.LoadText("Json/Level", ResourceKind::Config), "level");
    // Resolve walks a path without links its own way, and every kind the same.
    for (ResourceKind kind : {ResourceKind::Config, ResourceKind::Picture, ResourceKind::LevelData}) {
        // The whole table runs again for each kind, including LevelData and Picture, which have
        // their own extensions and pack rules. The results must not depend on those.
        for (const auto& c : refused) {
            SCOPED_TRACE(c.why);
            EXPECT_FALSE(res.Resolve(c.path, kind).has_value()) << c.path;
        }
        // Resolve is expected to give the canonical path, so the direct name and the link
        // inner.json both end at the same file.
        EXPECT_EQ(res.Resolve("./Json/Level.json", kind), fs::canonical(assets / "Json/Level.json"));
        EXPECT_EQ(res.Resolve("inner.json", kind), fs::canonical(assets / "Json/Level.json"));
    }
}

TEST_F(ResourcesTest, PacksShadowOnlyLevelDataPicturesAndLanguages) {
    // Both roots get the same six files, differing only in content. Every lookup therefore has two
    // candidates, and the answer shows whether the kind lets a pack go first.
    for (const auto& [root, name] : {std::pair{assets, "assets"}, std::pair{packA, "packA"}}) {
        Put(root / "Json/StageNum/Stage1.json", name);
        Put(root / "Texture/illust/Stage1_1.png", name);
        Put(root / "English", name);
        Put(root / "Layout/Main.layout.json", name);
        Put(root / "Prefab/Stage.json", name);
        Put(root / "Config/Links.json", name);
    }
    Resources res(assets, {packA}, log);
    EXPECT_EQ(Origin(res, "Json/StageNum/Stage1", ResourceKind::LevelData), "packA");
    EXPECT_EQ(Origin(res, "Texture/illust/Stage1_1", ResourceKind::Picture), "packA");
    EXPECT_EQ(Origin(res, "English", ResourceKind::Language), "packA");
    EXPECT_EQ(Origin(res, "Layout/Main", ResourceKind::Layout), "assets");
    EXPECT_EQ(Origin(res, "Prefab/Stage", ResourceKind::Layout), "assets");
    EXPECT_EQ(Origin(res, "Config/Links", ResourceKind::Config), "assets");
    EXPECT_TRUE(res.HasPicture("Texture/illust/Stage1_1"));

    // A layout or config file only a pack has does not exist for the game.
    Put(packA / "Layout/Evil.layout.json", "{}");
    Put(packA / "Config/Evil.json", "{}");
    EXPECT_FALSE(res.Resolve("Layout/Evil", ResourceKind::Layout).has_value());
    EXPECT_FALSE(res.Resolve("Config/Evil", ResourceKind::Config).has_value());
    EXPECT_FALSE(res.LoadLayout("Layout/Evil").has_value());
}

// Roots are tried in the order of the pack list, then the assets. Json/L exists in all three and
// comes from packA; OnlyB is found after packA misses; OnlyAssets falls through both packs.
TEST_F(ResourcesTest, FirstPackWinsThenLaterPacksThenAssets) {
    Put(assets / "Json/L.json", "assets");
    Put(packA / "Json/L.json", "packA");
    Put(packB / "Json/L.json", "packB");
    Put(packB / "Json/OnlyB.json", "packB");
    Put(assets / "Json/OnlyAssets.json", "assets");
    Resources res(assets, {packA, packB}, log);
    EXPECT_EQ(Origin(res, "Json/L", ResourceKind::LevelData), "packA");
    EXPECT_EQ(Origin(res, "Json/OnlyB", ResourceKind::LevelData), "packB");
    EXPECT_EQ(Origin(res, "Json/OnlyAssets", ResourceKind::LevelData), "assets");
    EXPECT_EQ(Origin(res, "Json/Nowhere", ResourceKind::LevelData), "<missing>");

    // Swapping the list swaps the winner, so precedence comes from the order given to the
    // constructor and not from the folder names.
    Resources reversed(assets, {packB, packA}, log);
    EXPECT_EQ(Origin(reversed, "Json/L", ResourceKind::LevelData), "packB");
}

TEST_F(ResourcesTest, ExtensionOrderWithinEachRoot) {
    // The pairs overlap to fix the whole order: a has png and svg and gives png, b has svg and jpg
    // and gives svg, c has jpg alone. Hence png, svg, jpg.
    Put(assets / "Texture/a.png", "png");
    Put(assets / "Texture/a.svg", "svg");
    Put(assets / "Texture/b.svg", "svg");
    Put(assets / "Texture/b.jpg", "jpg");
    Put(assets / "Texture/c.jpg", "jpg");
    Put(assets / "Japanese.txt", "exact name with extension");
    // The exact name is tried before any extension is added: d wins over d.json.
    Put(assets / "Json/d", "exact");
    Put(assets / "Json/d.json", "json");
    Put(assets / "Json/e.json", "json");
    Put(assets / "Json/e.txt", "txt");
    // The longer .layout.json goes before plain .json, which still serves layouts such as
    // Prefab/P.
    Put(assets / "Layout/L.layout.json", "layout.json");
    Put(assets / "Layout/L.json", "json");
    Put(assets / "Prefab/P.json", "json");
    // A pack's less preferred extension still beats the assets' preferred one.
    Put(packA / "Json/f.txt", "pack txt");
    Put(assets / "Json/f.json", "assets json");

    Resources res(assets, {packA}, log);
    EXPECT_EQ(Origin(res, "Texture/a", ResourceKind::Picture), "png");
    EXPECT_EQ(Origin(res, "Texture/b", ResourceKind::Picture), "svg");
    EXPECT_EQ(Origin(res, "Texture/c", ResourceKind::Picture), "jpg");
    EXPECT_EQ(Origin(res, "Japanese.txt", ResourceKind::Language), "exact name with extension");
    EXPECT_EQ(Origin(res, "Json/d", ResourceKind::Config), "exact");
    EXPECT_EQ(Origin(res, "Json/e", ResourceKind::Config), "json");
    EXPECT_EQ(Origin(res, "Layout/L", ResourceKind::Layout), "layout.json");
    EXPECT_EQ(Origin(res, "Prefab/P", ResourceKind::Layout), "json");
    EXPECT_EQ(Origin(res, "Json/f", ResourceKind::LevelData), "pack txt");
    // Pictures do not take text extensions and the other way round.
    EXPECT_EQ(Origin(res, "Json/e", ResourceKind::Picture), "<missing>");
    EXPECT_EQ(Origin(res, "Texture/c", ResourceKind::LevelData), "<missing>");
}

TEST_F(ResourcesTest, LoadTextIsByteExact) {
    // The explicit length of 19 keeps the part after the NUL; without it the string would end at
    // 13 bytes. The CR LF pair would expose newline conversion, and 0xff is not valid UTF-8, so
    // decoding would show too.
    const std::string bytes("line1\r\nline2\n\0tail\xff", 19);
    Put(assets / "Json/bin.txt", bytes);
    Resources res(assets, {}, log);
    EXPECT_EQ(res.LoadText("Json/bin", ResourceKind::LevelData), bytes);
}

TEST_F(ResourcesTest, LoadLayoutReportsMissingAndBrokenFiles) {
    Put(assets / "Layout/Good.layout.json", R"({"name": "Root", "children": []})");
    Put(assets / "Layout/Broken.layout.json", R"({"name": "Root", )");
    Resources res(assets, {}, log);

    auto good = res.LoadLayout("Layout/Good");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ((*good)["name"], "Root");
    EXPECT_TRUE(log.errors().empty());

    EXPECT_FALSE(res.LoadLayout("Layout/Nope").has_value());
    // Errors accumulate in the shared log, so the missing layout is entry 0 and the broken one
    // below is entry 1. ASSERT stops the test before an index past the end.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "layout Layout/Nope not found");

    EXPECT_FALSE(res.LoadLayout("Layout/Broken").has_value());
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_NE(log.errors()[1].find("Layout/Broken"), std::string::npos) << log.errors()[1];
    // "parse error" is the JSON library's own wording. Only fragments are matched, which leaves
    // the rest of the message free to change.
    EXPECT_NE(log.errors()[1].find("parse error"), std::string::npos) << log.errors()[1];
}

TEST_F(ResourcesTest, RawRequestsCompleteOnlyBetweenFrames) {
    Put(assets / "raw/English", "key=value\n");
    Resources res(assets, {}, log);
    const std::string raw = res.rawFolderPath();
    // Stops the test here if the path is empty, because calling front() on an empty string is
    // undefined.
    ASSERT_FALSE(raw.empty());
    EXPECT_EQ(raw.front(), '/');
    EXPECT_EQ(fs::path(raw), assets / "raw");

    auto first = res.RequestRaw(raw + "/English");
    EXPECT_FALSE(first->isDone());
    res.CompletePending();
    ASSERT_TRUE(first->isDone());
    EXPECT_TRUE(first->ok());
    EXPECT_EQ(first->text(), "key=value\n");
    EXPECT_TRUE(first->error().empty());

    // Asking again for a file that was already read must still start pending, so callers see the
    // same timing on every request.
    auto second = res.RequestRaw(raw + "/English");
    EXPECT_FALSE(second->isDone());
    res.CompletePending();
    EXPECT_TRUE(second->isDone());
}

TEST_F(ResourcesTest, RawRequestsOutsideTheFolderFailLikeMissingFiles) {
    Put(assets / "raw/English", "inside");
    Put(assets / "Json/Level.json", "level");
    // Has the raw folder's path as a string prefix, like assets2 above, but lies beside it.
    Put(dir.path() / "assets/raw2/English", "sibling folder");
    Put(dir.path() / "outside/secret", "secret");
    fs::create_symlink(dir.path() / "outside/secret", assets / "raw/link");
    Resources res(assets, {}, log);
    const std::string raw = res.rawFolderPath();

    // Several of these name files that exist, among them "raw/English", which is refused because
    // it is relative. The folder itself is refused with and without its trailing slash.
    const std::string refused[] = {
        raw + "/../Json/Level.json",           raw + "/Missing", raw + "/link", raw + "/", raw, raw + "2/English",
        (assets / "Json/Level.json").string(), "English",        "raw/English",
    };
    std::vector<std::shared_ptr<engine::RawRequest>> requests;
    for (const auto& path : refused) requests.push_back(res.RequestRaw(path));
    // One call settles the whole batch, good or bad.
    res.CompletePending();
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(refused[i]);
        // A refused request still becomes done. If it did not, code waiting on isDone() would wait
        // forever.
        EXPECT_TRUE(requests[i]->isDone());
        EXPECT_FALSE(requests[i]->ok());
        EXPECT_TRUE(requests[i]->text().empty());
        EXPECT_FALSE(requests[i]->error().empty());
    }
}

}  // namespace
