// Taking strokes back, and the board kept across scenes and restarts: the
// file's format, damaged files set aside, and what an undo may touch.

#include <filesystem>
#include <fstream>
#include <optional>

#include "drawing/BoardFile.h"
#include "drawing/CanvasFixture.h"
#include "platform/Log.h"
#include "platform/SceneTree.h"
#include "platform/Workers.h"

namespace {

namespace fs = std::filesystem;

using UndoTest = CanvasFixture;

// The pixels that differ between two copies of the board.
std::size_t Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) n += std::memcmp(&a[i], &b[i], 4) != 0;
    return n;
}

TEST_F(UndoTest, EachUndoTakesBackOneStrokeExactly) {
    std::vector<std::vector<std::uint8_t>> before;
    // Crossing strokes in three colours, each over the last.
    const rt::Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}};
    for (int i = 0; i < 3; ++i) {
        before.push_back(Pixels());
        Drawable::Pen_Colour = colours[i];
        Press(2 + 5 * float(i), 3);
        Move(30, 25 - 5 * float(i));
        Release();
    }
    EXPECT_EQ(canvas().undoableStrokes(), 3u);
    for (int i = 2; i >= 0; --i) {
        const std::vector<std::uint8_t> painted = Pixels();
        ASSERT_TRUE(canvas().UndoStroke());
        EXPECT_EQ(Pixels(), before[std::size_t(i)]) << "stroke " << i;
        // Nothing changes but what the stroke changed.
        EXPECT_EQ(Differing(painted, Pixels()), Differing(painted, before[std::size_t(i)]));
    }
    EXPECT_FALSE(canvas().UndoStroke());
    EXPECT_TRUE(Painted().empty());
}

TEST_F(UndoTest, TheLastThirtyStrokesCanBeTakenBack) {
    Drawable::Pen_Width = 0;
    for (int i = 0; i < 35; ++i) Tap(float(i % kWidth), float(i % kHeight));
    EXPECT_EQ(canvas().undoableStrokes(), 30u);
    int undone = 0;
    while (canvas().UndoStroke()) ++undone;
    EXPECT_EQ(undone, 30);
    // The five oldest taps stay.
    EXPECT_EQ(Painted(), (std::vector<std::string>{"0,0", "1,1", "2,2", "3,3", "4,4"}));
}

TEST_F(UndoTest, AStrokeLeftOpenOverAControlIsUndoneWhole) {
    Press(10, 10);
    Move(20, 10);
    // The finger slides onto a control and lifts there: the canvas never saw the release.
    Drawable::SetIsDraw(false);
    Release();
    EXPECT_TRUE(canvas().UndoStroke());
    EXPECT_TRUE(Painted().empty());
}

TEST_F(UndoTest, ANewBoardForgetsTheStrokes) {
    Tap(10, 10);
    canvas().ResetCanvas();
    EXPECT_EQ(canvas().undoableStrokes(), 0u);
    EXPECT_FALSE(canvas().UndoStroke());
}

rt::Picture Board(int w, int h) {
    rt::Picture p;
    p.width = w;
    p.height = h;
    p.pixels.assign(std::size_t(w) * std::size_t(h) * 4, 0);
    for (std::size_t i = 0; i < p.pixels.size(); i += 4)
        if ((i / 4) % 7 < 3) p.pixels[i] = p.pixels[i + 3] = 255;  // runs of red
    return p;
}

