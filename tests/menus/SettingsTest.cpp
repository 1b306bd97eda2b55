// The settings screen on its real layout: how stored values show (odd ones
// included) and what each control stores, the mute switch, the reset with
// its confirmation, the paced writes of the volume slider, and the about
// panel, sharing, rating and leaving.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "menus/Settings.h"
#include "menus/ToggleController.h"
#include "platform/SceneTree.h"
#include "platform/Trace.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

using json = nlohmann::json;

// Opens the settings screen with chosen stored values, works its controls by taps and presses, and
// compares what the controls show with what was stored. Writes are read from the runtime's trace:
// OpenWith notes how many events exist just before the screen loads, and Writes lists the setting
// events after that point, so a test can check their number and order. StartAfresh removes the
// settings file and restarts the app, which lets one test go through several stored states.
// Switches act after a short slide, hence the waits between a tap and its check.
class SettingsScreenTest : public MenuFixture {
  protected:
    // This static value is shared by the switches and outlives a test, so it is put back before
    // each one.
    void SetUp() override { ToggleController::t = 0; }

    // The app as on a new device.
    void StartAfresh() {
        // The file has to go before the restart, or the new start would read the old values again.
        std::filesystem::remove(app.settingsDir() / "settings.json");
        app.Restart();
    }
    // Opens the screen after storing `texts` (and the volume, when given).
    void OpenWith(const std::vector<std::pair<std::string, std::string>>& texts,
                  std::optional<float> volume = std::nullopt) {
        for (const auto& [key, value] : texts) Store(key, value);
        if (volume) runtime().settings().SetFloat("VolumeControl", *volume);
        // The mark is set after the values above are stored and before the scene loads. The test's
        // own writes are thus left out, while anything written by opening the screen is counted.
        opened_ = runtime().trace().events().size();
        Open("Settings");
    }
    // The settings written since the screen opened, as "Key=value".
    std::vector<std::string> Writes() {
        std::vector<std::string> writes;
        const auto& events = runtime().trace().events();
        // Values are printed as JSON, so texts keep their quotes and numbers have none:
        // KeepScreenOn="False", but VolumeControl=0.75.
        for (std::size_t i = opened_; i < events.size(); ++i)
            if (events[i].kind == "setting")
                writes.push_back(events[i].data["key"].get<std::string>() + "=" +
                                 events[i].data["value"].dump());
        return writes;
    }
    bool On(const char* name) { return Get(name).GetComponent<ToggleController>()->isOn; }
    rt::Slider& Volume() { return *Get("VolumeControl").GetComponent<rt::Slider>(); }
    // Entries count from 0; -1 means that the stored value matches none of them.
    int Entry(const char* name) { return Get(name).GetComponent<rt::Dropdown>()->value(); }
    bool DialogShown() {
        rt::SceneObject& dialog = Get("ConfirmDialog");
        // The dialog counts as shown when it is the last of its siblings, and so drawn over the
        // others. Its active flag is not what tells.
        return dialog.GetSiblingIndex() == dialog.parent()->childCount() - 1;
    }
    std::string DialogTitle() {
        return Get("ConfirmDialog/BG/Title").GetComponent<rt::Text>()->text();
    }
    // Taps a switch and lets its animation end.
    void Flip(const char* name) {
        // The callback of a switch runs once the knob has slid over, so a check straight after the
        // tap would come too early.
        Tap(name);
        app.RunFor(0.5);
    }
    void Choose(const char* dropdown, int entry) {
        Tap(dropdown);
        // The list is looked up after the tap because opening the dropdown is what creates it.
        rt::SceneObject* list = Get(dropdown).Find("Dropdown List");
        // A failed assertion leaves this helper but not the test that called it, which then goes
        // on to its own checks.
        ASSERT_NE(list, nullptr);
        // The row is tapped through its full path, as row names need not be unique on the screen.
        Tap(list->GetChild(entry)->path());
    }

  private:
    std::size_t opened_ = 0;
};

