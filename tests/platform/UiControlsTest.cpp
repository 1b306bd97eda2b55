#include <vector>

#include "UiTest.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

// ---- Slider ----

class SliderTest : public UiFixture {
  protected:
    // A 400 px wide slider across x = 760..1160, y = 520..560.
    void BuildSlider(const std::string& fields) {
        Build(R"([{"name": "Volume", "rect": {"size": [400, 40]},
            "components": [{"type": "Image"}, {"type": "Slider", "fillRect": "Volume/Fill",
                            "handleRect": "Volume/Handle", "onValueChanged": )" +
              Bind("Value") + fields + R"(}],
            "children": [
              {"name": "Fill", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "size": [0, 0]}},
              {"name": "Handle", "rect": {"size": [20, 40]}, "components": [{"type": "Image"}]}]}])");
    }
    rt::Slider& slider() { return Get<rt::Slider>("Volume"); }
};

TEST_F(SliderTest, PressAndDragSetTheValueFromThePointersX) {
    BuildSlider(R"(, "minValue": 0, "maxValue": 10, "value": 20)");
    EXPECT_EQ(slider().value(), 10);  // brought into range, without a notification
    EXPECT_TRUE(recorder().values.empty());

    app.host().Press({860, 540});
    app.RunFrames(1);
    EXPECT_EQ(slider().value(), 2.5f);
    EXPECT_EQ(Object("Volume/Fill").rect.anchorMax.x, 0.25f);
    EXPECT_EQ(Object("Volume/Handle").rect.anchorMin.x, 0.25f);
    EXPECT_EQ(Object("Volume/Handle").rect.anchorMax.x, 0.25f);
    EXPECT_EQ(Object("Volume/Handle").ScreenRect().center().x, 860);

    // On the handle now; dragging keeps following the pointer, past the end too.
    for (float x : {960.0f, 1060.0f, 1060.0f, 1500.0f}) {
        app.host().MoveTo({x, 545});
        app.RunFrames(1);
    }
    app.host().Release();
    app.RunFrames(1);
    EXPECT_EQ(recorder().values, (std::vector<float>{2.5f, 5, 7.5f, 10}));
    EXPECT_EQ(Object("Volume/Fill").rect.anchorMax.x, 1);
}

TEST_F(SliderTest, SetValueClampsRoundsAndNotifiesOnlyOnAChange) {
    BuildSlider(R"(, "minValue": 1, "maxValue": 5, "wholeNumbers": true, "value": 1)");
    rt::Slider& s = slider();
    s.SetValue(2.4f);
    s.SetValue(2.2f);  // rounds to the same value
    s.SetValueWithoutNotify(4);
    EXPECT_EQ(s.value(), 4);
    s.SetValue(9);
    s.SetMaxValue(3);  // the value follows the range
    EXPECT_EQ(s.value(), 3);
    s.SetNormalizedValue(0.5f);
    EXPECT_EQ(recorder().values, (std::vector<float>{2, 5, 3, 2}));
}

TEST_F(SliderTest, ANonInteractableSliderIgnoresThePointer) {
    BuildSlider(R"(, "interactable": false, "value": 0.5)");
    Drag({800, 540}, {1100, 540}, 3);
    EXPECT_EQ(slider().value(), 0.5f);
    EXPECT_TRUE(recorder().values.empty());
}

// ---- Dropdown ----

class DropdownTest : public UiFixture {
  protected:
    // A 300 x 60 dropdown in the screen's centre (y = 510..570).
    void BuildDropdown(const std::string& fields = "") {
        Build(R"([{"name": "Animals", "rect": {"size": [300, 60]},
            "components": [{"type": "Image"}, {"type": "Dropdown",
                "options": ["Cats", "Dogs", "Fish"], "captionText": "Animals/Caption",
                "onValueChanged": )" +
              Bind("Index") + fields + R"(}],
            "children": [{"name": "Caption", "rect": {"size": [300, 60]},
                          "components": [{"type": "Text", "raycastTarget": false}]}]}])");
    }
    rt::Dropdown& dropdown() { return Get<rt::Dropdown>("Animals"); }
    std::string caption() { return Get<rt::Text>("Animals/Caption").text(); }
};

