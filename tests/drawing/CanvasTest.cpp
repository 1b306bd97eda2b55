// The canvas: where stamps fall along a segment, how a stamp meets the
// board's edges, how strokes start, stop and are blocked, and that only what
// a stroke changes is marked for upload.

#include <algorithm>
#include <set>

#include "drawing/CanvasFixture.h"
#include "platform/ui/RawImage.h"

namespace {

using rt::Vector2;

TEST(StampsAlong, FallAboutEveryPixelFromTheStart) {
    struct Case {
        Vector2 from, to;
        std::vector<Vector2> stamps;
    };
    const std::vector<Case> cases = {
        // Length 5: t = 0, 0.2, ... 1, the end point included.
        {{0, 0}, {5, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
        {{2, 1}, {5, 5}, {{2, 1}, {2.6f, 1.8f}, {3.2f, 2.6f}, {3.8f, 3.4f}, {4.4f, 4.2f}, {5, 5}}},
        // Length 10: the tenth step gives 1.0000001, so the end is left out.
        {{0, 0},
         {0, 10},
         {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}}},
        // No length: one stamp.
        {{7, 7}, {7, 7}, {{7, 7}}},
    };
    for (const Case& c : cases) {
        std::vector<Vector2> got;
        ForEachStampAlong(c.from, c.to, [&](Vector2 p) { got.push_back(p); });
        ASSERT_EQ(got.size(), c.stamps.size()) << c.from.x << "," << c.from.y << " to " << c.to.x;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.stamps[i].x, 1e-5) << i;
            EXPECT_NEAR(got[i].y, c.stamps[i].y, 1e-5) << i;
        }
    }
}

TEST(PenPixelBytes, ClampScaleAndRoundHalfToEven) {
    struct Case {
        rt::Color colour;
        std::uint8_t bytes[4];
    };
    for (const Case& c : {Case{{1, 0, 0, 1}, {255, 0, 0, 255}},
                          Case{{255, 255, 255, 1}, {255, 255, 255, 255}},  // the eraser
                          Case{{0, 0, 0, 0.75f}, {0, 0, 0, 191}},          // 191.25
                          Case{{0, 0, 0, 0.5f}, {0, 0, 0, 128}},           // 127.5
                          Case{{-1, 0.5f / 255, 1.5f / 255, 0}, {0, 0, 2, 0}}}) {
        const std::uint32_t pixel = PenPixel(c.colour);
        std::uint8_t bytes[4];
        std::memcpy(bytes, &pixel, 4);
        EXPECT_EQ(std::vector<int>(bytes, bytes + 4), std::vector<int>(c.bytes, c.bytes + 4))
            << c.colour.r << " " << c.colour.g << " " << c.colour.b << " " << c.colour.a;
    }
}

using CanvasTest = CanvasFixture;