TEST(SettingsMappingTest, StoredValuesPickTheirEntriesAndEntriesStoreTheirValues) {
    struct Case {
        int sayRepeat;
        int entry;
    };
    // A repeat of n belongs to entry n - 1 as long as that entry exists. With five entries 3 gives
    // 2 and 5 gives 4, while 0, 6 and -2 fall outside and give -1.
    for (const Case& c : {Case{1, 0}, Case{3, 2}, Case{5, 4}, Case{0, -1}, Case{6, -1},
                          Case{1000, -1}, Case{-2, -1}})
        EXPECT_EQ(Settings::RepeatEntryFor(c.sayRepeat, 5), c.entry) << c.sayRepeat;
    // The two mappings must undo each other: entry 2 stores "3", which reads back as entry 2.
    for (int entry = 0; entry < 5; ++entry)
        EXPECT_EQ(Settings::RepeatEntryFor(std::stoi(Settings::SayRepeatForEntry(entry)), 5),
                  entry);
    struct Say {
        const char* stored;
        int entry;
    };
    // The stored text has to match exactly, capitals included: "name_sound" is no entry although
    // "Name_Sound" is entry 0.
    for (const Say& c :
         {Say{"Name_Sound", 0}, Say{"Alphabet_Name", 1}, Say{"Alphabet_Name_Sound", 2},
          Say{"name_sound", -1}, Say{"", -1}, Say{"Sound", -1}})
        EXPECT_EQ(Settings::WhatToSayEntryFor(c.stored), c.entry) << c.stored;
    for (int entry = 0; entry < 3; ++entry)
        EXPECT_EQ(Settings::WhatToSayEntryFor(Settings::SayOnAnimalViewForEntry(entry)), entry);
    // Entries just below and just above the three real ones have no text to store. -1 is also what
    // an unknown stored text maps to.
    EXPECT_EQ(Settings::SayOnAnimalViewForEntry(-1), "");
    EXPECT_EQ(Settings::SayOnAnimalViewForEntry(3), "");
}

TEST_F(SettingsScreenTest, StoredValuesShowAsTheyAreAndOpeningWritesNothing) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> stored;
        std::optional<float> volume;
        bool mute, keepOn, autoPlay;
        float slider;
        int repeat, say;
    };
    // The odd rows fix how bad values show. A volume of 1.7 or -0.3 is held to the slider's ends,
    // 1 and 0. "false" in small letters still turns a switch off, whereas "yes" leaves it on. A
    // repeat of 0 picks no entry, but "twice", which is no number, falls back to the first.
    const Case cases[] = {
        {"a first run", {}, std::nullopt, false, true, true, 0.5f, 0, 0},
        {"all changed",
         {{"MuteMusicAlways", "True"},
          {"KeepScreenOn", "False"},
          {"AutoPlaySlideShow", "false"},
          {"SayRepeat", "3"},
          {"SayOnAnimalView", "Alphabet_Name"}},
         0.25f,
         true,
         false,
         false,
         0.25f,
         2,
         1},
        {"a loud volume and a repeat of nothing",
         {{"SayRepeat", "0"}, {"SayOnAnimalView", "Hello"}},
         1.7f,
         false,
         true,
         true,
         1.0f,
         -1,
         -1},
        {"a negative volume and a thousand repeats",
         {{"SayRepeat", "1000"}, {"SayOnAnimalView", ""}, {"KeepScreenOn", "yes"}},
         -0.3f,
         false,
         true,
         true,
         0.0f,
         -1,
         -1},
        {"a repeat that is no number",
         {{"SayRepeat", "twice"}},
         std::nullopt,
         false,
         true,
         true,
         0.5f,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a new start the values stored for one case would still be there in the next.
        StartAfresh();
        OpenWith(c.stored, c.volume);
        // The second lets the switches settle and gives any late write time to reach the trace
        // before it is read.
        app.RunFor(1);
        EXPECT_EQ(On("SwitchMuteMusic"), c.mute);
        EXPECT_EQ(On("SwitchKeepScreenOn"), c.keepOn);
        EXPECT_EQ(On("SwitchAutoPlay"), c.autoPlay);
        EXPECT_FLOAT_EQ(Volume().value(), c.slider);
        // A lasting mute locks the slider and hides its handle, yet the slider goes on showing the
        // stored volume.
        EXPECT_EQ(Volume().IsInteractable(), !c.mute);
        EXPECT_EQ(Active("HandleVolumeControl"), !c.mute);
        EXPECT_EQ(Entry("DropdownRepeat"), c.repeat);
        EXPECT_EQ(Entry("DropdownWhatToSay"), c.say);
        // Showing a value must not store it: the volume of 1.7 appears as 1, but that 1 is not
        // written back.
        EXPECT_EQ(Writes(), std::vector<std::string>{});
    }
}

