/*
 * Turns settings read from JSON into places for an object's children. Arrange gathers the children
 * that take part, settles the number of columns and rows, measures a width per column and a height
 * per row, may resize the object itself, and then writes each child's anchors, size and position.
 * It ends by keeping a snapshot of what it worked from, and Changed compares that with a fresh one
 * to tell whether another run is due.
 */
#include "platform/ui/Arrangement.h"

#include <algorithm>
#include <cmath>

#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Screen.h"
#include "platform/ui/Graphic.h"

namespace rt {

namespace {

bool ReadNumberOrPoint(const json& v, Vector2& out) {
    if (v.is_number()) {
        out = {v.get<float>(), v.get<float>()};
        return true;
    }
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

// A number for all four sides, or [left, top, right, bottom].
bool ReadPadding(const json& v, Padding& out) {
    if (v.is_number()) {
        const float all = v.get<float>();
        out = {all, all, all, all};
        return true;
    }
    if (!v.is_array() || v.size() != 4) return false;
    for (auto& n : v)
        if (!n.is_number()) return false;
    // Padding's fields run left, right, top, bottom, so the middle two change places: [1, 2, 3, 4]
    // becomes left 1, right 3, top 2, bottom 4.
    out = {v[0].get<float>(), v[2].get<float>(), v[1].get<float>(), v[3].get<float>()};
    return true;
}

bool ReadAlignment(const json& v, Vector2& out) {
    return ReadNamed(v, out,
                     {{"topLeft", Vector2{0, 1}},
                      {"top", Vector2{0.5f, 1}},
                      {"topRight", Vector2{1, 1}},
                      {"left", Vector2{0, 0.5f}},
                      {"center", Vector2{0.5f, 0.5f}},
                      {"right", Vector2{1, 0.5f}},
                      {"bottomLeft", Vector2{0, 0}},
                      {"bottom", Vector2{0.5f, 0}},
                      {"bottomRight", Vector2{1, 0}}});
}

struct Item {
    SceneObject* object;
    Vector2 size;  // its own size before it is arranged
};

// The share of `length` each of `count` cells gets with `gap` between them.
float Share(float length, int count, float gap) {
    // 100 units for 3 cells with gaps of 5 give (100 - 10) / 3 = 30 each; gaps wider than the
    // length give 0, not a negative size.
    return count > 0 ? std::max(0.0f, (length - gap * float(count - 1)) / float(count)) : 0;
}

}  // namespace

namespace {
// HasSetting and Describe both go by this list, while ReadSetting has its own branch per key, so a
// new setting needs an entry in both places.
constexpr const char* kSettingKeys[] = {"mode",    "spacing",        "padding",     "cellSize",
                                        "columns", "childAlignment", "fitChildren", "fitContent"};
}  // namespace

bool Arrangement::HasSetting(const std::string& key) {
    return std::find(std::begin(kSettingKeys), std::end(kSettingKeys), key) !=
           std::end(kSettingKeys);
}

bool Arrangement::ReadSetting(const std::string& key, const json& v, ArrangementSettings& s) {
    if (key == "mode")
        return ReadNamed(v, s.mode,
                         {{"grid", ArrangementMode::Grid},
                          {"row", ArrangementMode::Row},
                          {"column", ArrangementMode::Column}});
    if (key == "spacing") return ReadNumberOrPoint(v, s.spacing);
    if (key == "padding") return ReadPadding(v, s.padding);
    if (key == "cellSize") return ReadNumberOrPoint(v, s.cellSize);
    if (key == "columns") {
        if (!v.is_number_integer() || v.get<int>() < 0) return false;
        s.columns = v.get<int>();
        return true;
    }
    if (key == "childAlignment") return ReadAlignment(v, s.childAlignment);
    if (key == "fitChildren" || key == "fitContent") {
        if (!v.is_boolean()) return false;
        (key == "fitChildren" ? s.fitChildren : s.fitContent) = v.get<bool>();
        return true;
    }
    return false;
}

void Arrangement::Describe(TypeBuilder<Arrangement>& t) {
    for (const char* key : kSettingKeys)
        t.Custom(key, [name = std::string(key)](Arrangement& a, const json& v, LayoutContext&) {
            return ReadSetting(name, v, a.settings_);
        });
}

void Arrangement::SetSettings(const ArrangementSettings& settings) {
    // Only stores the settings; the children stay where they are until Arrange runs, and Changed
    // reports the difference until then.
    settings_ = settings;
}

void Arrangement::OnEnable() {
    runtime().screen().Follow(*this);
    Arrange();
}

void Arrangement::OnDisable() {
    runtime().screen().Unfollow(*this);
}

Arrangement::Input Arrangement::Inputs() const {
    Input in;
    in.size = sceneObject().LocalRect().size();
    in.settings = settings_;
    // Inactive children and those without a rectangle are listed too, so that showing one counts
    // as a change. A child's localPosition is left out: moving a child alone does not.
    for (auto& child : sceneObject().children())
        in.children.push_back({child.get(), child->activeSelf(), child->hasRect, child->rect});
    return in;
}

bool Arrangement::Changed() const {
    return !hasArranged_ || !(Inputs() == arranged_);
}

void Arrangement::Arrange() {
    SceneObject& self = sceneObject();
    const ArrangementSettings& s = settings_;
    std::vector<Item> items;
    Vector2 largest;
    for (auto& child : self.children()) {
        if (!child->activeSelf() || !child->hasRect) continue;
        // Taken before any anchor is collapsed below, while stretched anchors still count towards
        // the size.
        const Vector2 size = child->LocalRect().size();
        items.push_back({child.get(), size});
        largest = {std::max(largest.x, size.x), std::max(largest.y, size.y)};
    }
    const int n = int(items.size());
    const bool row = s.mode == ArrangementMode::Row, column = s.mode == ArrangementMode::Column;

    // The rectangle less the padding, in the object's own space.
    auto content = [&] {
        const Rect r = self.LocalRect();
        const Padding& p = s.padding;
        return Rect{r.x + p.left, r.y + p.bottom, r.width - p.left - p.right,
                    r.height - p.top - p.bottom};
    };
    Rect area = content();
    int columns = 1;
    if (row)
        columns = std::max(1, n);
    else if (!column) {
        const float base = s.cellSize.x > 0 ? s.cellSize.x : largest.x;
        // n cells have n - 1 gaps, so one spacing is added to the width before dividing: 320 wide
        // with cells of 100 and gaps of 10 gives 330 / 110 = 3 columns. A cell wider than the area
        // still gets one column.
        columns =
            s.columns > 0 ? s.columns
            : base > 0
                ? std::max(1, int(std::floor((area.width + s.spacing.x) / (base + s.spacing.x))))
                : std::max(1, n);
    }
    // Rounds up: 7 children in 3 columns make 9 / 3 = 3 rows.
    const int rows = n > 0 ? (n + columns - 1) / columns : 0;
    std::vector<float> widths(std::size_t(columns), 0.0f);
    std::vector<float> heights(std::size_t(std::max(rows, 1)), 0.0f);
    // The cells' widths (per column) and heights (per row) in the content area.
    auto measure = [&] {
        for (int i = 0; i < columns; ++i) {
            float w = s.cellSize.x;
            // A row without children still has one column, so i < n keeps items[0] from being read
            // when the list is empty. In a column, rows equals the number of items, so the heights
            // below need no such test.
            if (w <= 0)
                w = s.fitChildren  ? (column ? area.width : Share(area.width, columns, s.spacing.x))
                    : row && i < n ? items[std::size_t(i)].size.x
                                   : largest.x;
            widths[std::size_t(i)] = w;
        }
        for (int j = 0; j < rows; ++j) {
            float h = s.cellSize.y;
            if (h <= 0)
                h = s.fitChildren ? (row ? area.height : Share(area.height, rows, s.spacing.y))
                    : column      ? items[std::size_t(j)].size.y
                                  : largest.y;
            heights[std::size_t(j)] = h;
        }
    };
    measure();
    auto sum = [](const std::vector<float>& v, int count, float gap) {
        float total = 0;
        for (int i = 0; i < count; ++i) total += v[std::size_t(i)];
        return total + gap * float(std::max(0, count - 1));
    };
    if (s.fitContent && n > 0) {
        // The own rectangle takes the cells' extent along the growing axis.
        const bool wide = row;
        const float needed =
            wide ? sum(widths, columns, s.spacing.x) + s.padding.left + s.padding.right
                 : sum(heights, rows, s.spacing.y) + s.padding.top + s.padding.bottom;
        // The anchors already give the rectangle a share of its parent, and sizeDelta supplies the
        // rest: with 300 needed, a parent of 400 and anchors from 0 to 0.5, it becomes 300 - 200 =
        // 100.
        const Rect parent = self.ParentRect();
        if (wide)
            self.rect.sizeDelta.x =
                needed - parent.width * (self.rect.anchorMax.x - self.rect.anchorMin.x);
        else
            self.rect.sizeDelta.y =
                needed - parent.height * (self.rect.anchorMax.y - self.rect.anchorMin.y);
        // The resize moved the content area, and shared cell sizes depend on it, so both are
        // worked out again. The column count still holds, since a grid changes only its height
        // here.
        area = content();
        measure();
    }
    const float blockHeight = sum(heights, rows, s.spacing.y);

    const Rect own = self.LocalRect();
    const Vector2 align = s.childAlignment;
    // Alignment 1 puts the block's top at the area's top, and 0 rests its bottom on the area's
    // bottom. With an area 300 high, a block of 200 and alignment 0.5, the top lies 250 above the
    // area's lower edge.
    const float top = area.y + area.height - (area.height - blockHeight) * (1 - align.y);
    float y = top;
    for (int j = 0; j < rows; ++j) {
        // The last row may be short: 7 children in 3 columns leave min(3, 7 - 6) = 1, and its
        // width is summed over that one cell.
        const int first = j * columns, count = std::min(columns, n - first);
        const float rowWidth = sum(widths, count, s.spacing.x);
        float x = area.x + (area.width - rowWidth) * align.x;
        const float h = heights[std::size_t(j)];
        for (int i = 0; i < count; ++i) {
            const float w = widths[std::size_t(i)];
            const Item& item = items[std::size_t(first + i)];
            SceneObject& child = *item.object;
            const Vector2 size = s.fitChildren ? Vector2{w, h} : item.size;
            // y is the top edge of the row, so y - h is the cell's bottom. A child larger than its
            // cell has negative slack and sticks out, evenly on both sides when centred.
            const Vector2 min{x + (w - size.x) * align.x, y - h + (h - size.y) * align.y};
            // A point anchor, the child's size, and the position that puts
            // its pivot where the cell wants it.
            Vector2 anchor = (child.rect.anchorMin + child.rect.anchorMax) * 0.5f;
            child.rect.anchorMin = child.rect.anchorMax = anchor;
            child.rect.sizeDelta = size;
            // localPosition is measured from the anchor's point in the own rectangle. If that
            // starts at (-100, -50) and is 200 by 100, anchor (0, 1) lies at (-100, 50), and a
            // pivot wanted at (-80, 10) gives position (20, -40).
            const Vector2 reference = own.min() + own.size() * anchor;
            const Vector2 pivotAt = min + size * child.rect.pivot;
            child.localPosition.x = pivotAt.x - reference.x;
            child.localPosition.y = pivotAt.y - reference.y;
            x += w + s.spacing.x;
        }
        y -= h + s.spacing.y;
    }
    // Taken after the writes above; an earlier snapshot would hold the old anchors and sizes, and
    // Changed would take this run's own edits for new ones.
    arranged_ = Inputs();
    hasArranged_ = true;
}

}  // namespace rt