TEST_F(DropdownTest, ATapOpensTheListAndATapOnAnItemChoosesIt) {
    BuildDropdown();
    EXPECT_EQ(caption(), "Cats");
    Tap({960, 540});
    ASSERT_TRUE(dropdown().IsExpanded());
    rt::SceneObject& list = Object("Animals/Dropdown List");
    ASSERT_EQ(list.childCount(), 3);
    EXPECT_EQ(list.GetChild(0)->name(), "Item 0: Cats");
    EXPECT_EQ(list.GetChild(2)->name(), "Item 2: Fish");
    // Items hang below the control, each as tall as it.
    EXPECT_EQ(list.GetChild(2)->ScreenRect(), (rt::Rect{810, 330, 300, 60}));

    Tap({960, 360});
    EXPECT_EQ(dropdown().value(), 2);
    EXPECT_EQ(caption(), "Fish");
    EXPECT_FALSE(dropdown().IsExpanded());
    EXPECT_EQ(app.Find("Dropdown List"), nullptr);
    EXPECT_EQ(recorder().indices, (std::vector<int>{2}));

    // Choosing the chosen item again closes the list without a notification.
    Tap({960, 540});
    Tap({960, 360});
    EXPECT_FALSE(dropdown().IsExpanded());
    EXPECT_EQ(recorder().indices, (std::vector<int>{2}));
}

TEST_F(DropdownTest, NearTheBottomOfTheScreenTheListOpensAbove) {
    // The control at y = 30..90: the three items have no room below.
    Build(R"([{"name": "Animals", "position": [0, -480], "rect": {"size": [300, 60]},
        "components": [{"type": "Image"}, {"type": "Dropdown", "options": ["Cats", "Dogs", "Fish"],
            "onValueChanged": )" +
          Bind("Index") + R"(}]}])");
    Tap({960, 60});
    ASSERT_TRUE(dropdown().IsExpanded());
    rt::SceneObject& list = Object("Animals/Dropdown List");
    EXPECT_EQ(list.GetChild(0)->ScreenRect(), (rt::Rect{810, 210, 300, 60}));
    EXPECT_EQ(list.GetChild(2)->ScreenRect(), (rt::Rect{810, 90, 300, 60}));
    Tap({960, 120});
    EXPECT_EQ(recorder().indices, (std::vector<int>{2}));
}

TEST_F(DropdownTest, ATapOnTheOpenControlClosesIt) {
    BuildDropdown();
    Tap({960, 540});
    EXPECT_TRUE(dropdown().IsExpanded());
    Tap({960, 540});
    app.RunFrames(1);
    EXPECT_FALSE(dropdown().IsExpanded());
    EXPECT_EQ(app.Find("Dropdown List"), nullptr);
    EXPECT_EQ(dropdown().value(), 0);
    EXPECT_TRUE(recorder().indices.empty());
}

TEST_F(DropdownTest, ANonInteractableDropdownDoesNotOpen) {
    BuildDropdown(R"(, "interactable": false)");
    Tap({960, 540});
    EXPECT_FALSE(dropdown().IsExpanded());
}

TEST_F(DropdownTest, TheValueStaysWithinTheOptions) {
    BuildDropdown(R"(, "value": 9)");
    EXPECT_EQ(dropdown().value(), 2);  // brought into range, without a notification
    dropdown().SetValue(-5);
    EXPECT_EQ(dropdown().value(), -1);
    EXPECT_EQ(caption(), "");
    dropdown().SetValueWithoutNotify(1);
    EXPECT_EQ(caption(), "Dogs");
    dropdown().SetOptions({"Owls"});
    EXPECT_EQ(dropdown().value(), 0);
    EXPECT_EQ(caption(), "Owls");
    dropdown().SetValue(3);
    EXPECT_EQ(recorder().indices, (std::vector<int>{-1}));
}

// ---- Scroll view and scrollbar ----

class ScrollViewTest : public UiFixture {
  protected:
    // A 400 x 300 viewport (x = 760..1160, y = 390..690) over a 900 px tall
    // content hanging from its top, and a vertical scrollbar beside it.
    void SetUp() override {
        Build(R"([{"name": "List", "rect": {"size": [400, 300]},
            "components": [{"type": "Image"}, {"type": "ScrollView", "content": "List/Content",
                            "horizontal": false, "verticalScrollbar": "Bar"}],
            "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1],
                          "pivot": [0.5, 1], "size": [0, 900]}}]},
          {"name": "Bar", "rect": {"size": [20, 300]}, "position": [300, 0],
           "components": [{"type": "Image"}, {"type": "Scrollbar", "vertical": true,
                           "handleRect": "Bar/Handle", "onValueChanged": )" +
              Bind("Value") + R"(}],
           "children": [{"name": "Handle", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                         "size": [0, 0]}}]}])");
    }
    rt::ScrollView& view() { return Get<rt::ScrollView>("List"); }
    rt::Scrollbar& bar() { return Get<rt::Scrollbar>("Bar"); }
    rt::Rect content() { return Object("List/Content").ScreenRect(); }
};

