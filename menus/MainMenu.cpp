/*
 * Runs the main menu: opening screens, switching between cartoon and photograph banners, muting
 * the music and asking before quitting. Start finds the objects, stores cartoon mode and applies
 * the stored music choice. The view mode lives in PlayerPrefsData, where SwitchMode writes it and
 * MenuButtons_Clicked reads it to choose the animal screen. The Back key and the exit button share
 * one dialog, and backClickCounter links key presses to its dismissal.
 */
#include "menus/MainMenu.h"

#include <optional>

#include "foundation/Category.h"
#include "foundation/PlayerPrefsData.h"
#include "foundation/SceneLoading.h"
#include "foundation/Utility.h"
#include "menus/HoldButton.h"
#include "platform/Animation.h"
#include "platform/Device.h"
#include "platform/EventSystem.h"
#include "platform/Input.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Sound.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

// Order matters in places: the refs are filled before SetActive and the music handlers use them,
// and the rule that hides both music buttons comes last.
void MainMenu::Start() {
    rt::Runtime& app = runtime();
    app.time().SetTargetFrameRate(30);
    PlayerPrefsData prefs = PlayerPrefsData::Of(*this);
    // Without the stored wish the device's own sleep setting applies.
    app.device().SetKeepAwake(prefs.GetKeepScreenOn());

    // An absent object gives an empty ref, which SetActive and the handlers pass over.
    auto find = [&](const char* name) {
        rt::SceneObject* object = app.tree().Find(name);
        return object ? object->ref() : rt::Ref<rt::SceneObject>();
    };
    cartoonButton = find("CartoonButton");
    photographButton = find("PhotographButton");
    banners = find("Banners");
    bannersCartoon = find("BannersCartoon");
    panelButton = find("PanelButton");
    exitButton = find("ExitButton");
    if (rt::SceneObject* dialog = app.tree().Find("ConfirmationDialog"))
        if (auto* anim = dialog->GetComponent<rt::AnimationController>())
            confirmationDialogAnim = anim->ref<rt::AnimationController>();
    musicButton = find("Music");
    musicMuteButton = find("MusicMute");

    // Every arrival at the main menu starts in cartoon mode.
    prefs.SetAnimalViewMode(true);
    // The banners shown must agree with the mode just stored, because SwitchMode ignores a tap on
    // the mode it finds there.
    SetActive(bannersCartoon, true);
    SetActive(banners, false);
    for (const char* name : {"PanelCartoonPhotos", "3DButtonShadow", "3DButton"})
        SetActive(find(name), false);
    SetActive(musicMuteButton, false);
    // ExitButton_clicked opens the dialog only while this panel is inactive, so it has to start
    // hidden.
    SetActive(panelButton, false);

    // Hands the settings screen to the hold button as its action. The captured ref makes a late
    // call harmless once the menu is gone.
    if (auto* gate = app.tree().FindObjectOfType<HoldButton>(true))
        gate->HoldClickAction = [menu = ref<MainMenu>()] {
            if (MainMenu* m = menu.get()) m->SettingsButton_Clicked();
        };

    // The source is kept before the music handlers run below, since they mute or unmute it through
    // audioSource.
    if (auto* source = sceneObject().GetComponent<rt::SoundSource>()) {
        audioSource = source->ref<rt::SoundSource>();
        Utility::SetupVolume(*source);
    }
    // Writes the stored mute again and shows exactly one music button.
    if (prefs.GetMusicMute())
        MusicButton_Clicked();
    else
        MusicMuteButton_Clicked();
    // Has to follow the handlers above, as each of them shows one of the two buttons. The mute
    // they stored stays as it is.
    if (prefs.GetMuteMusicAlways()) {
        SetActive(musicMuteButton, false);
        SetActive(musicButton, false);
    }
}

void MainMenu::Update() {
    if (!runtime().input().GetKeyDown(rt::Key::Back)) return;
    // A second press without a dismissal in between quits.
    if (backClickCounter++ == 1) runtime().device().Quit();
    // After a second press this changes nothing, because the panel is already open.
    ExitButton_clicked();
}

void MainMenu::SetActive(const rt::Ref<rt::SceneObject>& object, bool active) {
    if (rt::SceneObject* o = object.get()) o->SetActive(active);
}

// One handler serves many buttons, so the tapped one is known by the event system's selected
// object. The name comes from the button found on it or below it, and is empty when nothing
// suitable is selected.
std::string MainMenu::PressedButtonName() const {
    rt::SceneObject* selected = runtime().events().currentSelectedGameObject();
    rt::Button* button = selected ? selected->GetComponentInChildren<rt::Button>() : nullptr;
    return button ? button->sceneObject().name() : std::string();
}