TEST(BoardFileFormat, ComesBackWholeAndRefusesDamage) {
    const rt::Picture board = Board(13, 5);
    const std::string bytes = boardfile::Encode(board);
    std::string problem;
    auto back = boardfile::Decode(bytes, 13, 5, problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(back->pixels, board.pixels);

    struct Case {
        const char* what;
        std::string bytes;
        const char* problem;
    };
    std::string flipped = bytes;
    flipped[30] ^= 0x10;
    std::string counted = bytes;  // a run length changed and the checksum made to match
    counted[20] = char(counted[20] + 1);
    std::string resummed = counted.substr(0, counted.size() - 8);
    {
        std::uint64_t hash = 1469598103934665603ull;
        for (char c : resummed) hash = (hash ^ std::uint8_t(c)) * 1099511628211ull;
        for (int i = 0; i < 8; ++i) resummed.push_back(char((hash >> (8 * i)) & 0xFF));
    }
    for (const Case& c : {Case{"a changed byte", flipped, "checksum"},
                          Case{"cut short", bytes.substr(0, bytes.size() - 9), "checksum"},
                          Case{"empty", "", "no drawing board"},
                          Case{"another file", "{\"settings\": 1}", "no drawing board"},
                          Case{"runs that do not add up", resummed, "runs"}}) {
        EXPECT_FALSE(boardfile::Decode(c.bytes, 13, 5, problem)) << c.what;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
    }
    EXPECT_FALSE(boardfile::Decode(bytes, 12, 5, problem));  // another board size
    EXPECT_NE(problem.find("13 x 5"), std::string::npos) << problem;
}

class KeptBoardTest : public CanvasFixture {
  protected:
    void SetUp() override {
        Drawable::Pen_Colour = {1, 0, 0, 1};
        Drawable::Pen_Width = 3;
        Drawable::SetIsDraw(true);
        Build(kKeep);
    }
    static constexpr const char* kKeep = R"(, "keepAs": "drawing.board")";
    fs::path File() { return app.settingsDir() / "drawing.board"; }
    // The scene ends (its objects are destroyed) and a new one is built.
    void Reopen() {
        app.runtime().tree().ClearScene();
        Build(kKeep);
    }
    bool Logged(const std::string& text) {
        for (auto& line : app.runtime().log().lines())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(KeptBoardTest, TheBoardIsKeptWhenTheSceneEndsAndAfterARestart) {
    Press(5, 5);
    Move(30, 20);
    Release();
    const std::vector<std::uint8_t> drawn = Pixels();
    // Each finished stroke is written at once, beside the frames: a killed
    // app or a closed tab loses nothing.
    app.RunFrames(1);
    app.runtime().workers().WaitIdle();
    std::string problem;
    const std::optional<rt::Picture> written = boardfile::Load(File(), kWidth, kHeight, problem);
    ASSERT_TRUE(written) << problem;
    EXPECT_EQ(written->pixels, drawn);
    Reopen();
    EXPECT_TRUE(fs::exists(File()));
    EXPECT_EQ(Pixels(), drawn);

    // The app quits: kept again, and there after a restart.
    Tap(20, 5);
    const std::vector<std::uint8_t> more = Pixels();
    app.runtime().Shutdown();
    app.Restart();
    Build(kKeep);
    EXPECT_EQ(Pixels(), more);
    // No temporary file is left beside it.
    for (auto& entry : fs::directory_iterator(app.settingsDir()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(KeptBoardTest, ANewBoardIsKeptAsANewBoard) {
    Tap(10, 10);
    Reopen();
    canvas().ResetCanvas();
    Reopen();
    EXPECT_TRUE(Painted().empty());
}

TEST_F(KeptBoardTest, ADamagedFileIsSetAsideAndAFreshBoardIsUsed) {
    for (const std::string& damage : {std::string("not a board"), std::string()}) {
        app.runtime().tree().ClearScene();
        fs::create_directories(app.settingsDir());
        std::ofstream(File(), std::ios::binary) << damage;
        Build(kKeep);
        EXPECT_TRUE(Painted().empty());
        EXPECT_FALSE(fs::exists(File()));
        EXPECT_TRUE(Logged("started a fresh board"));
    }
    EXPECT_TRUE(fs::exists(app.settingsDir() / "drawing.board.broken-1"));
    EXPECT_TRUE(fs::exists(app.settingsDir() / "drawing.board.broken-2"));
    // The fresh board is kept from now on.
    Tap(10, 10);
    Reopen();
    EXPECT_EQ(Painted(), Square(7, 7, 13, 13));
}

TEST_F(KeptBoardTest, ABoardThatCannotBeWrittenIsLoggedAndTheAppGoesOn) {
    Tap(10, 10);
    app.runtime().workers().WaitIdle();
    // The settings folder is a file: nothing can be written into it. The next
    // stroke's write fails beside the frames and is told when the scene ends.
    fs::remove_all(app.settingsDir());
    std::ofstream(app.settingsDir()) << "in the way";
    Tap(20, 5);
    app.runtime().tree().ClearScene();
    EXPECT_TRUE(Logged("cannot keep the board"));
    Build(kKeep);
    EXPECT_TRUE(Painted().empty());
}

TEST_F(KeptBoardTest, ANameThatLeadsOutOfTheSettingsFolderKeepsNothing) {
    app.runtime().tree().ClearScene();
    Build(R"(, "keepAs": "../elsewhere.board")");
    Tap(10, 10);
    app.runtime().tree().ClearScene();
    EXPECT_TRUE(Logged("is no plain file name"));
    EXPECT_FALSE(fs::exists(app.settingsDir().parent_path() / "elsewhere.board"));
}

}  // namespace
