/*
 * Paints pointer strokes into a picture in memory and keeps that picture in step with the screen,
 * the undo history and a file. Awake builds the board, clears it if asked and then lets a kept
 * file replace it. While the pointer is held, Update passes its position to the brush, which turns
 * it into a pixel and stamps squares through Fill. Fill only collects the touched rectangle;
 * ApplyMarkedPixelChanges reports it to the image and flags the board as unsaved. Update saves a
 * flagged board in frames where the pointer is up, and destruction or quitting also waits for the
 * write.
 */
#include "drawing/Drawable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "drawing/BoardFile.h"
#include "drawing/DrawingBoard.h"
#include "platform/Animation.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Settings.h"
#include "platform/StoredFile.h"
#include "platform/Triggers.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectUtil.h"

namespace {

// Example: 0.5 gives 127.5, which becomes 128.
std::uint8_t Channel(float value) {
    // The default rounding mode takes an exact half to the even integer.
    return std::uint8_t(std::nearbyint(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// The bytes lie in memory as r, g, b, a on every machine, so the integer's numeric value depends
// on byte order. Copy it with memcpy or compare it with other packed pixels; do not take it apart
// by shifting.
std::uint32_t Pack(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const std::uint8_t bytes[4] = {r, g, b, a};
    std::uint32_t pixel;
    std::memcpy(&pixel, bytes, 4);
    return pixel;
}

// A pixel coordinate as a whole number towards zero, kept far inside int.
int Truncate(float value) {
    return int(std::clamp(value, -1e9f, 1e9f));
}

// The largest board side taken.
constexpr int kMaxSide = 4096;

std::string Hex(std::uint32_t pixel) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &pixel, 4);
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

}  // namespace

std::uint32_t PenPixel(const rt::Color& colour) {
    return Pack(Channel(colour.r), Channel(colour.g), Channel(colour.b), Channel(colour.a));
}

bool Drawable::IsDraw() {
    return _isDraw;
}

void Drawable::SetIsDraw(bool value) {
    std::lock_guard lock(lockObject);
    _isDraw = value;
}

// The order counts: the picture gets its size and pixels first, then the history is set to that
// size and the image is given the picture, and only then may clearing and restoring paint on it.
void Drawable::Awake() {
    drawable = ref<Drawable>();
    current_brush = &Drawable::PenBrush;
    rt::SceneObject& object = sceneObject();
    auto* image = object.GetComponent<rt::RawImage>();
    std::shared_ptr<const rt::Picture> given = image ? image->texture() : nullptr;
    picture_ = std::make_shared<rt::Picture>();
    picture_->name = object.name();
    // The texture's pixels are used only when the buffer has exactly four bytes for each pixel, so
    // the copy below cannot leave the board with a short buffer.
    const bool whole =
        given && given->width > 0 && given->height > 0 &&
        given->pixels.size() == std::size_t(given->width) * std::size_t(given->height) * 4;
    const rt::Rect r = object.LocalRect();
    const rt::Vector2 pixels = size.x >= 1 && size.y >= 1 ? size
                               : whole ? rt::Vector2{float(given->width), float(given->height)}
                                       : rt::Vector2{r.width, r.height};
    picture_->width = std::clamp(int(std::lround(pixels.x)), 1, kMaxSide);
    picture_->height = std::clamp(int(std::lround(pixels.y)), 1, kMaxSide);
    // The given texture is copied, never painted on. When its size differs from the board's it is
    // not scaled; the board starts with all bytes zero instead.
    if (whole && given->width == picture_->width && given->height == picture_->height)
        picture_->pixels = given->pixels;
    else
        picture_->pixels.assign(std::size_t(picture_->width) * std::size_t(picture_->height) * 4,
                                0);
    width_ = picture_->width;
    height_ = picture_->height;
    history_.Reset(width_, height_);
    if (image) {
        image_ = image->ref<rt::RawImage>();
        image->SetTexture(picture_);
    } else {
        runtime().log().Error("Drawable: \"" + object.path() +
                              "\" has no RawImage, so its board is not shown");
    }
    // Restoring comes second so that a kept drawing wins over the cleared board. Without a usable
    // file, the cleared board, or the texture's pixels if no reset is asked for, remains.
    if (Reset_Canvas_On_Play) ResetCanvas();
    RestoreBoard();
    // A board as it opens (restored, or fresh) is as its file has it.
    changedSinceSave_ = false;
}

// Saving comes before the IsDraw check, so a board changed just before drawing was switched off is
// still kept.
void Drawable::Update() {
    ReportSaveErrors();
    rt::Input& input = runtime().input();
    const bool held = input.primaryHeld();
    // Each finished stroke (and a new board, an undo) is kept at once, so a
    // closed tab or a killed app loses nothing.
    if (!held) SaveBoard();
    if (!IsDraw()) return;
    if (!held) {
        // (0, 0) stands for "no previous pixel"; PenBrush then sets a single stamp instead of a
        // line from the last stroke's end.
        previous_drag_position = {0, 0};
        no_drawing_on_current_drag = false;
        history_.EndStroke();
    }
    if (held && !no_drawing_on_current_drag) {
        const rt::Vector2 p = input.primaryPosition();
        if (runtime().triggers().OverlapPoint(p, std::uint32_t(Drawing_Layers))) {
            AutoCloseColorPanel();
            if (DrawingBoard* board = drawingBoard.get(); board && board->IsEraserMode)
                Pen_Colour = {1, 1, 1, 1};
            (this->*current_brush)(p);
        } else {
            // A stroke that slides off the canvas forgets its last pixel, so coming back does not
            // draw a line across the gap. Only when the pointer was up in the frame before is the
            // rest of the drag blocked.
            previous_drag_position = {0, 0};
            if (!mouse_was_previously_held_down) no_drawing_on_current_drag = true;
        }
    }
    mouse_was_previously_held_down = held;
}

// Opens a stroke in the history with its first stamp; Update closes it once the pointer is up. A
// whole drag, even one that leaves the canvas and returns, is therefore a single undo step.
void Drawable::PenBrush(rt::Vector2 world_point) {
    const rt::Vector2 pixel = WorldToPixelCoordinates(world_point);
    if (!history_.strokeOpen()) history_.BeginStroke();
    const rt::Vector2 p = previous_drag_position;
    // Stored positions are whole numbers, so of these only (0, 0) falls below the threshold.
    if (p.x * p.x + p.y * p.y < 9.9999994e-11f)
        MarkPixelsToColour(pixel, Pen_Width, Pen_Colour);
    else
        ColourBetween(previous_drag_position, pixel, Pen_Width, Pen_Colour);
    ApplyMarkedPixelChanges();
    previous_drag_position = pixel;
}

void Drawable::SetPenBrush() {
    current_brush = &Drawable::PenBrush;
}

// Scales from the rectangle's units to pixels around the centre. With a rectangle 200 wide and a
// board of 1024, a point 50 right of the centre gives 50 * 5.12 + 512 = 768. The result is not
// clamped and may lie off the board; Fill does the clipping.
rt::Vector2 Drawable::WorldToPixelCoordinates(rt::Vector2 world_position) const {
    const rt::SceneObject& object = sceneObject();
    const rt::Rect bounds = object.LocalRect();
    // From the board's centre, in its own units.
    const rt::Vector2 local = rt::LocalPoint(object, world_position) - bounds.center();
    const float w = float(width_), h = float(height_);
    // Pixels per unit on each axis (the same when the rectangle has the picture's shape).
    const float kx = bounds.width > 0 ? w / bounds.width : 1.0f;
    // A rectangle without height would divide by zero, so the scale falls back to 1, as for the
    // width.
    const float ky = bounds.height > 0 ? h / bounds.height : 1.0f;
    return {std::nearbyint(local.x * kx + w * 0.5f), std::nearbyint(local.y * ky + h * 0.5f)};
}

// Stamps lie about a pixel apart, so a fast drag leaves a closed line rather than separate
// squares.
void Drawable::ColourBetween(rt::Vector2 start_point, rt::Vector2 end_point, int width,
                             const rt::Color& color) {
    ForEachStampAlong(start_point, end_point,
                      [&](rt::Vector2 centre) { MarkPixelsToColour(centre, width, color); });
}

void Drawable::MarkPixelsToColour(rt::Vector2 center_pixel, int pen_thickness,
                                  const rt::Color& color_of_pen) {
    const int cx = Truncate(center_pixel.x), cy = Truncate(center_pixel.y);
    // Both ends are included: centre 10 with thickness 3 paints 7 to 13, and thickness 0 paints
    // one pixel.
    Fill(cx - pen_thickness, cy - pen_thickness, cx + pen_thickness, cy + pen_thickness,
         PenPixel(color_of_pen));
}

void Drawable::Fill(int x0, int y0, int x1, int y1, std::uint32_t pixel) {
    // Columns and rows outside the board are left out, so nothing wraps
    // into the neighbouring row.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_ - 1);
    y1 = std::min(y1, height_ - 1);
    if (x1 < x0 || y1 < y0) return;
    // Turns y-up coordinates into storage rows, where the top row comes first. On a board 100
    // high, y 7 to 13 becomes rows 86 to 92, so the area starts at Row(y1), not Row(y0).
    const rt::RectInt area{x0, Row(y1), x1 - x0 + 1, y1 - y0 + 1};
    // Must come before the write loop, while the picture still holds the old colours.
    history_.Cover(*picture_, area);
    std::uint8_t* pixels = picture_->pixels.data();
    for (int row = area.y; row < area.y + area.height; ++row) {
        std::uint8_t* at = pixels + (std::size_t(row) * std::size_t(width_) + std::size_t(x0)) * 4;
        for (int x = 0; x < area.width; ++x, at += 4) std::memcpy(at, &pixel, 4);
    }
    marked_ = marked_.Union(area);
}

// The way by which painting, clearing and undoing reach both the screen and the file: pixels
// changed without it would be neither reported to the image nor saved. The board is flagged as
// unsaved even if there is no image.
void Drawable::ApplyMarkedPixelChanges() {
    if (marked_.empty()) return;
    if (rt::RawImage* image = image_.get()) image->MarkTextureChanged(marked_);
    marked_ = {};
    changedSinceSave_ = true;
}

void Drawable::ResetCanvas() {
    history_.Reset(width_, height_);
    Fill(0, 0, width_ - 1, height_ - 1, PenPixel(Reset_Colour));
    ApplyMarkedPixelChanges();
}

// Looks for the board once and remembers that it did, so a scene without one is not searched again
// in each painting frame. "Move" is set only if it is still false.
void Drawable::AutoCloseColorPanel() {
    if (!boardLookedUp_) {
        boardLookedUp_ = true;
        if (auto* board = runtime().tree().FindObjectOfType<DrawingBoard>(true))
            drawingBoard = board->ref<DrawingBoard>();
    }
    // A canvas without a board has no panel to close.
    DrawingBoard* board = drawingBoard.get();
    rt::AnimationController* anim = board ? board->anim.get() : nullptr;
    if (anim && !anim->GetBool("Move")) anim->SetBool("Move", true);
}

bool Drawable::UndoStroke() {
    const rt::RectInt area = history_.UndoLast(*picture_);
    if (area.empty()) return false;
    // The history reports its area in storage rows, as `marked_` expects, so no flip is needed.
    // The undo is then uploaded and saved like a stroke.
    marked_ = marked_.Union(area);
    ApplyMarkedPixelChanges();
    return true;
}

// Outside the board the answer is 0, the same value as a fully transparent black pixel inside it.
std::uint32_t Drawable::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    std::uint32_t pixel;
    std::memcpy(&pixel,
                &picture_->pixels[(std::size_t(Row(y)) * std::size_t(width_) + std::size_t(x)) * 4],
                4);
    return pixel;
}

nlohmann::json Drawable::Summary() const {
    const std::uint32_t clean = PenPixel(Reset_Colour);
    long long changed = 0;
    int minX = width_, minY = height_, maxX = -1, maxY = -1;
    std::map<std::uint32_t, long long> colours;
    std::uint64_t checksum = 1469598103934665603ull;
    for (int row = 0; row < height_; ++row)
        for (int x = 0; x < width_; ++x) {
            const std::uint8_t* at =
                &picture_->pixels[(std::size_t(row) * std::size_t(width_) + std::size_t(x)) * 4];
            // Runs over the bytes in storage order, before cleared pixels are skipped, so
            // unchanged pixels count too.
            for (int b = 0; b < 4; ++b) checksum = (checksum ^ at[b]) * 1099511628211ull;
            std::uint32_t pixel;
            std::memcpy(&pixel, at, 4);
            if (pixel == clean) continue;
            ++changed;
            ++colours[pixel];
            const int y = Row(row);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    std::vector<std::pair<long long, std::uint32_t>> byUse;
    // Counts are negated so that an ascending sort puts the most used colour first: 9 and 5 uses
    // become -9 and -5. Equal counts are ordered by pixel value, which keeps the list stable
    // between runs.
    for (auto& [pixel, count] : colours) byUse.emplace_back(-count, pixel);
    std::sort(byUse.begin(), byUse.end());
    nlohmann::json used = nlohmann::json::array();
    for (std::size_t i = 0; i < byUse.size() && i < 8; ++i) used.push_back(Hex(byUse[i].second));
    char sum[20];
    std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(checksum));
    return {
        {"size", {width_, height_}},
        {"changed", changed},
        {"bounds", changed ? nlohmann::json::array({minX, minY, maxX - minX + 1, maxY - minY + 1})
                           : nlohmann::json::array()},
        {"colors", used},
        {"checksum", sum},
        {"undoable", history_.count()}};
}

// Returns an empty string when the board is not to be kept, or when `keepAs` could lead out of the
// settings directory; RestoreBoard logs the second case, and SaveBoard just does nothing.
std::string Drawable::BoardFile() const {
    // Only a plain file name: the board stays in the settings directory.
    if (keepAs.empty() || keepAs == "." || keepAs == ".." ||
        keepAs.find_first_of("/\\") != std::string::npos || keepAs.find('\0') != std::string::npos)
        return "";
    return (runtime().settings().file().parent_path() / keepAs).string();
}

void Drawable::RestoreBoard() {
    const std::string file = BoardFile();
    if (file.empty()) {
        if (!keepAs.empty())
            runtime().log().Error("Drawable: \"" + keepAs +
                                  "\" is no plain file name; the board is not kept");
        return;
    }
    std::string problem;
    std::optional<rt::Picture> kept = boardfile::Load(file, width_, height_, problem);
    if (kept) {
        // Load accepts only a board of exactly this size, so the moved buffer fits `width_` and
        // `height_`.
        picture_->pixels = std::move(kept->pixels);
        marked_ = {0, 0, width_, height_};
        ApplyMarkedPixelChanges();
        // Applying the marks has just flagged the board as unsaved, though it equals its file.
        changedSinceSave_ = false;
        return;
    }
    if (problem.empty()) return;  // nothing kept yet
    std::string error;
    // Moved out of the way so that the next save does not overwrite the unusable file.
    const std::filesystem::path aside = rt::SetStoredFileAside(file, error);
    runtime().log().Warning("drawing: " + file + " " + problem + "; " +
                            (aside.empty() ? "it could not be moved aside (" + error + ")"
                                           : "moved it to " + aside.string()) +
                            " and started a fresh board");
}

void Drawable::SaveBoard() {
    if (!changedSinceSave_ || !picture_) return;
    if (!boardWriter_) {
        const std::string file = BoardFile();
        if (file.empty()) return;
        boardWriter_ = std::make_unique<rt::StoredFileWriter>(runtime().workers(), file);
    }
    // Cleared before the write is handed over; the next change sets it again. With no change
    // since, SaveBoard returns at once, which makes calling it in every idle frame cheap.
    changedSinceSave_ = false;
    // The encoding is made on the worker, from a copy of the pixels as they are now.
    boardWriter_->Write([board = std::make_shared<const rt::Picture>(*picture_)] {
        return boardfile::Encode(*board);
    });
}

// Writes finish later on a worker, so their errors are collected here, on a following Update or
// after the flush in KeepBoardNow.
void Drawable::ReportSaveErrors() {
    if (!boardWriter_) return;
    const std::string error = boardWriter_->TakeError();
    if (!error.empty()) runtime().log().Error("drawing: cannot keep the board: " + error);
}

// The flush has to stand between the other two: it waits for the write just queued, whose error
// can then still be logged.
void Drawable::KeepBoardNow() {
    SaveBoard();
    if (boardWriter_) boardWriter_->Flush();
    ReportSaveErrors();
}

void Drawable::OnDestroy() {
    KeepBoardNow();
}

// May run as well as OnDestroy; the second call finds nothing changed and queues no further write.
void Drawable::OnApplicationQuit() {
    KeepBoardNow();
}

void Drawable::Describe(rt::TypeBuilder<Drawable>& t) {
    t.Field("Drawing_Layers", &Drawable::Drawing_Layers)
        .Field("Reset_Canvas_On_Play", &Drawable::Reset_Canvas_On_Play)
        .Field("Reset_Colour", &Drawable::Reset_Colour)
        .Field("keepAs", &Drawable::keepAs)
        .Field("size", &Drawable::size)
        .Handler("ResetCanvas", &Drawable::ResetCanvas);
}