TEST_F(CanvasTest, ATapPaintsOneSquareOfThePenWidth) {
    struct Case {
        int width;
        float x, y;
        std::vector<std::string> painted;
    };
    const std::vector<Case> cases = {
        {3, 20, 15, Square(17, 12, 23, 18)},
        {0, 20, 15, Square(20, 15, 20, 15)},
        {1, 10, 4, Square(9, 3, 11, 5)},
        // Two pixels from the right edge: the columns up to the last one, and
        // nothing of the next row's first columns.
        {3, 37, 10, Square(34, 7, 39, 13)},
        // Near the bottom and the top: only rows inside the board.
        {3, 5, 1, Square(2, 0, 8, 4)},
        {3, 5, 28, Square(2, 25, 8, 29)},
        {3, 0.4f, 0.4f, Square(0, 0, 3, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " at " << c.x << "," << c.y);
        canvas().ResetCanvas();
        Drawable::Pen_Width = c.width;
        Tap(c.x, c.y);
        EXPECT_EQ(Painted(), c.painted);
        const auto painted = Painted();
        EXPECT_TRUE(std::all_of(painted.begin(), painted.end(), [&](const std::string& p) {
            int x = std::stoi(p), y = std::stoi(p.substr(p.find(',') + 1));
            return canvas().PixelAt(x, y) == Red();
        }));
    }
}

TEST_F(CanvasTest, StampsReplacePixelsWithoutBlending) {
    for (float alpha : {0.5f, 0.0f}) {
        Tap(20, 15);  // opaque red below
        Drawable::Pen_Colour = {0, 0, 1, alpha};
        Tap(20, 15);
        EXPECT_EQ(canvas().PixelAt(20, 15), PenPixel({0, 0, 1, alpha})) << alpha;
        Drawable::Pen_Colour = {1, 0, 0, 1};
    }
    std::uint8_t bytes[4];
    const std::uint32_t half = canvas().PixelAt(20, 15);
    std::memcpy(bytes, &half, 4);
    EXPECT_EQ(bytes[3], 0);  // alpha 0 writes fully transparent pixels
}

TEST_F(CanvasTest, FramesOfAStrokeAreJoinedByStamps) {
    Drawable::Pen_Width = 0;
    Press(5, 10);
    Move(10, 10);  // 5 pixels: 6 stamps, both ends included
    Move(20, 10);  // 10 pixels: 10 stamps, 20 left for the next segment
    EXPECT_EQ(Painted(), Square(5, 10, 19, 10));
    Release();
    EXPECT_EQ(Painted(), Square(5, 10, 19, 10));
}

TEST_F(CanvasTest, APreviousPositionOfZeroZeroDrawsNoLine) {
    Drawable::Pen_Width = 0;
    Press(0, 0);
    Move(10, 0);
    EXPECT_EQ(Painted(), (std::vector<std::string>{"0,0", "10,0"}));
}

TEST_F(CanvasTest, LeavingTheBoardBreaksTheLineAndComingBackStartsANewOne) {
    Drawable::Pen_Width = 0;
    Press(5, 5);
    Move(5, -20);  // off the board: nothing, and the last position is forgotten
    Move(15, 5);   // back: a single stamp, no line across the gap
    EXPECT_EQ(Painted(), (std::vector<std::string>{"5,5", "15,5"}));
}

TEST_F(CanvasTest, APressThatStartsOffTheBoardPaintsNothingUntilReleased) {
    Press(20, -40);
    Move(20, 15);
    Move(25, 15);
    EXPECT_TRUE(Painted().empty());
    Release();
    Tap(20, 15);
    EXPECT_EQ(Painted(), Square(17, 12, 23, 18));
}

TEST_F(CanvasTest, WhilePaintingIsGatedTheStrokeIsFrozen) {
    Drawable::SetIsDraw(false);
    Press(20, 15);
    Move(25, 15);
    EXPECT_TRUE(Painted().empty());
    // The press was never seen: once allowed, the next frame starts a stroke.
    Drawable::SetIsDraw(true);
    Move(30, 15);
    EXPECT_EQ(Painted(), Square(27, 12, 33, 18));
}

TEST_F(CanvasTest, OnlyTheRectangleAStrokeChangesIsMarked) {
    auto* image = app.Find("Board")->GetComponent<rt::RawImage>();
    const std::uint64_t before = image->textureRevision();
    Drawable::Pen_Width = 1;
    Press(10, 10);
    Move(14, 10);
    // Pixel rows are stored top first: pixel row 11 is storage row 18.
    EXPECT_EQ(image->ChangedSince(before), (rt::RectInt{9, 18, 7, 3}));
    const std::uint64_t afterStroke = image->textureRevision();
    Move(14, 10);  // the same place again: still a change, of one stamp only
    EXPECT_EQ(image->ChangedSince(afterStroke), (rt::RectInt{13, 18, 3, 3}));
    Release();
    const std::uint64_t idle = image->textureRevision();
    app.RunFrames(3);
    EXPECT_EQ(image->textureRevision(), idle);  // frames without painting touch nothing
}

TEST_F(CanvasTest, TheSummaryCountsWhatDiffersFromAClearedBoard) {
    Drawable::Pen_Width = 1;
    Tap(3, 4);
    Drawable::Pen_Colour = {0, 0, 1, 1};
    Tap(30, 20);
    const nlohmann::json summary = canvas().Summary();
    EXPECT_EQ(summary["size"], nlohmann::json::array({kWidth, kHeight}));
    EXPECT_EQ(summary["changed"], 18);
    EXPECT_EQ(summary["bounds"], nlohmann::json::array({2, 3, 30, 19}));
    EXPECT_EQ(summary["colors"], nlohmann::json::array({"#FF0000FF", "#0000FFFF"}));
    const std::string checksum = summary["checksum"];
    canvas().ResetCanvas();
    EXPECT_EQ(canvas().Summary()["changed"], 0);
    EXPECT_NE(canvas().Summary()["checksum"], checksum);
}

}  // namespace
