#pragma once
// The drawing canvas: a picture of its own whose pixels a finger or the
// mouse paints. Every frame in which the primary pointer is held over a
// trigger area of the canvas's layers, the pointer becomes a pixel, and
// square pen stamps (2 x Pen_Width + 1 pixels a side) are set along the
// straight path from the previous frame's pixel to it, about one a pixel.
// Stamps replace pixels (nothing is blended) and are clipped at the edges;
// a press that starts outside the canvas paints nothing until released.
//
// Only what a stroke changes is touched: stamps go straight into the
// picture, and the raw image showing it is told the rectangle they cover,
// so the renderer uploads just that. The strokes can be undone (the last 30),
// and the board can be kept in a file of the settings directory: restored
// when the canvas is made, saved when its scene ends or the app quits.
//
// Layout component (type "Drawable") on an object with a RawImage and a
// TriggerArea. The board's pixel size is "size" when given, else that of the
// RawImage's texture (which is then the board's first picture), else the
// object's rectangle; a fixed size keeps a kept board usable on every
// screen shape. The picture is shown stretched over the rectangle.
//   "size": [1024, 1024]
//   "Drawing_Layers": 1         layer mask of the trigger areas painted on
//   "Reset_Canvas_On_Play": true, "Reset_Colour": [0, 0, 0, 0]
//   "keepAs": "drawing.board"   file name in the settings directory ("" keeps nothing)

#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "drawing/StrokeHistory.h"
#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/StoredFile.h"

namespace rt {
class RawImage;
struct Picture;
}  // namespace rt

class DrawingBoard;

// Calls `stamp(centre)` for each stamp of a segment from `start` to `end`:
// t runs from 0 in steps of 1 / length (single precision) as long as it is
// at most 1, so a segment of length 5 gets 6 stamps and one of length 10
// gets 10, its end point left to the next segment. A segment of length 0
// gets one stamp.
template <class F>
void ForEachStampAlong(rt::Vector2 start, rt::Vector2 end, F&& stamp) {
    const float step = 1.0f / (end - start).Length();
    float t = 0;
    do {
        stamp(start + (end - start) * std::min(std::max(t, 0.0f), 1.0f));
        t += step;
    } while (t <= 1.0f);
}

// A pen colour as pixel bytes: each channel clamped to 0..1, times 255,
// rounded to the nearest integer (an exact half to the even one).
std::uint32_t PenPixel(const rt::Color& colour);

class Drawable : public rt::Component {
  public:
    // The pen, shared by every canvas for the whole run.
    static inline rt::Color Pen_Colour{1, 0, 0, 1};
    static inline int Pen_Width = 3;
    // The canvas made most recently.
    static inline rt::Ref<Drawable> drawable;
    // While false the canvas ignores the pointer entirely.
    static bool IsDraw();
    static void SetIsDraw(bool value);

    // What one painting frame does; the pen brush is the only brush.
    using Brush_Function = void (Drawable::*)(rt::Vector2);
    Brush_Function current_brush = &Drawable::PenBrush;

    // Layout fields.
    rt::Vector2 size;  // pixels; 0 x 0: from the texture or the rectangle
    int Drawing_Layers = 1;
    bool Reset_Canvas_On_Play = true;
    rt::Color Reset_Colour{0, 0, 0, 0};
    std::string keepAs;

    // Stroke state.
    rt::Vector2 previous_drag_position;
    bool mouse_was_previously_held_down = false;
    bool no_drawing_on_current_drag = false;
    rt::Ref<DrawingBoard> drawingBoard;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // One painting step at a world (screen) position.
    void PenBrush(rt::Vector2 world_point);
    void SetPenBrush();
    // The pixel under a world position: whole numbers, x to the right and y
    // upwards from the board's bottom-left pixel.
    rt::Vector2 WorldToPixelCoordinates(rt::Vector2 world_position) const;
    void ColourBetween(rt::Vector2 start_point, rt::Vector2 end_point, int width,
                       const rt::Color& color);
    // One square stamp; its pixels outside the board are left out.
    void MarkPixelsToColour(rt::Vector2 center_pixel, int pen_thickness,
                            const rt::Color& color_of_pen);
    // Shows what was marked since the last call (uploads only that).
    void ApplyMarkedPixelChanges();
    // Clears the board to Reset_Colour and forgets its strokes.
    void ResetCanvas();
    void AutoCloseColorPanel();

    // Takes back the last stroke; false when there is none.
    bool UndoStroke();
    std::size_t undoableStrokes() const { return history_.count(); }

    const std::shared_ptr<rt::Picture>& picture() const { return picture_; }
    // The colour of the pixel (x, y), x right and y up, as RGBA bytes.
    std::uint32_t PixelAt(int x, int y) const;
    // For scripts: the board's size, how many pixels differ from a cleared
    // board, their bounding box (x, y, width, height; y up), the colours
    // they hold (most used first, at most 8) and a checksum of all pixels.
    nlohmann::json Summary() const;

    static void Describe(rt::TypeBuilder<Drawable>& t);

  private:
    // The storage row of pixel row `y` (counted upwards).
    int Row(int y) const { return height_ - 1 - y; }
    // Paints the rectangle of pixels (x, y up) with `pixel`; clipped.
    void Fill(int x0, int y0, int x1, int y1, std::uint32_t pixel);
    void RestoreBoard();
    std::string BoardFile() const;
    // Hands the board as it is now to its file's writer (written beside the
    // frames), once something changed since the last time.
    void SaveBoard();
    // Logs what the writes done so far could not do.
    void ReportSaveErrors();
    // Saves and waits until the file holds the board (the scene or the app ends).
    void KeepBoardNow();

    std::shared_ptr<rt::Picture> picture_;
    rt::Ref<rt::RawImage> image_;
    int width_ = 0, height_ = 0;
    rt::RectInt marked_;  // changed since the last ApplyMarkedPixelChanges (storage rows)
    StrokeHistory history_;
    bool boardLookedUp_ = false;
    bool changedSinceSave_ = false;
    std::unique_ptr<rt::StoredFileWriter> boardWriter_;  // none when the board is not kept

    static inline bool _isDraw = true;
    static inline std::mutex lockObject;
};