TEST_F(SettingsScreenTest, EachControlStoresItsSettingAtOnce) {
    OpenWith({});
    // The screen gets half a second to settle before the first switch is tapped.
    app.RunFor(0.5);
    Flip("SwitchKeepScreenOn");
    EXPECT_EQ(Stored("KeepScreenOn"), "False");
    Flip("SwitchAutoPlay");
    EXPECT_EQ(Stored("AutoPlaySlideShow"), "False");
    Flip("SwitchAutoPlay");
    EXPECT_EQ(Stored("AutoPlaySlideShow"), "True");
    // Entry 2 is the third row, which stores a repeat of 3.
    Choose("DropdownRepeat", 2);
    EXPECT_EQ(Stored("SayRepeat"), "3");
    Choose("DropdownWhatToSay", 2);
    EXPECT_EQ(Stored("SayOnAnimalView"), "Alphabet_Name_Sound");
    // A press three quarters along the slider.
    const rt::Rect track = Get("VolumeControl").ScreenRect();
    // The slider jumps to the pressed point, so 75 percent of the track's width gives 0.75.
    app.host().Press({track.x + track.width * 0.75f, track.center().y});
    app.RunFrames(1);
    Release();
    EXPECT_FLOAT_EQ(runtime().settings().GetFloat("VolumeControl", 0), 0.75f);
    // The whole list is compared, so a control that wrote twice, or touched another setting, would
    // fail here.
    EXPECT_EQ(Writes(), (std::vector<std::string>{
                            "KeepScreenOn=\"False\"", "AutoPlaySlideShow=\"False\"",
                            "AutoPlaySlideShow=\"True\"", "SayRepeat=\"3\"",
                            "SayOnAnimalView=\"Alphabet_Name_Sound\"", "VolumeControl=0.75"}));
    // Each is what the stored file holds, so the next start of the app has it.
    std::ifstream in(app.settingsDir() / "settings.json");
    // The file itself is read while the app is still running, which shows that nothing waits for a
    // shutdown to be saved.
    const json file = json::parse(in);
    EXPECT_EQ(file["KeepScreenOn"], "False");
    EXPECT_EQ(file["SayRepeat"], "3");
    EXPECT_EQ(file["VolumeControl"], 0.75);
}

