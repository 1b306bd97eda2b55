// The puzzle game on its real scene: how each kind of stage comes in, the
// still parts of the first 3 s, where a dragged part may go, trading slots
// while the finger is down, the release that solves a stage, the thumbnail,
// and stages that cannot be played.

#include "GameFixture.h"
#include "games/Puzzle/PuzzleGame.h"
#include "platform/Resources.h"
#include "platform/Scenes.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

class PuzzleGameTest : public GameFixture {
  protected:
    PuzzleGame& game() { return Component<PuzzleGame>(); }
    std::string Stage() { return "Stage_" + std::to_string(StageCounter::StageIndex); }
    std::string Part(int row, int col) {
        return Stage() + "/Part (" + std::to_string(row) + "," + std::to_string(col) + ")";
    }
    PuzzlePart& PartOf(const std::string& path) { return *Get(path).GetComponent<PuzzlePart>(); }
    // The screen position of the slot a part occupies.
    rt::Vector2 SlotOf(const std::string& path) {
        rt::SceneObject& part = Get(path);
        const rt::Vector3 now = part.localPosition;
        const rt::Vector2 slot = PartOf(path).OriginalPos;
        part.localPosition = {slot.x, slot.y, 0};
        const rt::Vector2 world = part.position().xy();
        part.localPosition = now;
        return world;
    }
    bool Home(const std::string& path) { return (At(path) - SlotOf(path)).Length() < 1e-2f; }
    void OpenStage(int stage) {
        StageCounter::StageIndex = stage;
        Open("PuzzleGame");
    }
    // Opens the stage and waits until the parts take drags.
    void OpenMoving(int stage) {
        OpenStage(stage);
        app.RunFor(4.1);
    }
};

TEST_F(PuzzleGameTest, StripsSlideInOneSecondPerSlotAndGridPartsFadeInHalfASecondApart) {
    // Stage 1: one row of two strips, from below; stage 2: one column of
    // two, from the left (in the order of their slots).
    for (int stage : {1, 2}) {
        ResetGames();
        OpenStage(stage);
        const PuzzleType type = stage == 1 ? PuzzleType::Horizontal : PuzzleType::Vertical;
        EXPECT_EQ(PartOf(Part(1, 1)).puzzleType, type);
        std::string first, second;
        for (const std::string& path : {Part(1, 1), stage == 1 ? Part(1, 2) : Part(2, 1)}) {
            const PuzzlePart& part = PartOf(path);
            ((stage == 1 ? part.Col : part.Row) == 1 ? first : second) = path;
        }
        const rt::Vector2 start = At(first);
        if (stage == 1)
            EXPECT_LT(start.y, 0) << "below the screen";
        else
            EXPECT_LT(start.x, 0) << "left of the screen";
        // The first step came with the start.
        app.RunFrames(28);
        EXPECT_FALSE(Home(first)) << stage;
        app.RunFrames(1);
        EXPECT_TRUE(Home(first)) << stage;
        EXPECT_FALSE(Home(second)) << stage;
        app.RunFrames(30);
        EXPECT_TRUE(Home(second)) << stage;
    }
    // Stage 5: a grid of four, invisible, each fading in over 1 s from
    // 0.5 s, 1 s, 1.5 s and 2 s.
    ResetGames();
    OpenStage(5);
    EXPECT_EQ(game().GetStageType(), PuzzleType::Mixed);
    std::vector<const rt::Image*> images;
    for (const auto& part : Get(Stage()).children()) {
        images.push_back(part->GetComponent<rt::Image>());
        EXPECT_TRUE(Home(Stage() + "/" + part->name()));
    }
    for (const rt::Image* image : images) EXPECT_EQ(image->color().a, 0);
    app.RunFrames(16);
    EXPECT_GT(images[0]->color().a, 0);
    EXPECT_EQ(images[1]->color().a, 0);
    app.RunFrames(45);
    EXPECT_GT(images[3]->color().a, 0);
    app.RunFor(1);
    for (const rt::Image* image : images) EXPECT_EQ(image->color().a, 1);
}