TEST_F(ScrollViewTest, DraggingMovesTheContentWithinBounds) {
    EXPECT_EQ(view().normalizedPosition().y, 1);
    EXPECT_EQ(bar().value(), 1);
    EXPECT_FLOAT_EQ(bar().size(), 1.0f / 3);

    Drag({900, 500}, {950, 700}, 4);  // sideways movement is ignored
    EXPECT_EQ(content(), (rt::Rect{760, -10, 400, 900}));
    EXPECT_FLOAT_EQ(view().normalizedPosition().y, 2.0f / 3);
    EXPECT_FLOAT_EQ(bar().value(), 2.0f / 3);

    Drag({900, 400}, {900, 1000}, 3);  // far past the bottom edge
    EXPECT_EQ(content().y, 390);
    EXPECT_EQ(view().normalizedPosition().y, 0);
    Drag({900, 600}, {900, 0}, 3);  // and back past the top
    EXPECT_EQ(content().y + content().height, 690);
    EXPECT_TRUE(recorder().values.empty());  // the view moves the bar quietly
}

TEST_F(ScrollViewTest, TheScrollbarMovesTheContent) {
    // The handle covers a third and travels the other 200 px of the track.
    EXPECT_FLOAT_EQ(Object("Bar/Handle").rect.anchorMin.y, 2.0f / 3);
    Drag({1260, 650}, {1260, 550}, 4);
    EXPECT_FLOAT_EQ(bar().value(), 0.5f);
    EXPECT_FLOAT_EQ(view().normalizedPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(content().y, 390 - 300);
    EXPECT_FALSE(recorder().values.empty());
    EXPECT_FLOAT_EQ(recorder().values.back(), 0.5f);

    view().SetNormalizedPosition({0, 0.25f});
    EXPECT_FLOAT_EQ(content().y, 390 - 150);
    EXPECT_FLOAT_EQ(bar().value(), 0.25f);
}

TEST_F(ScrollViewTest, ShowingAPartMovesTheContentTheLeastAndNoFurtherThanItReaches) {
    // A 400 wide strip (x = 760..1160) over a row of five 100 wide parts,
    // every 200 from the row's left edge.
    std::string parts;
    for (int i = 0; i < 5; ++i)
        parts +=
            std::string(i ? ", " : "") + R"({"name": ")" + char('A' + i) + R"(", "position": [)" +
            std::to_string(50 + 200 * i) +
            R"(, 0], "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "size": [100, 80]}})";
    Build(R"([{"name": "Strip", "rect": {"size": [400, 100]}, "position": [0, -400],
        "components": [{"type": "Image"}, {"type": "ScrollView", "content": "Strip/Row",
                        "vertical": false}],
        "children": [{"name": "Row", "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
                      "pivot": [0, 0.5], "size": [1000, 100]}, "children": [)" +
          parts + "]}]}]");
    auto& strip = Get<rt::ScrollView>("Strip");
    auto left = [&](const char* part) { return Object(std::string("Row/") + part).ScreenRect().x; };
    EXPECT_EQ(left("A"), 760);
    strip.ShowObject(Object("Row/D"), 20);  // out of view on the right: brought in
    EXPECT_EQ(left("D"), 1160 - 20 - 100);
    const float row = Object("Strip/Row").ScreenRect().x;
    strip.ShowObject(Object("Row/C"), 20);  // in view already
    EXPECT_EQ(Object("Strip/Row").ScreenRect().x, row);
    strip.ShowObject(Object("Row/A"), 20);  // the row's first part: only to its edge
    EXPECT_EQ(left("A"), 760);
    EXPECT_EQ(Object("Strip/Row").ScreenRect().y, 90);  // never across
}

TEST_F(ScrollViewTest, AContentThatShrinksOrGrowsIsKeptInBoundsAndTheBarFollows) {
    Drag({900, 400}, {900, 1000}, 3);  // to the bottom: the content's top 600 above the view's
    ASSERT_EQ(content().y, 390);
    // Fewer children shown: the content shrinks to 450 from its top and is
    // brought back down so that it still covers the view.
    Object("List/Content").rect.sizeDelta.y = 450;
    app.RunFrames(1);
    EXPECT_EQ(content().y, 390);
    EXPECT_EQ(content().y + content().height, 840);
    EXPECT_FLOAT_EQ(bar().size(), 300.0f / 450);
    EXPECT_FLOAT_EQ(bar().value(), 0);
    // Smaller than the view it stays inside it, and the bar covers its whole track.
    Object("List/Content").rect.sizeDelta.y = 200;
    app.RunFrames(1);
    EXPECT_EQ(content().y + content().height, 690);
    EXPECT_FLOAT_EQ(bar().size(), 1);
    EXPECT_TRUE(recorder().values.empty());
}

}  // namespace
