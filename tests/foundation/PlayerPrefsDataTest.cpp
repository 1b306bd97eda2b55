/*
 * Checks how PlayerPrefsData turns typed settings into entries of the settings store and back. The
 * tests work from both ends: they set a value and look at the raw store, or plant raw text in the
 * store and read it through a getter. The boolean settings share one table of keys, defaults and
 * member pointers, so the same checks loop over them. Each test has a fixture of its own, and the
 * accessor is built on the store of that fixture's runtime.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "foundation/PlayerPrefsData.h"
#include "foundation/Utility.h"
#include "platform/Runtime.h"
#include "platform/SceneTree.h"
#include "platform/Settings.h"
#include "platform/Sound.h"
#include "support/TestRuntime.h"

namespace {

class PlayerPrefsDataTest : public ::testing::Test {
  protected:
    rt::SettingsStore& store() { return app.runtime().settings(); }
    PlayerPrefsData prefs() { return PlayerPrefsData(store()); }

    TestRuntime app;
};

// One stored boolean: its key, its default, and its getter and setter.
struct BoolSetting {
    const std::string& key;
    bool byDefault;
    // Pointers to members: (p.*s.get)() calls the getter on p, and the outer parentheses are
    // needed because a call binds tighter than .* does.
    bool (PlayerPrefsData::*get)() const;
    void (PlayerPrefsData::*set)(bool);
};

// Built on the first call, while a test runs, so the static key strings are already constructed
// when the entries bind to them. A boolean setting without a row here is left out of the loops
// below.
const std::vector<BoolSetting>& BoolSettings() {
    static const std::vector<BoolSetting> settings = {
        {PlayerPrefsData::_numericShown, true, &PlayerPrefsData::GetNumericShown,
         &PlayerPrefsData::SetNumericShown},
        {PlayerPrefsData::_musicMute, false, &PlayerPrefsData::GetMusicMute,
         &PlayerPrefsData::SetMusicMute},
        {PlayerPrefsData::_animalViewMode, true, &PlayerPrefsData::GetAnimalViewMode,
         &PlayerPrefsData::SetAnimalViewMode},
        {PlayerPrefsData::_animalViewModeButton, true, &PlayerPrefsData::GetAnimalViewModeButton,
         &PlayerPrefsData::SetAnimalViewModeButton},
        {PlayerPrefsData::_autoPlaySlideShow, true, &PlayerPrefsData::GetAutoPlaySlideShow,
         &PlayerPrefsData::SetAutoPlaySlideShow},
        {PlayerPrefsData::_keepScreenOn, true, &PlayerPrefsData::GetKeepScreenOn,
         &PlayerPrefsData::SetKeepScreenOn},
        {PlayerPrefsData::_muteMusicAlways, false, &PlayerPrefsData::GetMuteMusicAlways,
         &PlayerPrefsData::SetMuteMusicAlways},
    };
    return settings;
}

TEST_F(PlayerPrefsDataTest, FirstRunGivesTheDefaultsAndWritesNothing) {
    PlayerPrefsData p = prefs();
    for (const BoolSetting& s : BoolSettings()) EXPECT_EQ((p.*s.get)(), s.byDefault) << s.key;
    EXPECT_FLOAT_EQ(p.GetVolumeControl(), 0.5f);
    EXPECT_EQ(p.GetSayOnAnimalView(), "Name_Sound");
    EXPECT_EQ(p.GetSayRepeat(), 1);
    EXPECT_EQ(p.GetLanguage(), "en");

    // Looked up after the getters above have run, so a getter that stored its default would show
    // here.
    for (const BoolSetting& s : BoolSettings()) EXPECT_FALSE(store().HasKey(s.key)) << s.key;
    EXPECT_FALSE(store().HasKey(PlayerPrefsData::_volumeControl));
    EXPECT_FALSE(store().HasKey(PlayerPrefsData::_sayOnAnimalView));
    EXPECT_FALSE(store().HasKey(PlayerPrefsData::_sayRepeat));
    EXPECT_FALSE(store().HasKey(PlayerPrefsData::_language));
}

TEST_F(PlayerPrefsDataTest, BooleansAreStoredAsCapitalisedWords) {
    PlayerPrefsData p = prefs();
    for (const BoolSetting& s : BoolSettings()) {
        (p.*s.set)(!s.byDefault);
        // The fallback "?" tells a missing key from a stored word. MusicMute, for example,
        // defaults to false, so it is set to true and must be stored as "True"; set back, it is
        // stored as "False" rather than dropped.
        EXPECT_EQ(store().GetString(s.key, "?"), s.byDefault ? "False" : "True") << s.key;
        EXPECT_EQ((p.*s.get)(), !s.byDefault) << s.key;
        (p.*s.set)(s.byDefault);
        EXPECT_EQ(store().GetString(s.key, "?"), s.byDefault ? "True" : "False") << s.key;
    }
}

TEST_F(PlayerPrefsDataTest, StoredBooleanTextIsReadLeniently) {
    // NumericShown defaults to true and MusicMute to false, so a text that
    // falls back to the default shows as a different value in each.
    struct Case {
        std::string stored;
        std::optional<bool> parsed;  // nothing: the default
    };
    PlayerPrefsData p = prefs();
    // Case and surrounding white space do not matter, but what is left must be the whole word: the
    // inner space of "Tru e" and the extra letters of "truely" lead to the default.
    for (const Case& c :
         {Case{"True", true}, Case{"False", false}, Case{"TRUE", true}, Case{"fAlSe", false},
          Case{" True ", true}, Case{"\tfalse\n", false}, Case{"1", {}}, Case{"0", {}},
          Case{"yes", {}}, Case{"", {}}, Case{"Tru e", {}}, Case{"truely", {}}}) {
        SCOPED_TRACE("stored '" + c.stored + "'");
        store().SetString(PlayerPrefsData::_numericShown, c.stored);
        store().SetString(PlayerPrefsData::_musicMute, c.stored);
        // For "yes" nothing is parsed, so true is expected here and false on the next line; for
        // "False" both expect false.
        EXPECT_EQ(p.GetNumericShown(), c.parsed.value_or(true));
        EXPECT_EQ(p.GetMusicMute(), c.parsed.value_or(false));
        // Reading never rewrites what is stored.
        EXPECT_EQ(store().GetString(PlayerPrefsData::_musicMute, "?"), c.stored);
    }
}

TEST_F(PlayerPrefsDataTest, SayRepeatIsA32BitDecimalOrOne) {
    struct Case {
        std::string stored;
        int repeat;
    };
    PlayerPrefsData p = prefs();
    // Surrounding blanks, a sign and leading zeros are accepted, and zero and negatives come back
    // as they are. 2147483647 is the largest int; one more neither wraps nor clamps but gives 1,
    // as does text with something left after the digits, such as "3.5".
    for (const Case& c : {Case{"3", 3},
                          Case{"0", 0},
                          Case{"-2", -2},
                          Case{"+5", 5},
                          Case{" 7 ", 7},
                          Case{"007", 7},
                          Case{"2147483647", 2147483647},
                          Case{"-2147483648", std::numeric_limits<int>::min()},
                          Case{"2147483648", 1},
                          Case{"-2147483649", 1},
                          Case{"", 1},
                          Case{" ", 1},
                          Case{"two", 1},
                          Case{"3.5", 1},
                          Case{"1e2", 1},
                          Case{"+-1", 1},
                          Case{"+", 1},
                          Case{"-", 1},
                          Case{"1 2", 1},
                          Case{"0x10", 1}}) {
        // The setter keeps even text that is no number; the fallback to 1 happens at reading.
        p.SetSayRepeat(c.stored);
        EXPECT_EQ(store().GetString(PlayerPrefsData::_sayRepeat, "?"), c.stored);
        EXPECT_EQ(p.GetSayRepeat(), c.repeat) << "stored '" << c.stored << "'";
    }
}

TEST_F(PlayerPrefsDataTest, VolumeIsTheStoredFloatUnchanged) {
    PlayerPrefsData p = prefs();
    // A volume above 1 is not clamped, and the 0 below must not pass for a missing value.
    p.SetVolumeControl(1.7f);
    EXPECT_EQ(p.GetVolumeControl(), 1.7f);
    p.SetVolumeControl(0.0f);
    EXPECT_EQ(p.GetVolumeControl(), 0.0f);
    // A text under the key is no volume.
    store().SetString(PlayerPrefsData::_volumeControl, "0.8");
    EXPECT_EQ(p.GetVolumeControl(), 0.5f);
}

TEST_F(PlayerPrefsDataTest, SayOnAnimalViewIsReturnedAsStored) {
    PlayerPrefsData p = prefs();
    // Blanks are kept, and a stored empty text comes back empty instead of as the default
    // "Name_Sound".
    for (const char* say : {"Name", "Sound", " name_sound ", ""}) {
        p.SetSayOnAnimalView(say);
        EXPECT_EQ(p.GetSayOnAnimalView(), say);
    }
}

TEST_F(PlayerPrefsDataTest, EverySettingSurvivesARestart) {
    {
        PlayerPrefsData p = prefs();
        // The values written in this block differ from their defaults (0.25 against 0.5, "3"
        // against 1, "pl" against "en"), so a setting lost in the restart cannot go unnoticed.
        for (const BoolSetting& s : BoolSettings()) (p.*s.set)(!s.byDefault);
        p.SetVolumeControl(0.25f);
        p.SetSayOnAnimalView("Sound");
        p.SetSayRepeat("3");
        p.SetLanguage("pl");
    }
    app.Restart();
    PlayerPrefsData p = prefs();
    for (const BoolSetting& s : BoolSettings()) EXPECT_EQ((p.*s.get)(), !s.byDefault) << s.key;
    EXPECT_EQ(p.GetVolumeControl(), 0.25f);
    EXPECT_EQ(p.GetSayOnAnimalView(), "Sound");
    EXPECT_EQ(p.GetSayRepeat(), 3);
    EXPECT_EQ(p.GetLanguage(), "pl");
}

TEST_F(PlayerPrefsDataTest, ComponentsReachTheStoreOfTheirRuntime) {
    rt::SoundSource* source =
        app.runtime().tree().CreateObject("Voice")->AddComponent<rt::SoundSource>();
    // Written through the store found from the component and read through the fixture's, so equal
    // values mean that both reach the same store.
    PlayerPrefsData::Of(*source).SetVolumeControl(0.3f);
    EXPECT_EQ(prefs().GetVolumeControl(), 0.3f);

    Utility::SetupVolume(*source);
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);
}

}  // namespace