TEST_F(PuzzleGameTest, PartsTakeNoDragsForThreeSeconds) {
    OpenStage(5);
    app.RunFor(2.9);
    const std::string a = Part(1, 1);
    const rt::Vector2 start = At(a);
    std::size_t mark = Mark();
    // Onto another part: no sound and no trade.
    const PuzzleCell before{PartOf(a).Row, PartOf(a).Col};
    Drag(a, At(Part(2, 2)), 2);
    EXPECT_EQ(At(a), start);
    EXPECT_EQ((PuzzleCell{PartOf(a).Row, PartOf(a).Col}), before);
    EXPECT_EQ(Sounds(mark), std::vector<std::string>{});
    app.RunFor(0.2);
    mark = Mark();
    Drag(a, start + rt::Vector2{0, -50}, 2);
    EXPECT_EQ(Sounds(mark), std::vector<std::string>{"GoodStep"});
}

TEST_F(PuzzleGameTest, AStripFollowsTheFingerAlongItsColumnBetweenTheOutermostSlots) {
    // Stage 4: one column of three strips.
    OpenMoving(4);
    std::string top, bottom, middle;
    for (int row = 1; row <= 3; ++row) {
        const std::string path = Part(row, 1);
        const int slot = PartOf(path).Row;
        (slot == 1 ? top : slot == 3 ? bottom : middle) = path;
    }
    const rt::Vector2 start = At(middle);
    app.host().Press(start);
    app.RunFrames(1);
    for (rt::Vector2 to : {start + rt::Vector2{300, 40}, start + rt::Vector2{-500, -2000}}) {
        app.host().MoveTo(to);
        app.RunFrames(1);
        EXPECT_EQ(At(middle).x, start.x);
    }
    // No further down than the bottom slot (the bottom strip slid up meanwhile).
    EXPECT_FLOAT_EQ(At(middle).y, SlotOf(top).y - 2 * (SlotOf(top).y - start.y));
    app.host().Release();
    app.RunFrames(7);
    EXPECT_TRUE(Home(middle));
}

TEST_F(PuzzleGameTest, APartDraggedOverOthersTradesSlotsWithEachWhileTheFingerIsDown) {
    // Stage 3: one row of three strips; slots 1, 2, 3 hold Part (1,3),
    // Part (1,1) and Part (1,2).
    OpenMoving(3);
    const std::string a = Part(1, 3), b = Part(1, 1), c = Part(1, 2);
    ASSERT_EQ(PartOf(a).Col, 1);
    ASSERT_EQ(PartOf(b).Col, 2);
    ASSERT_EQ(PartOf(c).Col, 3);
    const rt::Vector2 slot1 = SlotOf(a), slot2 = SlotOf(b), slot3 = SlotOf(c);
    app.host().Press(slot1);
    app.RunFrames(1);
    app.host().MoveTo(slot1 + rt::Vector2{20, 0});
    app.RunFrames(1);
    app.host().MoveTo(slot2);
    app.RunFrames(1);
    // B takes A's slot at once and slides there in 0.2 s (its first step
    // came with the trade); A follows the finger.
    EXPECT_EQ(PartOf(b).Col, 1);
    EXPECT_EQ(PartOf(a).Col, 2);
    app.RunFrames(4);
    EXPECT_FALSE(Home(b));
    app.RunFrames(1);
    EXPECT_TRUE(Home(b));
    EXPECT_EQ(At(a), slot2);
    // On over C: C takes the slot A had then.
    app.host().MoveTo(slot3);
    app.RunFrames(2);
    EXPECT_EQ(PartOf(c).Col, 2);
    EXPECT_EQ(PartOf(a).Col, 3);
    EXPECT_EQ(PartOf(b).Col, 1);
    // Let go short of its slot: A slides into it in 0.2 s.
    app.host().MoveTo(slot3 - rt::Vector2{60, 0});
    app.RunFrames(1);
    app.host().Release();
    app.RunFrames(6);
    EXPECT_TRUE(Home(a));
    EXPECT_EQ(At(a), slot3);
    EXPECT_EQ(SlotOf(c), slot2);
    EXPECT_FALSE(Active("Like")) << "Part (1,2) stands in slot 2";
}

