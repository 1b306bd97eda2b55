#pragma once
// A drawing canvas of its own: a board of 40 x 30 pixels shown 1:1 in the
// middle of the 1920 x 1080 screen, so that the pixel (x, y) lies under the
// screen point (940 + x, 525 + y). The pen starts as the app starts it:
// opaque red, width 3, painting allowed.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "drawing/Drawable.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "support/TestRuntime.h"

class CanvasFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 40, kHeight = 30;
    static constexpr float kLeft = 940, kBottom = 525;

    TestRuntime app;

    void SetUp() override {
        Drawable::Pen_Colour = {1, 0, 0, 1};
        Drawable::Pen_Width = 3;
        Drawable::SetIsDraw(true);
        Build();
    }
    // The pen is process-wide: put back as the app has it.
    void TearDown() override {
        Drawable::Pen_Colour = {1, 0, 0, 1};
        Drawable::Pen_Width = 3;
        Drawable::SetIsDraw(true);
    }

    // The board's layout; `extra` adds fields to its Drawable.
    void Build(const std::string& extra = "") {
        app.BuildLayout(R"({"objects": [{"name": "Board",
            "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [40, 30]},
            "components": [{"type": "RawImage", "raycastTarget": false}, {"type": "TriggerArea"},
                           {"type": "Drawable")" +
                        extra + "}]}]}");
        app.RunFrames(1);
    }

    Drawable& canvas() { return *app.Find("Board")->GetComponent<Drawable>(); }
    rt::Vector2 At(float x, float y) const { return {kLeft + x, kBottom + y}; }
    void Press(float x, float y) {
        app.host().Press(At(x, y));
        app.RunFrames(1);
    }
    void Move(float x, float y) {
        app.host().MoveTo(At(x, y));
        app.RunFrames(1);
    }
    void Release() {
        app.host().Release();
        app.RunFrames(1);
    }
    void Tap(float x, float y) {
        Press(x, y);
        Release();
    }

    static std::uint32_t Red() { return PenPixel({1, 0, 0, 1}); }
    // The pixels that differ from a cleared board, as "x,y" texts, in order.
    std::vector<std::string> Painted() {
        std::vector<std::string> out;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (canvas().PixelAt(x, y) != 0)
                    out.push_back(std::to_string(x) + "," + std::to_string(y));
        return out;
    }
    // The pixels of the rectangle x0..x1, y0..y1 (inclusive), as "x,y" texts.
    static std::vector<std::string> Square(int x0, int y0, int x1, int y1) {
        std::vector<std::string> out;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                out.push_back(std::to_string(x) + "," + std::to_string(y));
        return out;
    }
    std::vector<std::uint8_t> Pixels() { return canvas().picture()->pixels; }
};