void MainMenu::MenuButtons_Clicked() {
    std::optional<Category> category = ParseCategory(PressedButtonName());
    // A button whose name is not a category opens nothing and leaves the earlier selection alone.
    if (!category) return;
    Utility::AnimalCategorySelectedMainMenu = *category;
    // A category opened from the menu starts at its first animal, even when
    // an animal chosen earlier (the 3D button's) was never shown.
    Utility::AnimalNameSelectedToView.clear();
    // The category and the cleared animal are static values, so they are set before the load for
    // the next screen to find. The stored view mode picks between the two animal screens.
    SceneLoading::LoadWithProgressBarIn(
        *this, PlayerPrefsData::Of(*this).GetAnimalViewMode() ? "Animals" : "AnimalsPhotograph");
}

// Only remembers which circle button was pressed last; no screen opens from here.
void MainMenu::MenuCircleButtons_Clicked() {
    std::string name = PressedButtonName();
    if (name != currentCircleButton) currentCircleButton = name;
}

void MainMenu::GamesButton_Clicked() {
    SceneLoading::LoadWithProgressBarIn(*this, "GamesMainMenu");
}

void MainMenu::DrawButton_Clicked() {
    SceneLoading::LoadWithProgressBarIn(*this, "Drawing");
}

void MainMenu::SearchButton_Clicked() {
    SceneLoading::LoadWithProgressBarIn(*this, "Search");
}

void MainMenu::Button3D_Clicked() {
    Utility::LoadUnloadScene(*this, "3DAnimals");
}

void MainMenu::SettingsButton_Clicked() {
    Utility::LoadUnloadScene(*this, "Settings");
}

// Exactly one of the two buttons gets the selected colour, so a single flag describes both.
void MainMenu::ColourModeButtons(bool isCartoon) {
    auto colour = [](const rt::Ref<rt::SceneObject>& button, bool selected) {
        if (rt::SceneObject* o = button.get())
            if (auto* image = o->GetComponent<rt::Image>())
                image->SetColor(selected ? kSelectedColor : kNotSelectedColor);
    };
    colour(cartoonButton, isCartoon);
    colour(photographButton, !isCartoon);
}

void MainMenu::Photograph_Clicked() {
    SwitchMode(false);
}

void MainMenu::Cartoon_Clicked() {
    SwitchMode(true);
}

// Works through the "PanelBanners" animation: the button colours and the stored mode change at the
// tap, while the banners themselves change later in ActiveAfter. For a tap on Photograph,
// toCartoon is false, so ActiveAfter(false, true) shows banners and hides bannersCartoon.
void MainMenu::SwitchMode(bool toCartoon) {
    PlayerPrefsData prefs = PlayerPrefsData::Of(*this);
    rt::SceneObject* panel = runtime().tree().Find("PanelBanners");
    auto* anim = panel ? panel->GetComponent<rt::AnimationController>() : nullptr;
    // Taps are ignored in the mode already shown and while the banners move.
    if (prefs.GetAnimalViewMode() == toCartoon || !anim ||
        anim->currentStateName(0) != "BannerOpened")
        return;
    ColourModeButtons(toCartoon);
    anim->SetTrigger("CloseBanner");
    // Stored without waiting for the banners, so a category opened during the animation already
    // uses the new mode.
    prefs.SetAnimalViewMode(toCartoon);
    StartRoutine(ActiveAfter(toCartoon, !toCartoon));
}

rt::Routine MainMenu::ActiveAfter(bool isCartoon, bool isPhoto) {
    // Leaves the closing animation a quarter of a second before the banner sets are exchanged.
    co_await rt::WaitForSeconds{0.25f};
    SetActive(banners, isPhoto);
    SetActive(bannersCartoon, isCartoon);
}

rt::Routine MainMenu::BannerActive() {
    co_await rt::WaitForSeconds{0.5f};
    // The mode is read after the wait, so a switch made during that half second decides which
    // banners appear.
    SetActive(PlayerPrefsData::Of(*this).GetAnimalViewMode() ? bannersCartoon : banners, true);
}

// Closes the cartoon banners and ends in photograph mode; their controller is switched on first.
rt::Routine MainMenu::PhotographCorotine() {
    return SwapWhenFinished(bannersCartoon, true, false);
}

// The opposite change: closes the photograph banners and ends in cartoon mode, leaving their
// controller's enabled state as it is.
rt::Routine MainMenu::CartoonCorotine() {
    return SwapWhenFinished(banners, false, true);
}