TEST_F(PuzzleGameTest, TheReleaseThatSolvesLocksEveryPartAndPraises) {
    OpenMoving(1);
    const std::size_t mark = Mark();
    Drag(Part(1, 2), At(Part(1, 1)), 3);
    const std::vector<std::string> heard = Sounds(mark, "once");
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], "GoodStep");
    EXPECT_EQ(heard[2], "Winner1");
    EXPECT_FALSE(Home(Part(1, 1))) << "the part traded with is still sliding home";
    EXPECT_FALSE(PuzzlePart::isDraggable);
    EXPECT_EQ(PuzzlePart::interval, 0);
    // "Like" 1 s later.
    app.RunFrames(29);
    EXPECT_FALSE(Active("Like"));
    app.RunFrames(1);
    EXPECT_TRUE(Active("Like"));
    const rt::Vector2 locked = At(Part(1, 1));
    Drag(Part(1, 1), locked + rt::Vector2{200, 0}, 3);
    EXPECT_EQ(At(Part(1, 1)), locked);
    Tap("Like/ReplayButton");
    app.RunFrames(1);
    EXPECT_EQ(StageCounter::StageIndex, 1);
    EXPECT_TRUE(StageCounter::IsReplay);
    EXPECT_EQ(Get("Counter").GetComponent<rt::Text>()->text(), "");
}

TEST_F(PuzzleGameTest, TheThumbnailShowsTheWholePictureFourTimesAsLargeWhileHeld) {
    OpenMoving(2);
    rt::SceneObject& button = Get("ThumbButton");
    const rt::Rect small = button.ScreenRect();
    const rt::Vector2 part = At(Part(1, 1));
    app.host().Press(small.center());
    app.RunFrames(1);
    const rt::Rect held = button.ScreenRect();
    EXPECT_FLOAT_EQ(held.width, small.width * 4);
    EXPECT_FLOAT_EQ(held.height, small.height * 4);
    EXPECT_FLOAT_EQ(held.y, small.y + small.height / 2 + 20);
    const rt::Image& thumb = *Get("Thumb").GetComponent<rt::Image>();
    EXPECT_EQ(thumb.picture(),
              runtime().resources().LoadPicture("Images/Games/Puzzle/Stage_2/Thumb"));
    EXPECT_LT(thumb.color().a, 0.1f) << "fading in";
    // Moving the finger drags nothing.
    app.host().MoveTo(part);
    app.RunFrames(2);
    EXPECT_EQ(At(Part(1, 1)), part);
    app.host().Release();
    app.RunFrames(1);
    EXPECT_EQ(button.ScreenRect(), small);
    EXPECT_EQ(thumb.picture()->name, "Photo");
    EXPECT_EQ(thumb.color(), rt::Color::White());
}

TEST_F(PuzzleGameTest, AGridLeftUnsolvedLeavesTheNextOneFadingInFromTheStart) {
    OpenStage(5);
    app.RunFrames(5);
    Back();
    EXPECT_EQ(PuzzlePart::interval, 2);
    OpenStage(8);
    // The first part of six fades in from 0.5 s, not after the four before.
    EXPECT_EQ(PuzzlePart::interval, 3);
    app.RunFrames(16);
    EXPECT_GT(Get(Stage()).GetChild(0)->GetComponent<rt::Image>()->color().a, 0);
}

// ---- broken layouts ------------------------------------------------------