TEST_F(SettingsScreenTest, TheLanguagesShowInTheirOwnNamesAndTheChosenOneIsStored) {
    const std::vector<std::string> names = {"English",  "Deutsch",           "Español",
                                            "Français", "Italiano",          "Nederlands",
                                            "Polski",   "Português (Brasil)"};
    struct Case {
        const char* stored;  // nullptr: nothing stored
        int entry;
    };
    // A language the content lacks shows English, the language the app then
    // speaks; it stays stored until the parent chooses.
    for (const Case& c : {Case{nullptr, 0}, Case{"en", 0}, Case{"pl", 6}, Case{"pt-BR", 7},
                          Case{"xx", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.stored ? c.stored : "(nothing stored)");
        StartAfresh();
        // A null case stores no language at all, which is a different state from storing an
        // unknown code such as "xx".
        OpenWith(c.stored ? std::vector<std::pair<std::string, std::string>>{{"Language", c.stored}}
                          : std::vector<std::pair<std::string, std::string>>{});
        app.RunFor(0.5);
        EXPECT_EQ(Get("DropdownLanguage").GetComponent<rt::Dropdown>()->options(), names);
        EXPECT_EQ(Entry("DropdownLanguage"), c.entry);
        // The fallback to English is shown but not saved, so an unknown code stays in the
        // settings.
        EXPECT_EQ(Writes(), std::vector<std::string>{});
    }
    // This goes on with the screen of the last case above, and the writes are counted from its
    // opening.
    Choose("DropdownLanguage", 2);
    EXPECT_EQ(Stored("Language"), "es");
    EXPECT_EQ(Get("DropdownLanguage/Label").GetComponent<rt::Text>()->text(), "Español");
    // Going back to the first entry must store "en" as well, rather than leave the earlier choice
    // in place.
    Choose("DropdownLanguage", 0);
    EXPECT_EQ(Writes(), (std::vector<std::string>{"Language=\"es\"", "Language=\"en\""}));
}

TEST_F(SettingsScreenTest, MusicOffForGoodLocksTheVolumeAndSaysSo) {
    OpenWith({});
    // One switch writes two settings, the lasting mute and the one that the main menu's music
    // button uses, so the two agree afterwards.
    Flip("SwitchMuteMusic");
    EXPECT_EQ(Stored("MuteMusicAlways"), "True");
    EXPECT_EQ(Stored("MusicMute"), "True");
    EXPECT_FALSE(Volume().IsInteractable());
    EXPECT_FALSE(Active("HandleVolumeControl"));
    EXPECT_TRUE(DialogShown());
    EXPECT_EQ(DialogTitle(), "Mute Music");
    EXPECT_TRUE(Active("ConfirmDialog/BG/ConfirmOKButton"));
    Tap("ConfirmDialog/BG/ConfirmOKButton");
    EXPECT_FALSE(DialogShown());
    // A press on the locked slider changes nothing.
    const rt::Rect track = Get("VolumeControl").ScreenRect();
    // On a free slider a press 10 units from the left end would bring the volume close to 0. It
    // has to stay at the default 0.5.
    app.host().Press({track.x + 10, track.center().y});
    app.RunFrames(1);
    Release();
    EXPECT_FLOAT_EQ(Volume().value(), 0.5f);

    // Switching the music back on undoes both settings and frees the slider, and this time no
    // dialog comes up.
    Flip("SwitchMuteMusic");
    EXPECT_EQ(Stored("MuteMusicAlways"), "False");
    EXPECT_EQ(Stored("MusicMute"), "False");
    EXPECT_TRUE(Volume().IsInteractable());
    EXPECT_TRUE(Active("HandleVolumeControl"));
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(Writes(),
              (std::vector<std::string>{"MuteMusicAlways=\"True\"", "MusicMute=\"True\"",
                                        "MuteMusicAlways=\"False\"", "MusicMute=\"False\""}));
}

TEST_F(SettingsScreenTest, ResetAsksFirstThenRestoresTheDefaultsAndSaysSo) {
    // These values all differ from what a new device shows, so whatever the reset leaves alone can
    // be told from what it restores.
    const std::vector<std::pair<std::string, std::string>> changed = {
        {"MuteMusicAlways", "True"}, {"MusicMute", "True"},
        {"KeepScreenOn", "False"},   {"AutoPlaySlideShow", "False"},
        {"SayRepeat", "4"},          {"SayOnAnimalView", "Alphabet_Name"},
        {"AnimalViewMode", "False"}, {"AnimalViewModeButton", "False"},
        {"NumericShown", "False"},   {"Language", "fr"}};
    OpenWith(changed, 0.9f);
    // Cancel, or a tap beside the box, leaves everything as it was.
    for (const char* away : {"ConfirmDialog/BG/CancelButton", "outside"}) {
        Tap("ResetButton");
        ASSERT_TRUE(DialogShown()) << away;
        EXPECT_EQ(DialogTitle(), "Reset Settings");
        // The question offers the confirm button; the notice with a single OK uses the other one.
        // They share one dialog, so the unused button must be hidden.
        EXPECT_TRUE(Active("ConfirmDialog/BG/ConfirmButton"));
        EXPECT_FALSE(Active("ConfirmDialog/BG/ConfirmOKButton"));
        if (std::string(away) == "outside") {
            app.host().Press({30, 30});
            app.RunFrames(1);
            Release();
        } else {
            Tap(away);
        }
        EXPECT_FALSE(DialogShown()) << away;
    }
    // Neither asking nor backing out may have written anything so far.
    EXPECT_EQ(Writes(), std::vector<std::string>{});

    Tap("ResetButton");
    Tap("ConfirmDialog/BG/ConfirmButton");
    // The question goes away at once, and the same dialog returns within a quarter of a second to
    // report the success.
    EXPECT_FALSE(DialogShown());
    app.RunFor(0.25);
    EXPECT_TRUE(DialogShown());
    EXPECT_EQ(DialogTitle(), "Reset Settings");
    EXPECT_EQ(Get("ConfirmDialog/BG/MSG").GetComponent<rt::Text>()->text(),
              "You have successfully reset your settings!");
    // The switches slide to their defaults after the reset; their state and their own writes are
    // complete once this has passed.
    app.RunFor(1);
    EXPECT_FALSE(On("SwitchMuteMusic"));
    EXPECT_TRUE(On("SwitchKeepScreenOn"));
    EXPECT_TRUE(On("SwitchAutoPlay"));
    EXPECT_FLOAT_EQ(Volume().value(), 0.5f);
    EXPECT_TRUE(Volume().IsInteractable());
    EXPECT_TRUE(Active("HandleVolumeControl"));
    EXPECT_EQ(Entry("DropdownRepeat"), 0);
    EXPECT_EQ(Entry("DropdownWhatToSay"), 0);
    // The first seven rows together with the volume are the defaults that the reset restores. The
    // view mode, its button, the numeric setting and the language keep the changed values from
    // above.
    for (auto [key, value] : {std::pair{"MuteMusicAlways", "False"},
                              {"MusicMute", "False"},
                              {"KeepScreenOn", "True"},
                              {"AutoPlaySlideShow", "True"},
                              {"SayRepeat", "1"},
                              {"SayOnAnimalView", "Name_Sound"},
                              {"AnimalViewMode", "False"},
                              {"AnimalViewModeButton", "False"},
                              {"NumericShown", "False"},
                              {"Language", "fr"}})
        EXPECT_EQ(Stored(key), value) << key;
    EXPECT_EQ(Entry("DropdownLanguage"), 3);  // the language stays
    EXPECT_FLOAT_EQ(runtime().settings().GetFloat("VolumeControl", 0), 0.5f);
    // The table in its order, then each switch's callback once it has slid over.
    const std::vector<std::string> writes = Writes();
    // The first seven writes are copied out by iterator below, so a shorter list has to stop the
    // test here.
    ASSERT_GE(writes.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(writes.begin(), writes.begin() + 7),
              (std::vector<std::string>{"MuteMusicAlways=\"False\"", "MusicMute=\"False\"",
                                        "VolumeControl=0.5", "KeepScreenOn=\"True\"",
                                        "AutoPlaySlideShow=\"True\"", "SayRepeat=\"1\"",
                                        "SayOnAnimalView=\"Name_Sound\""}));
    // Seven writes come from the reset itself. Then three switches slide over and report: the mute
    // stores its two settings, the other two one each, which makes 7 + 2 + 1 + 1 = 11.
    EXPECT_EQ(writes.size(), 11u);
}

TEST_F(SettingsScreenTest, DraggingTheVolumeWritesAFewTimesASecondAndOnceAtTheRelease) {
    OpenWith({});
    const std::filesystem::path file = app.settingsDir() / "settings.json";
    // Reads the volume as the file has it at this moment. A file that is absent or can't be parsed
    // gives a discarded value instead of an exception, and the result is then empty, as it is
    // while no volume has been stored.
    auto onDisk = [&]() -> std::optional<float> {
        std::ifstream in(file);
        const json stored = json::parse(in, nullptr, false);
        if (!stored.is_object() || !stored.contains("VolumeControl")) return std::nullopt;
        return stored["VolumeControl"].get<float>();
    };
    const rt::Rect track = Get("VolumeControl").ScreenRect();
    const float y = track.center().y;
    // The drag starts 2 units inside the left end, and the steps below finish 2 units before the
    // right one, so the pointer stays on the track.
    app.host().Press({track.x + 2, y});
    app.RunFrames(1);
    // Two seconds along the whole track, a step every frame.
    std::vector<float> seen;
    // Sixty frames at 30 a second make the two seconds, and the slider gets a new value in each of
    // them.
    for (int frame = 1; frame <= 60; ++frame) {
        app.host().MoveTo({track.x + 2 + (track.width - 4) * float(frame) / 60, y});
        app.RunFrames(1);
        // A value is noted when it differs from the last one, so the length of the list is the
        // number of writes seen on disk.
        if (std::optional<float> now = onDisk(); now && (seen.empty() || *now != seen.back()))
            seen.push_back(*now);
    }
    // Writes 0.25 s apart fit eight times into two seconds, and the press may add one, hence nine
    // at most. The lower bound shows that the volume is also saved during the drag and not just at
    // its end.
    EXPECT_GE(seen.size(), 5u);
    EXPECT_LE(seen.size(), 9u);  // every 0.25 s at most, over two seconds
    // The drag has moved on since the last paced write, so the file is behind the slider until the
    // release.
    EXPECT_LT(seen.back(), Volume().value());
    Release();
    // The release must store the final value without waiting for the next interval, and the float
    // must come back from the file unchanged.
    EXPECT_EQ(onDisk(), Volume().value());
    EXPECT_GT(Volume().value(), 0.99f);
}

TEST_F(SettingsScreenTest, AboutPanelShareRateAndTheWaysOut) {
    OpenWith({});
    Tap("AboutButton");
    // The about panel is brought to the front by becoming the last sibling, and put behind the
    // others again as the first one, index 0. The settings panel is switched off in the meantime.
    EXPECT_EQ(Get("AboutPanel").GetSiblingIndex(), Get("AboutPanel").parent()->childCount() - 1);
    EXPECT_FALSE(Active("SettingsPanel"));
    Tap("AboutPanel/SettingsButton");
    EXPECT_EQ(Get("AboutPanel").GetSiblingIndex(), 0);
    EXPECT_TRUE(Active("SettingsPanel"));

    // Events from before the taps are skipped, so the list below holds what sharing and rating
    // caused.
    const std::size_t before = runtime().trace().events().size();
    Tap("ShareButton");
    Tap("RateButton");
    std::vector<std::string> seen;
    const auto& events = runtime().trace().events();
    // Toasts, shares and opened addresses go into one list in the order they happened. This checks
    // that the toast comes before the share and that rating opens the same address that was
    // shared.
    for (std::size_t i = before; i < events.size(); ++i) {
        const auto& e = events[i];
        if (e.kind == "toast") seen.push_back("toast " + e.data["text"].get<std::string>());
        if (e.kind == "share")
            seen.push_back("share " + e.data["text"].get<std::string>() + " " +
                           e.data["address"].get<std::string>());
        if (e.kind == "open-url") seen.push_back("open " + e.data["address"].get<std::string>());
    }
    const std::string address = "https://play.google.com/store/apps/details?id=com.tirobel.animals";
    EXPECT_EQ(seen, (std::vector<std::string>{"toast Share app",
                                              "share Tirobel - Velquon Apps " + address,
                                              "open " + address}));

    // Both ways out load the main menu without an overlay, so the scene has changed by the end of
    // the gesture.
    Back();
    EXPECT_EQ(scene(), "MainMenu");
    app.RunFrames(1);
    // The screen is opened a second time because the first way out has already left it.
    Open("Settings");
    Tap("CloseButton");
    EXPECT_EQ(scene(), "MainMenu");
}

}  // namespace
