/*
 * Fills the settings controls from the stored preferences and writes changes back as the controls
 * report them. Start finds the controls and the language list first, because ShowStoredValues
 * works through both, and binds the switch callbacks last. The slider and dropdowns report through
 * the handlers registered in Describe, while the switches call the functions that Assign gave
 * them. A control that is not found leaves an empty reference, so the code tests each reference
 * before using it and the rest of the screen keeps working.
 */
#include "menus/Settings.h"

#include "foundation/PlayerPrefsData.h"
#include "foundation/Utility.h"
#include "menus/ConfirmDialog.h"
#include "menus/ToggleController.h"
#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Share.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"

namespace {

// Finds an object by name and returns its component of type T. A missing object and a missing
// component both give an empty reference, so callers need only one test.
template <class T>
rt::Ref<T> ComponentOn(rt::Runtime& runtime, const char* name) {
    rt::SceneObject* object = runtime.tree().Find(name);
    T* component = object ? object->GetComponent<T>() : nullptr;
    return component ? component->template ref<T>() : rt::Ref<T>();
}

// Assigns a switch's two callbacks to handlers of the screen.
void Assign(const rt::Ref<ToggleController>& toggle, const rt::Ref<Settings>& screen,
            void (Settings::*on)(), void (Settings::*off)()) {
    ToggleController* target = toggle.get();
    if (!target) return;
    // The callbacks hold a reference to the screen, not a bare pointer, and resolve it when they
    // run. If it no longer resolves, the callback does nothing.
    target->switchOnMethod = [screen, on] {
        if (Settings* s = screen.get()) (s->*on)();
    };
    target->switchOffMethod = [screen, off] {
        if (Settings* s = screen.get()) (s->*off)();
    };
}

}  // namespace

// Repeat counts start at 1 and entries at 0: with five entries, a stored 3 selects entry 2, while
// 0 or 6 gives -1. The count comes from the dropdown itself, so changing its options also changes
// the accepted range.
int Settings::RepeatEntryFor(int sayRepeat, int entryCount) {
    return sayRepeat >= 1 && sayRepeat <= entryCount ? sayRepeat - 1 : -1;
}

// The inverse of RepeatEntryFor for entries in the list: entry 2 is stored as the text "3".
std::string Settings::SayRepeatForEntry(int entry) {
    return std::to_string(entry + 1);
}

// The match is exact, including case. The index in kWhatToSay doubles as the dropdown entry, so
// "Alphabet_Name" gives 1; the array and the dropdown's options must keep the same order.
int Settings::WhatToSayEntryFor(const std::string& sayOnAnimalView) {
    for (std::size_t i = 0; i < kWhatToSay.size(); ++i)
        if (sayOnAnimalView == kWhatToSay[i]) return int(i);
    return -1;
}

std::string Settings::SayOnAnimalViewForEntry(int entry) {
    // The range is tested before the cast, because -1 turned into an unsigned index would read far
    // outside the array. Entries outside 0 to 2 give an empty string.
    return entry >= 0 && entry < int(kWhatToSay.size()) ? kWhatToSay[std::size_t(entry)] : "";
}

int Settings::LanguageEntryFor(const std::string& code, const std::vector<Language::Choice>& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].code == code) return int(i);
    // An unknown code falls back to the first entry, not to -1 as the other lookups do. An empty
    // list also gives 0, so the result is not proof that the entry exists.
    return 0;
}

void Settings::Start() {
    rt::Runtime& app = runtime();
    auto find = [&](const char* name) {
        rt::SceneObject* object = app.tree().Find(name);
        return object ? object->ref() : rt::Ref<rt::SceneObject>();
    };
    aboutPanel = find("AboutPanel");
    settingsPanel = find("SettingsPanel");
    volumeSlider = ComponentOn<rt::Slider>(app, "VolumeControl");
    handleVC = find("HandleVolumeControl");
    // The about panel is put away by sibling order and stays active, whereas the settings panel is
    // switched on and off. AboutButton_Clicked and SettingsButton_Clicked move between these same
    // two states.
    if (rt::SceneObject* about = aboutPanel.get()) about->SetAsFirstSibling();
    if (rt::SceneObject* panel = settingsPanel.get()) panel->SetActive(true);

    switchMuteMusic = ComponentOn<ToggleController>(app, "SwitchMuteMusic");
    switchKeepScreenOn = ComponentOn<ToggleController>(app, "SwitchKeepScreenOn");
    switchAutoPlay = ComponentOn<ToggleController>(app, "SwitchAutoPlay");
    dropdownRepeat = ComponentOn<rt::Dropdown>(app, "DropdownRepeat");
    dropdownWhatToSay = ComponentOn<rt::Dropdown>(app, "DropdownWhatToSay");
    dropdownLanguage = ComponentOn<rt::Dropdown>(app, "DropdownLanguage");
    languages = Language::Available(app.resources());
    // The names are added in the order of languages, so a dropdown entry can index that list
    // directly. This has to happen before ShowStoredValues selects an entry.
    if (rt::Dropdown* language = dropdownLanguage.get()) {
        std::vector<std::string> names;
        for (const Language::Choice& choice : languages) names.push_back(choice.name);
        language->SetOptions(std::move(names));
    }
    if (auto* dialog = app.tree().FindObjectOfType<ConfirmDialog>(true))
        confirmDialog = dialog->ref<ConfirmDialog>();

    ShowStoredValues(false);

    const rt::Ref<Settings> self = ref<Settings>();
    Assign(switchMuteMusic, self, &Settings::SwitchOnMuteMusic, &Settings::SwitchOffMuteMusic);
    Assign(switchKeepScreenOn, self, &Settings::SwitchOnKeepScreenOn,
           &Settings::SwitchOffKeepScreenOn);
    Assign(switchAutoPlay, self, &Settings::SwitchOnAutoPlay, &Settings::SwitchOffAutoPlay);
}