class PuzzleInputTest : public GameFixture {
  protected:
    TestRuntime bare;
    void SetUp() override {
        GameFixture::SetUp();
        bare.WriteContent("Scenes/Build.json",
                          R"({"scenes": ["Scenes/GamesMainMenu.json", "Scenes/PuzzleGame.json"]})");
        bare.WriteContent("Scenes/GamesMainMenu.json", R"({"objects": []})");
    }
    // A puzzle of two stages, as `stages` gives them.
    void OpenPuzzle(const std::string& stages) {
        bare.WriteContent("Scenes/PuzzleGame.json", R"({"objects": [{"name": "Board",
            "rect": {"size": [400, 200]}, "components": [{"type": "SoundSource"},
            {"type": "PuzzleGame", "StageCount": 2}], "children": [)" +
                                                        stages + "]}]}");
        bare.runtime().Boot("PuzzleGame");
        bare.RunFrames(1);
    }
    static std::string Part(const char* name, int row, int col, int x) {
        return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) +
               R"(, 0], "rect": {"size": [200, 200]}, "components": [{"type": "Image"},
               {"type": "TriggerArea"}, {"type": "PuzzlePart", "Row": )" +
               std::to_string(row) + R"(, "Col": )" + std::to_string(col) + "}]}";
    }
    std::string sceneName() { return bare.runtime().scenes().activeSceneName(); }
};

TEST_F(PuzzleInputTest, AStageWithAPartNamedWithoutItsSlotIsPassedOver) {
    OpenPuzzle(R"({"name": "Stage_1", "active": false, "children": [)" +
               Part("Part (1,1)", 1, 2, -100) + ", " + Part("Piece", 1, 1, 100) +
               R"(]}, {"name": "Stage_2", "active": false,
               "children": [)" +
               Part("Part (1,1)", 1, 2, -100) + ", " + Part("Part (1,2)", 1, 1, 100) + "]}");
    EXPECT_TRUE(bare.LoggedError(
        "PuzzleGame: \"Board/Stage_1/Piece\" is not a part named \"Part (row,col)\""));
    EXPECT_EQ(StageCounter::StageIndex, 2);
    bare.RunFrames(1);
    EXPECT_EQ(sceneName(), "PuzzleGame");
    EXPECT_TRUE(bare.Find("Stage_2")->activeSelf());
}

TEST_F(PuzzleInputTest, TheLastStageSolvedLeadsToTheWinnerShow) {
    StageCounter::StageIndex = 2;
    OpenPuzzle(R"({"name": "Stage_2", "active": false, "children": [)" +
               Part("Part (1,1)", 1, 2, -100) + ", " + Part("Part (1,2)", 1, 1, 100) +
               "]}, {\"name\": \"Winner\"}");
    bare.RunFor(3.1);
    const rt::Vector2 from = bare.Find("Part (1,2)")->ScreenRect().center();
    const rt::Vector2 to = bare.Find("Part (1,1)")->ScreenRect().center();
    bare.host().Press(from);
    bare.RunFrames(1);
    for (int i = 1; i <= 4; ++i) {
        bare.host().MoveTo(from + (to - from) * (float(i) / 4));
        bare.RunFrames(1);
    }
    bare.host().Release();
    // The release's frame and 1 s.
    bare.RunFrames(30);
    EXPECT_FALSE(bare.Find("Winner")->activeSelf());
    bare.RunFrames(1);
    EXPECT_TRUE(bare.Find("Winner")->activeSelf());
    EXPECT_FALSE(bare.Find("Stage_2")->activeSelf());
    bare.RunFor(10);
    EXPECT_EQ(sceneName(), "GamesMainMenu");
}

TEST_F(PuzzleInputTest, AMissingStageEndsTheGameAtTheGamesMenu) {
    OpenPuzzle(R"({"name": "Stage_2", "children": []})");
    EXPECT_TRUE(bare.LoggedError("PuzzleGame: no active object \"Stage_1\" under \"Board\""));
    EXPECT_EQ(sceneName(), "GamesMainMenu");
}

}  // namespace
