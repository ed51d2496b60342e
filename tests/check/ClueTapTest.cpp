// Taps on what each puzzle's question and hint lead a player to, at the places the illustrations
// draw those things (read from the SVG source, not from the level data), judged against both
// languages' level data. The playthrough taps the data's own point and so cannot tell whether
// that point lies on the thing asked about.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/AnswerArea.h"
#include "core/GameDataManager.h"

namespace {

namespace fs = std::filesystem;

struct Point {
    double x, y;
};

// A game that reads no areas judges by the point alone.
bool ByPoint(velmora::SectionData section, Point p) {
    section.answer_area.clear();
    return velmora::IsRightTap(section, p.x, p.y);
}

enum class Tap { Wrong, Right, RightByPointAlone };

struct ClueTap {
    const char* name;
    int file, chapter, section;
    Point svg;  // in the illustration's own units: origin top left, y down
    Tap expected;
};

void PrintTo(const ClueTap& c, std::ostream* os) { *os << c.name; }

class DrawnClue : public testing::TestWithParam<ClueTap> {};

TEST_P(DrawnClue, IsJudgedAsTheTextLeadsAPlayerToExpect) {
    const ClueTap& c = GetParam();
    const Point tap{c.svg.x - 300, 400 - c.svg.y};
    for (const char* suffix : {"", "_en"}) {
        const fs::path file =
            fs::path(VELMORA_ASSETS) / "Json/Stage" / ("Stage" + std::to_string(c.file) + suffix + ".json");
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const velmora::JsonData data = velmora::GameDataManager::ParseJsonData(text.str());
        // Chapters are found by their id: a file may hold a later chapter before an earlier one is written.
        const auto chapter = std::find_if(data.stage.begin(), data.stage.end(),
                                          [&](const velmora::StageData& s) { return s.stageId == c.chapter; });
        ASSERT_NE(chapter, data.stage.end()) << "no chapter " << c.chapter;
        ASSERT_LE(c.section, static_cast<int>(chapter->section.size()));
        const velmora::SectionData& section = chapter->section[c.section - 1];
        SCOPED_TRACE(file.filename().string() + " " + section.sectionName);
        EXPECT_EQ(velmora::IsRightTap(section, tap.x, tap.y), c.expected != Tap::Wrong);
        // The clue itself must pass by the point alone too.
        if (c.expected == Tap::RightByPointAlone) {
            EXPECT_TRUE(ByPoint(section, tap));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, DrawnClue,
                         testing::Values(
                             // 1.1.1: all the visitor left by the door is dry; not the fire or the rain outside
                             ClueTap{"UmbrellaInTheStand", 1, 1, 1, {512, 590}, Tap::RightByPointAlone},
                             ClueTap{"VisitorsCoat", 1, 1, 1, {560, 350}, Tap::Right},
                             ClueTap{"VisitorsHat", 1, 1, 1, {560, 222}, Tap::Right},
                             ClueTap{"VosssInitialOnTheCoat", 1, 1, 1, {556, 300}, Tap::Right},
                             ClueTap{"RugForTheRack", 1, 1, 1, {320, 680}, Tap::Wrong},
                             ClueTap{"FireForTheVisitor", 1, 1, 1, {330, 470}, Tap::Wrong},
                             ClueTap{"RainOnTheWindowForTheVisitor", 1, 1, 1, {160, 140}, Tap::Wrong},
                             // 1.1.2: both seats under their dust sheets; not the tea table's vase
                             ClueTap{"SheetedArmchair", 1, 1, 2, {140, 575}, Tap::RightByPointAlone},
                             ClueTap{"ArmchairsTop", 1, 1, 2, {140, 480}, Tap::Right},
                             ClueTap{"SheetedFootstool", 1, 1, 2, {424, 640}, Tap::Right},
                             ClueTap{"VaseForTheSeats", 1, 1, 2, {330, 530}, Tap::Wrong},
                             ClueTap{"TableclothForTheSeats", 1, 1, 2, {330, 596}, Tap::Wrong},
                             ClueTap{"MarbleFireplaceForTheSeats", 1, 1, 2, {240, 420}, Tap::Wrong},
                             // 1.1.3: the mantel clock, and the tall clock the hint sends a player to compare it with
                             ClueTap{"MantelClock", 1, 1, 3, {322, 258}, Tap::RightByPointAlone},
                             ClueTap{"MantelClocksOpenGlassDoor", 1, 1, 3, {382, 262}, Tap::Right},
                             ClueTap{"CandlestickForTheClocks", 1, 1, 3, {420, 250}, Tap::Wrong},
                             ClueTap{"TallClockFace", 1, 1, 3, {492, 152}, Tap::Right},
                             ClueTap{"TallClockPendulum", 1, 1, 3, {478, 366}, Tap::Right},
                             // 1.1.4: the print on the sill, its next step on the rug, the window the rain gets in
                             // by and its forced latch
                             ClueTap{"BootPrintOnTheSill", 1, 1, 4, {110, 353}, Tap::RightByPointAlone},
                             ClueTap{"BootPrintsToe", 1, 1, 4, {168, 350}, Tap::Right},
                             ClueTap{"BootPrintOnTheRug", 1, 1, 4, {330, 726}, Tap::Right},
                             ClueTap{"OpenWindowPane", 1, 1, 4, {75, 203}, Tap::Right},
                             ClueTap{"ForcedLatch", 1, 1, 4, {114, 200}, Tap::Right},
                             ClueTap{"BoltedDoorForTheWayIn", 1, 1, 4, {570, 176}, Tap::Wrong},
                             ClueTap{"BurningFireForTheWayIn", 1, 1, 4, {330, 470}, Tap::Wrong},
                             // 1.2.1: the steps' ends, the untrodden path between the stakes, the tower itself, and the trails
                             // that leave the cottage the other way
                             ClueTap{"TowerBody", 1, 2, 1, {480, 300}, Tap::Right},
                             ClueTap{"TowerLamp", 1, 2, 1, {480, 76}, Tap::Right},
                             ClueTap{"MoonForTheTower", 1, 2, 1, {358, 130}, Tap::Wrong},
                             ClueTap{"TowerStepsLeftEnd", 1, 2, 1, {438, 490}, Tap::Right},
                             ClueTap{"TowerSteps", 1, 2, 1, {480, 484}, Tap::RightByPointAlone},
                             ClueTap{"TowerDoor", 1, 2, 1, {480, 440}, Tap::Right},
                             ClueTap{"PathBetweenStakes", 1, 2, 1, {388, 540}, Tap::Right},
                             ClueTap{"SmoothPathAtTheTowerEnd", 1, 2, 1, {450, 510}, Tap::Right},
                             ClueTap{"PathWhereItLeavesTheCottage", 1, 2, 1, {336, 572}, Tap::Right},
                             ClueTap{"TrailsForTheTower", 1, 2, 1, {190, 690}, Tap::Right},
                             // 1.2.2: the lantern on the headland, not the keeper's glowing window or door lantern, the fishing
                             // boat's light out at sea, nor the moon's glitter on the sea
                             ClueTap{"FalseLantern", 1, 2, 2, {94, 350}, Tap::RightByPointAlone},
                             ClueTap{"CottageWindowForTheFalseLight", 1, 2, 2, {192, 548}, Tap::Wrong},
                             ClueTap{"CottageDoorLanternForTheFalseLight", 1, 2, 2, {298, 527}, Tap::Wrong},
                             ClueTap{"MoonsGlitterForTheFalseLight", 1, 2, 2, {370, 352}, Tap::Wrong},
                             ClueTap{"FishingBoatsLightForTheFalseLight", 1, 2, 2, {566, 330}, Tap::Wrong},
                             // 1.2.3: the trails where they leave the cottage door, their middle, not the cave
                             ClueTap{"TrailsAtTheDoor", 1, 2, 3, {262, 632}, Tap::RightByPointAlone},
                             ClueTap{"TrailsMiddle", 1, 2, 3, {190, 690}, Tap::Right},
                             ClueTap{"TarpaulinForTheTrails", 1, 2, 3, {70, 724}, Tap::Wrong},
                             // the snow before the door, where the hint sends the player and both trails start
                             ClueTap{"SnowBeforeTheDoor", 1, 2, 3, {196, 624}, Tap::Right},
                             // the keeper's own trail to his woodpile and back, on every picture: one man's shoes
                             ClueTap{"KeepersWoodpileTrailForTheSecondMan", 1, 2, 3, {150, 636}, Tap::Wrong},
                             // 1.2.4: the tarpaulined heap in the cave, its barrel and the trails' end at the cave mouth; not the
                             // staves off the wreck, nor the woodpile the keeper's short trail goes to
                             ClueTap{"TarpaulinInTheCave", 1, 2, 4, {70, 745}, Tap::RightByPointAlone},
                             ClueTap{"BarrelAtTheTarpaulinsEdge", 1, 2, 4, {102, 784}, Tap::Right},
                             ClueTap{"StavesByTheWreck", 1, 2, 4, {214, 430}, Tap::Wrong},
                             ClueTap{"FirewoodByTheCottage", 1, 2, 4, {104, 578}, Tap::Wrong},
                             ClueTap{"ChoppingBlockForTheBrandy", 1, 2, 4, {150, 600}, Tap::Wrong},
                             ClueTap{"KeepersTrailToTheWoodpile", 1, 2, 4, {196, 624}, Tap::Wrong},
                             ClueTap{"TrailsEndAtTheCaveMouth", 1, 2, 4, {128, 742}, Tap::Right},
                             // 1.3.1: the glass on the cobbles, and the broken pane it fell from
                             ClueTap{"GlassOnTheCobbles", 1, 3, 1, {138, 594}, Tap::RightByPointAlone},
                             ClueTap{"BrokenPane", 1, 3, 1, {110, 350}, Tap::Right},
                             ClueTap{"WholeWindowForTheGlass", 1, 3, 1, {470, 400}, Tap::Wrong},
                             ClueTap{"BottleGlassByTheQuay", 1, 3, 1, {262, 690}, Tap::Wrong},
                             // 1.3.2: the open loft door, and the hoist the rope hangs from, and the rope itself
                             ClueTap{"LoftDoor", 1, 3, 2, {322, 222}, Tap::RightByPointAlone},
                             ClueTap{"HoistPulley", 1, 3, 2, {392, 86}, Tap::Right},
                             ClueTap{"CraneBeam", 1, 3, 2, {340, 74}, Tap::Right},
                             ClueTap{"RopeHalfWayDown", 1, 3, 2, {388, 420}, Tap::Right},
                             ClueTap{"ChainedDoors", 1, 3, 2, {300, 480}, Tap::Wrong},
                             ClueTap{"BrokenWindowForTheChests", 1, 3, 2, {110, 380}, Tap::Wrong},
                             ClueTap{"DrainpipeForTheChests", 1, 3, 2, {187, 400}, Tap::Wrong},
                             ClueTap{"ShutteredLoftWindowForTheChests", 1, 3, 2, {116, 228}, Tap::Wrong},
                             ClueTap{"IdleHoistsPulleyForTheChests", 1, 3, 2, {60, 190}, Tap::Wrong},
                             ClueTap{"IdleHoistsCoiledRopeForTheChests", 1, 3, 2, {60, 230}, Tap::Wrong},
                             // 1.3.3: the deep ruts and the hut's open doors they end in; not the bare cobbles
                             // beside them, the boat, nor the pipe
                             ClueTap{"HutDoorWhereTheRutsEnd", 1, 3, 3, {542, 640}, Tap::RightByPointAlone},
                             ClueTap{"TracksEndAtTheHut", 1, 3, 3, {545, 676}, Tap::Right},
                             ClueTap{"DeepRutsNearEnd", 1, 3, 3, {520, 750}, Tap::Right},
                             ClueTap{"DeepRutsWhereTheyTurn", 1, 3, 3, {470, 770}, Tap::Right},
                             ClueTap{"NailedBootPrintBesideTheRuts", 1, 3, 3, {378, 722}, Tap::Right},
                             ClueTap{"HutDoor", 1, 3, 3, {540, 640}, Tap::Right},
                             ClueTap{"HutWall", 1, 3, 3, {595, 600}, Tap::Right},
                             ClueTap{"HutsTallWallUnderTheRoof", 1, 3, 3, {500, 540}, Tap::Right},
                             ClueTap{"DeepRutsMidway", 1, 3, 3, {440, 652}, Tap::Right},
                             ClueTap{"CobblesWhereNoTrackRuns", 1, 3, 3, {330, 720}, Tap::Wrong},
                             ClueTap{"BoatAtTheQuay", 1, 3, 3, {115, 770}, Tap::Wrong},
                             ClueTap{"CobblesRightOfTheRuts", 1, 3, 3, {592, 780}, Tap::Wrong},
                             ClueTap{"StovePipeForTheTracks", 1, 3, 3, {577, 440}, Tap::Wrong},
                             // 1.3.4: the snow-capped stove pipe, and the snow on the hut's roof beside it; not the snow on a sill
                             ClueTap{"SnowCapOfThePipe", 1, 3, 4, {577, 382}, Tap::RightByPointAlone},
                             ClueTap{"StovePipe", 1, 3, 4, {577, 440}, Tap::RightByPointAlone},
                             ClueTap{"SnowOnTheHutRoof", 1, 3, 4, {528, 502}, Tap::Right},
                             ClueTap{"SnowOnAWindowSillForThePipe", 1, 3, 4, {470, 428}, Tap::Wrong},
                             ClueTap{"HutDoorForThePipe", 1, 3, 4, {540, 650}, Tap::Wrong},
                             // 1.4.1: the web across the porthole and the fixed stern windows: every way in from the sea
                             ClueTap{"WebInThePorthole", 1, 4, 1, {86, 300}, Tap::RightByPointAlone},
                             ClueTap{"SternWindowPane", 1, 4, 1, {195, 190}, Tap::Right},
                             ClueTap{"HangingLanternForTheWayIn", 1, 4, 1, {300, 88}, Tap::Wrong},
                             // 1.4.2: the stub on the strongbox and the new candles on the wall it is compared with
                             ClueTap{"CandleStub", 1, 4, 2, {280, 574}, Tap::RightByPointAlone},
                             ClueTap{"NewCandlesInTheSconce", 1, 4, 2, {528, 200}, Tap::Right},
                             ClueTap{"CrookedGlobeForTheCandle", 1, 4, 2, {130, 560}, Tap::Wrong},
                             // 1.4.3: anywhere on the crooked globe, the coin in its seam too; not the new mug
                             ClueTap{"CoinInTheSeam", 1, 4, 3, {156, 556}, Tap::RightByPointAlone},
                             ClueTap{"GlobesLowerHalf", 1, 4, 3, {100, 600}, Tap::Right},
                             ClueTap{"GlobesTopHalf", 1, 4, 3, {120, 515}, Tap::Right},
                             ClueTap{"CaptainsMugForTheGold", 1, 4, 3, {512, 446}, Tap::Wrong},
                             // 1.4.4: either clay-caked boot, its cuff, or its print on the mat; not the strongbox
                             ClueTap{"BootCuff", 1, 4, 4, {444, 605}, Tap::Right},
                             ClueTap{"BootPrintOnTheMat", 1, 4, 4, {470, 764}, Tap::Right},
                             ClueTap{"KitTagMarkedR", 1, 4, 4, {440, 612}, Tap::Right},
                             ClueTap{"CaptainsChartsForTheThief", 1, 4, 4, {527, 316}, Tap::Wrong},
                             ClueTap{"RightBoot", 1, 4, 4, {514, 660}, Tap::RightByPointAlone},
                             ClueTap{"LeftBoot", 1, 4, 4, {444, 650}, Tap::Right},
                             ClueTap{"ClayOnTheMat", 1, 4, 4, {414, 744}, Tap::Right},
                             ClueTap{"StrongboxForTheBoots", 1, 4, 4, {300, 680}, Tap::Wrong},
                             // 2.1.1: the hole in the third row and the book slumped into it, not the same row opposite
                             // nor the books lying flat in a full row
                             ClueTap{"GapInTheThirdRow", 2, 1, 1, {104, 290}, Tap::RightByPointAlone},
                             ClueTap{"SlumpedBook", 2, 1, 1, {115, 298}, Tap::Right},
                             ClueTap{"RightBookcaseThirdRow", 2, 1, 1, {490, 290}, Tap::Wrong},
                             ClueTap{"BooksLyingFlatInAFullRow", 2, 1, 1, {478, 396}, Tap::Wrong},
                             // 2.1.2: the charred corner, and the fireplace the hint sends a player to; not the basket nor the
                             // candle that was never lit
                             ClueTap{"CharredCorner", 2, 1, 2, {308, 478}, Tap::RightByPointAlone},
                             ClueTap{"BurntLogsUnderIt", 2, 1, 2, {310, 516}, Tap::Right},
                             ClueTap{"FireplaceOpening", 2, 1, 2, {310, 400}, Tap::Right},
                             ClueTap{"WastepaperBasket", 2, 1, 2, {286, 712}, Tap::Wrong},
                             ClueTap{"EmptiedBasketInside", 2, 1, 2, {286, 718}, Tap::Wrong},
                             ClueTap{"KindlingTwistLeftInTheAsh", 2, 1, 2, {278, 490}, Tap::Right},
                             ClueTap{"KindlingTwistRightInTheAsh", 2, 1, 2, {344, 494}, Tap::Right},
                             ClueTap{"UnlitCandleOnTheMantel", 2, 1, 2, {244, 292}, Tap::Wrong},
                             // 2.1.3: the open inkwell and its pen, the written sheet and the wet blot, the whole blotter; not the
                             // emptied basket
                             ClueTap{"Inkwell", 2, 1, 3, {480, 593}, Tap::RightByPointAlone},
                             ClueTap{"BlotsOnTheBlotter", 2, 1, 3, {420, 618}, Tap::RightByPointAlone},
                             ClueTap{"BlotterLeftEnd", 2, 1, 3, {384, 616}, Tap::Right},
                             ClueTap{"WrittenSheet", 2, 1, 3, {412, 616}, Tap::RightByPointAlone},
                             ClueTap{"WetBlot", 2, 1, 3, {460, 614}, Tap::RightByPointAlone},
                             ClueTap{"QuillInTheInkwell", 2, 1, 3, {466, 545}, Tap::Right},
                             ClueTap{"BlotterRightEnd", 2, 1, 3, {518, 616}, Tap::Right},
                             ClueTap{"EmptiedBasketForTheWriting", 2, 1, 3, {286, 740}, Tap::Wrong},
                             // 2.1.4: the spectacles and the armchair's seat they lie on; not the old man's, in their
                             // case or his portrait
                             ClueTap{"SpectaclesOnTheSeat", 2, 1, 4, {121, 654}, Tap::RightByPointAlone},
                             ClueTap{"ArmchairSeat", 2, 1, 4, {70, 670}, Tap::Right},
                             ClueTap{"ArmchairBack", 2, 1, 4, {120, 540}, Tap::Wrong},
                             ClueTap{"OldMansSpectaclesOnTheMantel", 2, 1, 4, {356, 311}, Tap::Wrong},
                             ClueTap{"SpectaclesInThePortrait", 2, 1, 4, {310, 178}, Tap::Wrong},
                             // 2.2.1: the empty slot in the frame and the pane leant against the wall, not the garden's rake
                             ClueTap{"EmptyFrameSlot", 2, 2, 1, {184, 371}, Tap::RightByPointAlone},
                             ClueTap{"LeantPane", 2, 2, 1, {287, 440}, Tap::Right},
                             ClueTap{"LeantPanesFoot", 2, 2, 1, {284, 478}, Tap::Right},
                             ClueTap{"EmptyFramesTopCorner", 2, 2, 1, {168, 336}, Tap::Right},
                             ClueTap{"RakeAgainstTheGlass", 2, 2, 1, {73, 418}, Tap::Wrong},
                             // 2.2.2: the bone on the snow and the dog asleep behind it, not the frozen water bowl nor the old
                             // bone the snow fell on
                             ClueTap{"BoneOnTheSnow", 2, 2, 2, {405, 526}, Tap::RightByPointAlone},
                             ClueTap{"FrozenWaterBowl", 2, 2, 2, {342, 584}, Tap::Wrong},
                             ClueTap{"FrozenBowlsNearRim", 2, 2, 2, {372, 580}, Tap::Wrong},
                             ClueTap{"DogAsleepBehindTheBone", 2, 2, 2, {382, 486}, Tap::RightByPointAlone},
                             ClueTap{"OldBoneUnderTheNightsSnow", 2, 2, 2, {285, 546}, Tap::Wrong},
                             // 2.2.3: the single track out and back and the wheelbarrow that made it; not the sled under the
                             // night's snow; the snowman is the next puzzle
                             ClueTap{"WheelTrack", 2, 2, 3, {300, 620}, Tap::RightByPointAlone},
                             ClueTap{"WheelTrackAtTheGreenhouse", 2, 2, 3, {175, 515}, Tap::Right},
                             ClueTap{"Wheelbarrow", 2, 2, 3, {120, 710}, Tap::Right},
                             ClueTap{"WheelTrackBackToTheBarrow", 2, 2, 3, {320, 694}, Tap::Right},
                             ClueTap{"SledUnderTheNightsSnow", 2, 2, 3, {78, 602}, Tap::Wrong},
                             ClueTap{"SnowHeapedHighOnTheSled", 2, 2, 3, {78, 572}, Tap::Wrong},
                             ClueTap{"SnowDriftedOverTheSledsRunners", 2, 2, 3, {60, 648}, Tap::Wrong},
                             ClueTap{"FrozenBowlBesideTheTrack", 2, 2, 3, {312, 590}, Tap::Wrong},
                             ClueTap{"SnowmansMiddle", 2, 2, 3, {500, 585}, Tap::Wrong},
                             // 2.2.4 (on its own picture): the hollow the thaw has opened in the snowman, a pot's rim in it; not
                             // the spare pots nor the box bush it has bared too, white with what is left of its snow
                             ClueTap{"PotRimInTheSnowman", 2, 2, 4, {500, 598}, Tap::RightByPointAlone},
                             ClueTap{"SlushOverTheHollow", 2, 2, 4, {486, 578}, Tap::RightByPointAlone},
                             ClueTap{"HollowUnderTheSlush", 2, 2, 4, {500, 580}, Tap::RightByPointAlone},
                             ClueTap{"SparePotsByThePath", 2, 2, 4, {290, 745}, Tap::Wrong},
                             ClueTap{"BoxBushInItsTub", 2, 2, 4, {568, 408}, Tap::Wrong},
                             ClueTap{"WetSnowLeftOnTheBoxBush", 2, 2, 4, {572, 386}, Tap::Wrong},
                             ClueTap{"KennelForThePot", 2, 2, 4, {390, 460}, Tap::Wrong},
                             ClueTap{"SnowmansMiddleRim", 2, 2, 4, {552, 584}, Tap::Right},
                             // 2.3.1: the brother's glass on the left of his plate, not a glass on the right
                             ClueTap{"BrothersGlass", 2, 3, 1, {60, 600}, Tap::RightByPointAlone},
                             ClueTap{"NiecesGlass", 2, 3, 1, {360, 600}, Tap::Wrong},
                             // 2.3.2: the open bottle and its cork beside it; the decanter holds only wine, the cruets are stoppered
                             ClueTap{"MedicineBottle", 2, 3, 2, {530, 210}, Tap::RightByPointAlone},
                             ClueTap{"CorkBesideTheBottle", 2, 3, 2, {572, 231}, Tap::Right},
                             ClueTap{"Decanter", 2, 3, 2, {464, 214}, Tap::Wrong},
                             ClueTap{"DecantersStopper", 2, 3, 2, {464, 154}, Tap::Wrong},
                             ClueTap{"StopperedCruetOnTheTable", 2, 3, 2, {386, 565}, Tap::Wrong},
                             // 2.3.3 (searched): the glove's tips, the palm's dug soil and what was spilt; not the fern, nor what
                             // the search and the evening left about the room
                             ClueTap{"GloveFingertips", 2, 3, 3, {84, 322}, Tap::RightByPointAlone},
                             ClueTap{"SpiltSoilOnTheFloor", 2, 3, 3, {150, 430}, Tap::Right},
                             ClueTap{"FernsSmoothSoil", 2, 3, 3, {304, 242}, Tap::Wrong},
                             ClueTap{"PalmSoil", 2, 3, 3, {124, 344}, Tap::RightByPointAlone},
                             ClueTap{"PalmFronds", 2, 3, 3, {160, 250}, Tap::Wrong},
                             ClueTap{"NapkinByThePushedBackChair", 2, 3, 3, {200, 782}, Tap::Wrong},
                             ClueTap{"SideboardLeftOpenByTheSearch", 2, 3, 3, {472, 312}, Tap::Wrong},
                             ClueTap{"NiecesShawlOnHerChair", 2, 3, 3, {300, 770}, Tap::Wrong},
                             // 2.3.4 (on its own picture): the right-hand place laid fork right, knife left, anywhere on it
                             ClueTap{"SwappedPlate", 2, 3, 4, {480, 670}, Tap::RightByPointAlone},
                             ClueTap{"ForkOnTheRight", 2, 3, 4, {538, 640}, Tap::Right},
                             ClueTap{"KnifeOnTheLeft", 2, 3, 4, {422, 650}, Tap::Right},
                             ClueTap{"NiecesPlace", 2, 3, 4, {300, 670}, Tap::Wrong},
                             ClueTap{"BrothersPlace", 2, 3, 4, {120, 670}, Tap::Wrong},
                             // 2.4.1: the scrawled sheets in the greatcoat's pocket, not the paper on the table beside it
                             ClueTap{"ScrawledSheets", 2, 4, 1, {573, 304}, Tap::RightByPointAlone},
                             ClueTap{"GreatcoatPocket", 2, 4, 1, {571, 336}, Tap::RightByPointAlone},
                             ClueTap{"GreatcoatPocketCorner", 2, 4, 1, {596, 350}, Tap::Right},
                             ClueTap{"ScrawledSheetsLeftEdge", 2, 4, 1, {544, 290}, Tap::RightByPointAlone},
                             ClueTap{"MorningPaperOnTheTable", 2, 4, 1, {524, 388}, Tap::Wrong},
                             // 2.4.2: the hatbox, lid to soaked foot, the drips off the bench and the pool below; not the dry
                             // suitcase beside it nor the hamper, and the vase's flowers stand in plain sight
                             ClueTap{"Hatbox", 2, 4, 2, {139, 440}, Tap::RightByPointAlone},
                             ClueTap{"HatboxsWetFoot", 2, 4, 2, {139, 464}, Tap::RightByPointAlone},
                             ClueTap{"DripsOffTheBench", 2, 4, 2, {146, 522}, Tap::Right},
                             ClueTap{"PoolOnTheFloor", 2, 4, 2, {146, 572}, Tap::Right},
                             ClueTap{"HatboxsTiedLid", 2, 4, 2, {139, 406}, Tap::Right},
                             ClueTap{"LeafTipUnderTheLid", 2, 4, 2, {156, 428}, Tap::RightByPointAlone},
                             ClueTap{"SuitcaseBesideIt", 2, 4, 2, {90, 440}, Tap::Wrong},
                             ClueTap{"HamperUnderTheTable", 2, 4, 2, {488, 524}, Tap::Wrong},
                             ClueTap{"FlowersInTheVase", 2, 4, 2, {452, 310}, Tap::Wrong},
                             // 2.4.3: the trench dug from the steps to the drift, not this morning's sledge tracks
                             ClueTap{"TrenchFromTheSteps", 2, 4, 3, {260, 520}, Tap::RightByPointAlone},
                             ClueTap{"SpadeInTheDrift", 2, 4, 3, {272, 424}, Tap::Right},
                             ClueTap{"SledgeTracks", 2, 4, 3, {342, 510}, Tap::Wrong},
                             ClueTap{"PoliceSledge", 2, 4, 3, {352, 432}, Tap::Wrong},
                             ClueTap{"PackedSuitcaseOnlyMeantToGo", 2, 4, 3, {62, 440}, Tap::Wrong},
                             // 2.4.4: glasses, snowy boots, a hat in his left hand; the others, one of the first two
                             ClueTap{"NephewsCoat", 2, 4, 4, {116, 700}, Tap::RightByPointAlone},
                             ClueTap{"NephewsSpectacles", 2, 4, 4, {116, 634}, Tap::Right},
                             ClueTap{"NephewsSnowyBoots", 2, 4, 4, {118, 778}, Tap::Right},
                             ClueTap{"HatInHisLeftHand", 2, 4, 4, {150, 746}, Tap::Right},
                             ClueTap{"ButlersCandleInHisRightHand", 2, 4, 4, {266, 724}, Tap::Wrong},
                             ClueTap{"ButlerInSpectacles", 2, 4, 4, {300, 640}, Tap::Wrong},
                             ClueTap{"GardenerInSnowyBoots", 2, 4, 4, {484, 770}, Tap::Wrong},
                             // 3.1.1: the Countess's case upside down, not the case beside it nor the shut window
                             ClueTap{"UpsideDownCase", 3, 1, 1, {455, 62}, Tap::RightByPointAlone},
                             ClueTap{"CaseBesideIt", 3, 1, 1, {120, 64}, Tap::Wrong},
                             ClueTap{"ShutWindowForTheCase", 3, 1, 1, {300, 250}, Tap::Wrong},
                             // 3.1.2: the window, the snow on its sill and the cord out of its gap; not what the guard's
                             // search left open nor the pale cords that hang inside
                             ClueTap{"SnowOnTheSill", 3, 1, 2, {409, 337}, Tap::RightByPointAlone},
                             ClueTap{"WindowPane", 3, 1, 2, {300, 250}, Tap::Right},
                             ClueTap{"CordOnTheHandle", 3, 1, 2, {220, 192}, Tap::Right},
                             ClueTap{"CordAtTheGap", 3, 1, 2, {326, 169}, Tap::Right},
                             ClueTap{"SnowOnTheSillsFrontEdge", 3, 1, 2, {466, 354}, Tap::Right},
                             ClueTap{"WindowFrame", 3, 1, 2, {134, 250}, Tap::Right},
                             ClueTap{"HatBoxOnTheSeat", 3, 1, 2, {480, 495}, Tap::Wrong},
                             ClueTap{"HatBoxLidFromTheSearch", 3, 1, 2, {560, 516}, Tap::Wrong},
                             ClueTap{"GreenCasesLidFromTheSearch", 3, 1, 2, {130, 22}, Tap::Wrong},
                             ClueTap{"GreenCasesStrap", 3, 1, 2, {84, 150}, Tap::Wrong},
                             ClueTap{"WashCabinetFromTheSearch", 3, 1, 2, {534, 240}, Tap::Wrong},
                             ClueTap{"BellPullByTheWindow", 3, 1, 2, {110, 240}, Tap::Wrong},
                             ClueTap{"BellPullsTassel", 3, 1, 2, {112, 316}, Tap::Wrong},
                             // 3.1.3: the railwayman's button on the carpet, not the boots, the Countess's glove or Holm's
                             // slipper and cuff link on the floor beside it, her tea or the guard's lantern
                             ClueTap{"ButtonOnTheCarpet", 3, 1, 3, {380, 722}, Tap::RightByPointAlone},
                             ClueTap{"BootsForTheButton", 3, 1, 3, {190, 664}, Tap::Wrong},
                             ClueTap{"CountesssGlovesOnHerSeat", 3, 1, 3, {380, 502}, Tap::Wrong},
                             ClueTap{"CountesssGloveOnTheFloor", 3, 1, 3, {476, 656}, Tap::Wrong},
                             ClueTap{"HolmsSlipperOnTheCarpet", 3, 1, 3, {290, 652}, Tap::Wrong},
                             ClueTap{"SlippersTwinUnderTheBunk", 3, 1, 3, {104, 676}, Tap::Wrong},
                             ClueTap{"TeaCupForTheButton", 3, 1, 3, {355, 372}, Tap::Wrong},
                             ClueTap{"GuardsLanternForTheButton", 3, 1, 3, {241, 366}, Tap::Wrong},
                             ClueTap{"HolmsCuffLinkOnTheFloor", 3, 1, 3, {250, 752}, Tap::Wrong},
                             // 3.1.4: Holm's snowy boots, not the button, his watch put out on the table nor the snow
                             // blown in on the sill
                             ClueTap{"WatchForTheBoots", 3, 1, 4, {384, 371}, Tap::Wrong},
                             ClueTap{"SnowyBoots", 3, 1, 4, {190, 664}, Tap::RightByPointAlone},
                             ClueTap{"SnowOnTheLeftBootsToe", 3, 1, 4, {170, 666}, Tap::RightByPointAlone},
                             ClueTap{"SnowOnTheRightBootsToe", 3, 1, 4, {222, 666}, Tap::RightByPointAlone},
                             ClueTap{"MeltUnderTheBoots", 3, 1, 4, {180, 694}, Tap::RightByPointAlone},
                             ClueTap{"ButtonForTheBoots", 3, 1, 4, {380, 722}, Tap::Wrong},
                             ClueTap{"CuffLinkForTheBoots", 3, 1, 4, {250, 752}, Tap::Wrong},
                             ClueTap{"SillSnowForTheBoots", 3, 1, 4, {406, 336}, Tap::Wrong},
                             // 3.2.1: the guard's keys in the far door's lock, or the door they hang in; not the lamps nor the
                             // steward's pantry key in the hatch's own lock, nor the pantry hatch it opens
                             ClueTap{"KeysInTheFarDoor", 3, 2, 1, {324, 352}, Tap::RightByPointAlone},
                             ClueTap{"FarDoorsWindow", 3, 2, 1, {300, 266}, Tap::Right},
                             ClueTap{"FarDoorsFoot", 3, 2, 1, {270, 400}, Tap::Right},
                             ClueTap{"StewardsKeyInTheHatchLock", 3, 2, 1, {204, 337}, Tap::Wrong},
                             ClueTap{"PantryHatch", 3, 2, 1, {195, 307}, Tap::Wrong},
                             ClueTap{"PantryCupOnTheLedge", 3, 2, 1, {182, 320}, Tap::Wrong},
                             ClueTap{"KeysHangingBelowTheLock", 3, 2, 1, {346, 384}, Tap::Right},
                             ClueTap{"LampForTheKeys", 3, 2, 1, {180, 60}, Tap::Wrong},
                             // 3.2.2: the false moustache, not the steward's cap, the napkin or bow tie in the aisle, the diner's
                             // glove on the floor nor the plate
                             ClueTap{"PlateForTheMoustache", 3, 2, 2, {150, 484}, Tap::Wrong},
                             ClueTap{"FalseMoustache", 3, 2, 2, {212, 690}, Tap::RightByPointAlone},
                             ClueTap{"NapkinInTheAisle", 3, 2, 2, {325, 617}, Tap::Wrong},
                             ClueTap{"BowTieInTheAisle", 3, 2, 2, {360, 730}, Tap::Wrong},
                             ClueTap{"DinersGloveOnTheFloor", 3, 2, 2, {230, 764}, Tap::Wrong},
                             ClueTap{"StewardsCapForTheMoustache", 3, 2, 2, {152, 384}, Tap::Wrong},
                             // 3.2.3: the newspaper with its eye holes, not the one on the left table with a cutting taken
                             // out, the left table's two cups, the cello case nor the coffee cup
                             ClueTap{"Newspaper", 3, 2, 3, {506, 534}, Tap::RightByPointAlone},
                             ClueTap{"CelloCaseForTheNewspaper", 3, 2, 3, {73, 649}, Tap::Wrong},
                             ClueTap{"CutNewspaperOnTheLeftTable", 3, 2, 3, {114, 490}, Tap::Wrong},
                             ClueTap{"SecondCupOnTheLeftTable", 3, 2, 3, {112, 446}, Tap::Wrong},
                             ClueTap{"CoffeeCupForTheNewspaper", 3, 2, 3, {540, 462}, Tap::Wrong},
                             // 3.2.4: the cello case with the cut cord caught in its lid, anywhere on the case or the cord's
                             // frayed end; not the pantry hatch the steward has opened nor the glove on the floor
                             ClueTap{"CordCaughtInTheCelloLid", 3, 2, 4, {76, 664}, Tap::RightByPointAlone},
                             ClueTap{"CordsFrayedEnd", 3, 2, 4, {72, 702}, Tap::Right},
                             ClueTap{"GloveForTheCelloCase", 3, 2, 4, {230, 764}, Tap::Wrong},
                             ClueTap{"CelloCaseNeck", 3, 2, 4, {60, 540}, Tap::Right},
                             ClueTap{"NewspaperForTheCelloCase", 3, 2, 4, {506, 534}, Tap::Wrong},
                             ClueTap{"OpenPantryHatch", 3, 2, 4, {195, 312}, Tap::Wrong},
                             // 3.3.1: Brandt, the blue-grey thread left where his button was; not Miss Wren, nor the spare coat whose
                             // threads are white
                             ClueTap{"MissingButton", 3, 3, 1, {210, 640}, Tap::RightByPointAlone},
                             ClueTap{"Porter", 3, 3, 1, {210, 700}, Tap::Right},
                             ClueTap{"QuietLady", 3, 3, 1, {524, 600}, Tap::Wrong},
                             ClueTap{"SpareCoatsWhiteThreads", 3, 3, 1, {534, 256}, Tap::Wrong},
                             // 3.3.2: the warm paste pot on the stove, not the kettle beside it, the tea nor the dried pot on the floor
                             ClueTap{"PastePot", 3, 3, 2, {124, 460}, Tap::RightByPointAlone},
                             ClueTap{"WetPasteOnTheBrush", 3, 3, 2, {146, 404}, Tap::Right},
                             ClueTap{"Kettle", 3, 3, 2, {52, 462}, Tap::Wrong},
                             ClueTap{"MugOfTea", 3, 3, 2, {298, 638}, Tap::Wrong},
                             ClueTap{"DriedLabelPastePot", 3, 3, 2, {92, 764}, Tap::Wrong},
                             ClueTap{"OldLabelOnTheTrunk", 3, 3, 2, {180, 512}, Tap::Wrong},
                             // 3.3.3: the hat box on its false bottom, anywhere on it, not its twin, the cloak, the label
                             // pasted on the crate tonight nor the uncovered birdcage
                             ClueTap{"FalseBottom", 3, 3, 3, {234, 236}, Tap::RightByPointAlone},
                             ClueTap{"HatBoxLid", 3, 3, 3, {228, 162}, Tap::Right},
                             ClueTap{"PaperStripOverTheJoin", 3, 3, 3, {272, 220}, Tap::Right},
                             ClueTap{"PlainHatBox", 3, 3, 3, {88, 222}, Tap::Wrong},
                             ClueTap{"CloakForTheJewels", 3, 3, 3, {395, 420}, Tap::Wrong},
                             ClueTap{"NewLabelOnTheCrate", 3, 3, 3, {298, 696}, Tap::Wrong},
                             ClueTap{"UncoveredBirdcage", 3, 3, 3, {486, 740}, Tap::Wrong},
                             // 3.3.4: the cloak on Brandt's peg, or the kit bag under it; not Brandt, Miss Wren, her birdcage,
                             // the spare porter's coat nor the crate's new label beside the bag
                             ClueTap{"CloakOnThePeg", 3, 3, 4, {395, 420}, Tap::RightByPointAlone},
                             ClueTap{"CloaksHood", 3, 3, 4, {395, 296}, Tap::Right},
                             ClueTap{"CloaksHem", 3, 3, 4, {395, 540}, Tap::Right},
                             ClueTap{"KitBagBelowTheCloak", 3, 3, 4, {386, 700}, Tap::Right},
                             ClueTap{"BirdcageForTheCloak", 3, 3, 4, {486, 740}, Tap::Wrong},
                             ClueTap{"PorterForTheCloak", 3, 3, 4, {210, 640}, Tap::Wrong},
                             ClueTap{"QuietLadyForTheCloak", 3, 3, 4, {524, 600}, Tap::Wrong},
                             ClueTap{"SpareCoatForTheDisguise", 3, 3, 4, {534, 300}, Tap::Wrong},
                             ClueTap{"NewLabelOnTheCrateForTheDisguise", 3, 3, 4, {318, 696}, Tap::Wrong},
                             // 3.4.1: the boot prints from the van's door, all the way; not the porter's between his
                             // wheel tracks, nor the passengers' from the carriage steps
                             ClueTap{"PrintsFromTheVan", 3, 4, 1, {232, 470}, Tap::Right},
                             ClueTap{"PrintsAtTheVanDoor", 3, 4, 1, {166, 464}, Tap::Right},
                             ClueTap{"PrintsPastTheSteps", 3, 4, 1, {320, 468}, Tap::Right},
                             ClueTap{"PrintsBelowTheBuckets", 3, 4, 1, {380, 586}, Tap::Right},
                             ClueTap{"PrintsAtTheCloakedFigure", 3, 4, 1, {454, 768}, Tap::Right},
                             ClueTap{"PorterPrints", 3, 4, 1, {113, 531}, Tap::Wrong},
                             ClueTap{"TrampledSnowAtTheSteps", 3, 4, 1, {318, 510}, Tap::Wrong},
                             ClueTap{"TrampledSnowNextToTheTurn", 3, 4, 1, {352, 502}, Tap::Wrong},
                             ClueTap{"PrintsWhereTheyTurnDown", 3, 4, 1, {376, 490}, Tap::Right},
                             ClueTap{"WomansPrintsFromTheSteps", 3, 4, 1, {266, 563}, Tap::Wrong},
                             // 3.4.2: the cloaked figure and its hat box on the false bottom; not the hooded woman from the carriage
                             // nor her plain box
                             ClueTap{"HatBoxOnItsFalseBottom", 3, 4, 2, {470, 728}, Tap::Right},
                             ClueTap{"CloakedFigure", 3, 4, 2, {530, 700}, Tap::Right},
                             ClueTap{"CloakedFiguresHood", 3, 4, 2, {530, 596}, Tap::Right},
                             ClueTap{"WomansHatBox", 3, 4, 2, {270, 610}, Tap::Wrong},
                             ClueTap{"HoodedWomanFromTheCarriage", 3, 4, 2, {222, 500}, Tap::Wrong},
                             ClueTap{"GentlemansBag", 3, 4, 2, {306, 573}, Tap::Wrong},
                             ClueTap{"StationPorter", 3, 4, 2, {40, 700}, Tap::Wrong},
                             // 3.4.3: the waiting room's window with the helmet, not the booking clerk in his cap
                             ClueTap{"WaitingRoomWindow", 3, 4, 3, {536, 314}, Tap::RightByPointAlone},
                             ClueTap{"WaitingRoomWindowCorner", 3, 4, 3, {496, 366}, Tap::Right},
                             ClueTap{"BookingClerksCap", 3, 4, 3, {536, 150}, Tap::Wrong},
                             // 3.4.4: the bucket with its snow dug open, not the one beside it, the constable nor the snow
                             // the station porter shovelled
                             ClueTap{"DugOpenBucket", 3, 4, 4, {470, 548}, Tap::RightByPointAlone},
                             ClueTap{"WholeSnowBucket", 3, 4, 4, {410, 548}, Tap::Wrong},
                             ClueTap{"WholeSnowBucketRim", 3, 4, 4, {430, 540}, Tap::Wrong},
                             ClueTap{"ConstableForTheJewels", 3, 4, 4, {376, 700}, Tap::Wrong},
                             ClueTap{"PortersSnowHeap", 3, 4, 4, {258, 772}, Tap::Wrong},
                             ClueTap{"PortersShovel", 3, 4, 4, {222, 718}, Tap::Wrong},
                             ClueTap{"PorterShovelling", 3, 4, 4, {176, 700}, Tap::Wrong}),
                         [](const testing::TestParamInfo<ClueTap>& info) { return std::string(info.param.name); });

}  // namespace