// Serves both the first display and the one after a reset. Animated switches go through SetValue
// and run their callbacks when they finish; the slider and dropdowns change at once in either
// case.
void Settings::ShowStoredValues(bool animateSwitches) {
    const PlayerPrefsData prefs = PlayerPrefsData::Of(*this);
    auto show = [animateSwitches](const rt::Ref<ToggleController>& toggle, bool on) {
        if (ToggleController* s = toggle.get()) {
            if (animateSwitches)
                s->SetValue(on);
            else
                s->InitToggle(on);
        }
    };
    // Read once, because it decides both the mute switch and whether the volume slider can be
    // used.
    const bool muteAlways = prefs.GetMuteMusicAlways();
    show(switchMuteMusic, muteAlways);
    show(switchKeepScreenOn, prefs.GetKeepScreenOn());
    show(switchAutoPlay, prefs.GetAutoPlaySlideShow());
    // Shown without notifying, so that showing a value never stores it: an
    // odd stored value stays as it is until the parent changes the control.
    if (rt::Slider* slider = volumeSlider.get())
        slider->SetValueWithoutNotify(prefs.GetVolumeControl());
    EnableVolume(!muteAlways);
    if (rt::Dropdown* repeat = dropdownRepeat.get())
        repeat->SetValueWithoutNotify(
            RepeatEntryFor(prefs.GetSayRepeat(), int(repeat->options().size())));
    if (rt::Dropdown* say = dropdownWhatToSay.get())
        say->SetValueWithoutNotify(WhatToSayEntryFor(prefs.GetSayOnAnimalView()));
    if (rt::Dropdown* language = dropdownLanguage.get())
        language->SetValueWithoutNotify(LanguageEntryFor(prefs.GetLanguage(), languages));
}

// Only the control changes here. The stored volume is kept, so it is still there when muting is
// switched off again.
void Settings::EnableVolume(bool enabled) {
    if (rt::Slider* slider = volumeSlider.get()) slider->SetInteractable(enabled);
    if (rt::SceneObject* knob = handleVC.get()) knob->SetActive(enabled);
}

void Settings::Update() {
    // The back key leaves by the same path as the close button.
    if (runtime().input().GetKeyDown(rt::Key::Back)) CloseButton_Clicked();
}

void Settings::VolumeSlider_Changed(float value) {
    PlayerPrefsData::Of(*this).SetVolumeControl(value);
}

void Settings::DropdownRepeat_ValueChanged(int entry) {
    PlayerPrefsData::Of(*this).SetSayRepeat(SayRepeatForEntry(entry));
}

void Settings::DropdownWhatToSaySound_ValueChanged(int entry) {
    PlayerPrefsData::Of(*this).SetSayOnAnimalView(SayOnAnimalViewForEntry(entry));
}

void Settings::DropdownLanguage_ValueChanged(int entry) {
    // Guards the index into languages, which would be out of bounds for -1 or for a list shorter
    // than the dropdown. Such an entry leaves the stored language unchanged.
    if (entry < 0 || entry >= int(languages.size())) return;
    PlayerPrefsData::Of(*this).SetLanguage(languages[std::size_t(entry)].code);
}

void Settings::ShowDialog() {
    if (ConfirmDialog* dialog = confirmDialog.get())
        dialog->ShowDialog("Reset Settings", "Are you sure you want to reset settings?");
}

// Stores the defaults first and then refreshes the controls from the store, so the screen shows
// what was really saved. The language is left as it is.
void Settings::ResetToDefaults() {
    PlayerPrefsData prefs = PlayerPrefsData::Of(*this);
    prefs.SetMuteMusicAlways(false);
    // Cleared together with the permanent mute, just as SwitchOffMuteMusic does, so that music
    // does not stay muted by the other flag.
    prefs.SetMusicMute(false);
    prefs.SetVolumeControl(0.5f);
    prefs.SetKeepScreenOn(true);
    prefs.SetAutoPlaySlideShow(true);
    prefs.SetSayRepeat("1");
    prefs.SetSayOnAnimalView("Name_Sound");
    // Each switch animates to its new value and then runs its callback, which stores that same
    // value again. The mute switch ends at off, so its callback is SwitchOffMuteMusic and the
    // message about the music icon does not appear.
    ShowStoredValues(true);
    if (ConfirmDialog* dialog = confirmDialog.get())
        dialog->ShowMessageBox("Reset Settings", "You have successfully reset your settings!");
}

