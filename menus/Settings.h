#pragma once
// The settings screen, for a parent behind the main menu's hold-to-open
// gate: switches for music muted for good, keep the screen on and the slide
// show's auto play, the sound volume, how often and what the animal screen
// says, the language the app speaks and writes in, a reset of all of these
// but the language with a confirmation, an about panel, and sharing and
// rating the app. Every change is stored at once; the screens that use a
// setting read it when they open.

#include <array>
#include <string>
#include <vector>

#include "foundation/Language.h"
#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Ref.h"

namespace rt {
class Dropdown;
class SceneObject;
class Slider;
enum class ShareResult;
}  // namespace rt
class ConfirmDialog;
class ToggleController;

class Settings : public rt::Component {
  public:
    // The switches take their state from here before they show it.
    Settings() { startOrder = -10; }

    // The share targets left out of the share sheet; set in the layout.
    std::vector<std::string> m_excludedOptions;

    // Found when the screen starts.
    rt::Ref<rt::SceneObject> aboutPanel;     // "AboutPanel"
    rt::Ref<rt::SceneObject> settingsPanel;  // "SettingsPanel"
    rt::Ref<rt::Slider> volumeSlider;        // on "VolumeControl"
    rt::Ref<rt::SceneObject> handleVC;       // "HandleVolumeControl", the slider's knob
    rt::Ref<ToggleController> switchMuteMusic, switchKeepScreenOn, switchAutoPlay;
    rt::Ref<rt::Dropdown> dropdownRepeat;     // "DropdownRepeat"
    rt::Ref<rt::Dropdown> dropdownWhatToSay;  // "DropdownWhatToSay"
    rt::Ref<rt::Dropdown> dropdownLanguage;   // "DropdownLanguage"
    // The languages of the content, as "DropdownLanguage" lists them.
    std::vector<Language::Choice> languages;
    rt::Ref<ConfirmDialog> confirmDialog;

    // The entries of "DropdownWhatToSay", by index.
    static constexpr std::array<const char*, 3> kWhatToSay = {"Name_Sound", "Alphabet_Name",
                                                              "Alphabet_Name_Sound"};

    // How the stored values show and what the dropdowns store. A value the
    // list has no entry for shows no entry (-1).
    static int RepeatEntryFor(int sayRepeat, int entryCount);
    static std::string SayRepeatForEntry(int entry);
    static int WhatToSayEntryFor(const std::string& sayOnAnimalView);
    static std::string SayOnAnimalViewForEntry(int entry);
    // The entry of a stored language code: the language the app speaks, so
    // English for a code the content lacks.
    static int LanguageEntryFor(const std::string& code, const std::vector<Language::Choice>& list);

    void Start() override;
    void Update() override;

    // Handlers bound in the layout.
    void VolumeSlider_Changed(float value);
    void DropdownRepeat_ValueChanged(int entry);
    void DropdownWhatToSaySound_ValueChanged(int entry);
    void DropdownLanguage_ValueChanged(int entry);
    void ShowDialog();
    void ResetToDefaults();
    void CloseButton_Clicked();
    void RateButton_Clicked();
    void ShareButton_Clicked();
    void AboutButton_Clicked();
    void SettingsButton_Clicked();

    // The switches' callbacks, assigned when the screen starts.
    void SwitchOnMuteMusic();
    void SwitchOffMuteMusic();
    void SwitchOnKeepScreenOn();
    void SwitchOffKeepScreenOn();
    void SwitchOnAutoPlay();
    void SwitchOffAutoPlay();

    // The share sheet's outcome; nothing depends on it.
    void FinishedSharing(rt::ShareResult result, const std::string& target);

    static void Describe(rt::TypeBuilder<Settings>& t);

  private:
    // Shows the stored values; the switches by their animation (after a
    // reset) or by their state alone (when the screen starts).
    void ShowStoredValues(bool animateSwitches);
    // The volume slider takes input and shows its knob only while music is
    // not muted for good.
    void EnableVolume(bool enabled);
};