// Unlike SwitchMode, this drives the closing banners' own controller and changes colours, banners
// and stored mode only once it reaches "Finish". Without a controller nothing changes.
rt::Routine MainMenu::SwapWhenFinished(rt::Ref<rt::SceneObject> closing, bool enableFirst,
                                       bool toCartoon) {
    rt::SceneObject* object = closing.get();
    auto* found = object ? object->GetComponent<rt::AnimationController>() : nullptr;
    if (!found) co_return;
    // A ref replaces the plain pointer because the controller can be destroyed during the waits;
    // the loop checks it about every 0.1 s and the routine then stops without storing a mode.
    rt::Ref<rt::AnimationController> anim = found->ref<rt::AnimationController>();
    if (enableFirst) found->SetEnabled(true);
    found->SetTrigger("CloseBanner");
    while (anim && anim->currentStateName(0) != "Finish") co_await rt::WaitForSeconds{0.1f};
    if (!anim) co_return;
    ColourModeButtons(toCartoon);
    SetActive(banners, !toCartoon);
    SetActive(bannersCartoon, toCartoon);
    PlayerPrefsData::Of(*this).SetAnimalViewMode(toCartoon);
}

// Stores the mute, silences the source and shows the button that undoes it. Start calls this too,
// so it must give the right state from any earlier one.
void MainMenu::MusicButton_Clicked() {
    PlayerPrefsData::Of(*this).SetMusicMute(true);
    if (rt::SoundSource* source = audioSource.get()) source->SetMute(true);
    SetActive(musicMuteButton, true);
    SetActive(musicButton, false);
}

// The exact reverse of MusicButton_Clicked; the pair keeps the preference, the source and the
// visible button in step.
void MainMenu::MusicMuteButton_Clicked() {
    PlayerPrefsData::Of(*this).SetMusicMute(false);
    if (rt::SoundSource* source = audioSource.get()) source->SetMute(false);
    SetActive(musicButton, true);
    SetActive(musicMuteButton, false);
}

void MainMenu::ExitButton_clicked() {
    rt::SceneObject* panel = panelButton.get();
    // An open dialog is left alone, so repeated taps or Back presses do not restart its animation.
    if (!panel || panel->activeInHierarchy()) return;
    panel->SetActive(true);
    if (rt::AnimationController* anim = confirmationDialogAnim.get()) {
        // Set again at each opening, because a dismissal leaves the speed at -1.5.
        anim->SetFloat("Speed", 1);
        anim->Play("");
    }
}

void MainMenu::ExitButton_Yes_clicked() {
    runtime().device().Quit();
}

void MainMenu::ExitButton_No_clicked() {
    // Without this reset, the next Back press would quit at once and not ask again.
    backClickCounter = 0;
    // The dialog's animation runs backwards, faster, and hides the panel at its start.
    if (rt::AnimationController* anim = confirmationDialogAnim.get())
        anim->SetFloat("Speed", -1.5f);
}

// Taps count only while the dialog is open; otherwise they would reset the Back count and turn the
// animation round for nothing.
void MainMenu::ClickOutSideDialog() {
    rt::SceneObject* panel = panelButton.get();
    if (panel && panel->activeInHierarchy()) ExitButton_No_clicked();
}

// Names the layout can bind to. The last three members return routines, so they are registered
// through StartNamed and not directly like the plain handlers.
void MainMenu::Describe(rt::TypeBuilder<MainMenu>& t) {
    t.Handler("MenuButtons_Clicked", &MainMenu::MenuButtons_Clicked)
        .Handler("GamesButton_Clicked", &MainMenu::GamesButton_Clicked)
        .Handler("DrawButton_Clicked", &MainMenu::DrawButton_Clicked)
        .Handler("SearchButton_Clicked", &MainMenu::SearchButton_Clicked)
        .Handler("Button3D_Clicked", &MainMenu::Button3D_Clicked)
        .Handler("Photograph_Clicked", &MainMenu::Photograph_Clicked)
        .Handler("Cartoon_Clicked", &MainMenu::Cartoon_Clicked)
        .Handler("MusicButton_Clicked", &MainMenu::MusicButton_Clicked)
        .Handler("MusicMuteButton_Clicked", &MainMenu::MusicMuteButton_Clicked)
        .Handler("ExitButton_clicked", &MainMenu::ExitButton_clicked)
        .Handler("ExitButton_Yes_clicked", &MainMenu::ExitButton_Yes_clicked)
        .Handler("ExitButton_No_clicked", &MainMenu::ExitButton_No_clicked)
        .Handler("ClickOutSideDialog", &MainMenu::ClickOutSideDialog)
        .Handler("SettingsButton_Clicked", &MainMenu::SettingsButton_Clicked)
        .Handler("MenuCircleButtons_Clicked", &MainMenu::MenuCircleButtons_Clicked)
        .Handler("SettingButton_Clicked", &MainMenu::SettingButton_Clicked)
        .Handler("MultipleButtonsAlertClosed", &MainMenu::MultipleButtonsAlertClosed)
        .Handler("BannerActive", &MainMenu::StartNamed<&MainMenu::BannerActive>)
        .Handler("PhotographCorotine", &MainMenu::StartNamed<&MainMenu::PhotographCorotine>)
        .Handler("CartoonCorotine", &MainMenu::StartNamed<&MainMenu::CartoonCorotine>);
}