// Sets both mute flags, so music is muted now as well as permanently, and locks the volume slider.
// ResetToDefaults and SwitchOffMuteMusic clear the same pair; a change to one of the three usually
// needs the others.
void Settings::SwitchOnMuteMusic() {
    PlayerPrefsData prefs = PlayerPrefsData::Of(*this);
    prefs.SetMuteMusicAlways(true);
    prefs.SetMusicMute(true);
    EnableVolume(false);
    if (ConfirmDialog* dialog = confirmDialog.get())
        dialog->ShowMessageBox("Mute Music",
                               "Mute music also hide the music icon on the main menu view");
}

void Settings::SwitchOffMuteMusic() {
    PlayerPrefsData prefs = PlayerPrefsData::Of(*this);
    prefs.SetMuteMusicAlways(false);
    prefs.SetMusicMute(false);
    // Gives the slider back at the volume it had, since muting never writes the volume.
    EnableVolume(true);
}

void Settings::SwitchOnKeepScreenOn() {
    PlayerPrefsData::Of(*this).SetKeepScreenOn(true);
}

void Settings::SwitchOffKeepScreenOn() {
    PlayerPrefsData::Of(*this).SetKeepScreenOn(false);
}

void Settings::SwitchOnAutoPlay() {
    PlayerPrefsData::Of(*this).SetAutoPlaySlideShow(true);
}

void Settings::SwitchOffAutoPlay() {
    PlayerPrefsData::Of(*this).SetAutoPlaySlideShow(false);
}

void Settings::CloseButton_Clicked() {
    Utility::LoadUnloadScene(*this, "MainMenu");
}

void Settings::RateButton_Clicked() {
    runtime().device().OpenURL(Utility::AndroidAppLink);
}

// Builds the request completely before handing it over, because the last line moves it away and it
// must not be used after that.
void Settings::ShareButton_Clicked() {
    rt::Runtime& app = runtime();
    app.share().ShowToast("Share app", rt::ToastLength::Short);
    rt::ShareRequest request;
    request.text = "Tirobel - Velquon Apps";
    request.address = Utility::AndroidAppLink;
    request.excludedTargets = m_excludedOptions;
    // Takes the position of the last input, normally the press on the share button, as the place
    // for the popover.
    request.popoverPosition = app.input().lastPosition();
    // The result may arrive after the screen has gone, so the callback holds a reference and tests
    // it before calling back.
    request.onFinished = [self = ref<Settings>()](rt::ShareResult result,
                                                  const std::string& target) {
        if (Settings* s = self.get()) s->FinishedSharing(result, target);
    };
    app.share().Share(std::move(request));
}

void Settings::FinishedSharing(rt::ShareResult /*result*/, const std::string& /*target*/) {}

void Settings::AboutButton_Clicked() {
    if (rt::SceneObject* about = aboutPanel.get()) about->SetAsLastSibling();
    if (rt::SceneObject* panel = settingsPanel.get()) panel->SetActive(false);
}

void Settings::SettingsButton_Clicked() {
    if (rt::SceneObject* about = aboutPanel.get()) about->SetAsFirstSibling();
    if (rt::SceneObject* panel = settingsPanel.get()) panel->SetActive(true);
}

// The strings are the names the layout binds to, so renaming a method here means keeping its
// string or changing the layout too. The switch callbacks are absent because Assign connects them
// in code.
void Settings::Describe(rt::TypeBuilder<Settings>& t) {
    t.Field("m_excludedOptions", &Settings::m_excludedOptions)
        .Handler("VolumeSlider_Changed", &Settings::VolumeSlider_Changed)
        .Handler("DropdownRepeat_ValueChanged", &Settings::DropdownRepeat_ValueChanged)
        .Handler("DropdownWhatToSaySound_ValueChanged",
                 &Settings::DropdownWhatToSaySound_ValueChanged)
        .Handler("DropdownLanguage_ValueChanged", &Settings::DropdownLanguage_ValueChanged)
        .Handler("ShowDialog", &Settings::ShowDialog)
        .Handler("ResetToDefaults", &Settings::ResetToDefaults)
        .Handler("CloseButton_Clicked", &Settings::CloseButton_Clicked)
        .Handler("RateButton_Clicked", &Settings::RateButton_Clicked)
        .Handler("ShareButton_Clicked", &Settings::ShareButton_Clicked)
        .Handler("AboutButton_Clicked", &Settings::AboutButton_Clicked)
        .Handler("SettingsButton_Clicked", &Settings::SettingsButton_Clicked);
}
