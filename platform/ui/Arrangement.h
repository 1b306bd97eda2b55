#pragma once
// An arrangement of an object's children in its rectangle: a grid, a row or
// a column of cells.
//
// The children arranged are the active ones with a layout rectangle, in
// sibling order. The cells fill the object's rectangle less `padding`, with
// `spacing` between them:
//
//   grid    equal cells, `columns` to a row (0: as many as fit), rows from
//           the top; a cell is `cellSize`, or the largest child's size on
//           the sides where `cellSize` is 0.
//   row     one cell a child, left to right; a cell is as wide as
//           `cellSize.x` or its child, as high as `cellSize.y` or the
//           highest child.
//   column  one cell a child, top to bottom (as a row, turned).
//
// `childAlignment` places the block of cells in the rectangle (a grid's
// last, shorter row too) and each child in its cell. With `fitChildren`
// every child takes its cell's size, and a cell side that is 0 then shares
// the rectangle: the main axis evenly among the cells, the other axis whole.
// With `fitContent` the object's own rectangle grows or shrinks to hold the
// cells (a row's width, a column's or a grid's height), as a scroll view's
// content wants.
//
// A child is placed through its anchors (a point; stretched anchors are
// collapsed to their middle, keeping the child's size) and its position.
// Its scale and turn are left alone. The arrangement runs when it is
// enabled, and in every layout step of the frame loop where its rectangle,
// its settings or its children (added, removed, shown, hidden, resized)
// changed: a screen that turns, and children added at run time, are
// arranged before the frame is drawn. Code that adds children and needs
// their places at once calls Arrange().

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace rt {

enum class ArrangementMode { Grid, Row, Column };

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const Padding&) const = default;
};

struct ArrangementSettings {
    ArrangementMode mode = ArrangementMode::Grid;
    Vector2 spacing;
    Padding padding;
    Vector2 cellSize;
    int columns = 0;
    // 0 left (bottom) to 1 right (top).
    Vector2 childAlignment{0.5f, 0.5f};
    bool fitChildren = false;
    bool fitContent = false;
    bool operator==(const ArrangementSettings&) const = default;
};

class Arrangement : public Component {
  public:
    const ArrangementSettings& settings() const { return settings_; }
    void SetSettings(const ArrangementSettings& settings);

    // Places the children now.
    void Arrange();
    // Whether anything it arranges by changed since it last arranged.
    bool Changed() const;

    void OnEnable() override;
    void OnDisable() override;

    // Reads one layout field (see the layout format in Layout.h) into `settings`;
    // false for an unknown key or a value of the wrong kind.
    static bool ReadSetting(const std::string& key, const json& value,
                            ArrangementSettings& settings);
    static bool HasSetting(const std::string& key);
    static void Describe(TypeBuilder<Arrangement>& t);

  private:
    // What the children's places follow from.
    struct Input {
        Vector2 size;
        ArrangementSettings settings;
        struct Child {
            const SceneObject* object;
            bool active, hasRect;
            RectLayout rect;
            bool operator==(const Child&) const = default;
        };
        std::vector<Child> children;
        bool operator==(const Input&) const = default;
    };
    Input Inputs() const;

    ArrangementSettings settings_;
    Input arranged_;
    bool hasArranged_ = false;
};

}  // namespace rt
