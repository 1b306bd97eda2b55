#pragma once
// The app's first screen and the hub every other screen returns to: applies
// the stored settings on arrival, shows the category banners of the current
// view mode, opens the screens its buttons name, switches the menu music and
// asks before the app quits.

#include <string>

#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace rt {
class AnimationController;
class SceneObject;
class SoundSource;
}  // namespace rt

class MainMenu : public rt::Component {
  public:
    // Found by name when the screen starts.
    rt::Ref<rt::SceneObject> cartoonButton;                   // "CartoonButton"
    rt::Ref<rt::SceneObject> photographButton;                // "PhotographButton"
    rt::Ref<rt::SceneObject> bannersCartoon;                  // "BannersCartoon"
    rt::Ref<rt::SceneObject> banners;                         // "Banners"
    rt::Ref<rt::SceneObject> panelButton;                     // "PanelButton", the exit panel
    rt::Ref<rt::SceneObject> exitButton;                      // "ExitButton"
    rt::Ref<rt::AnimationController> confirmationDialogAnim;  // on "ConfirmationDialog"
    rt::Ref<rt::SceneObject> musicButton;                     // "Music"
    rt::Ref<rt::SceneObject> musicMuteButton;                 // "MusicMute"
    rt::Ref<rt::SoundSource> audioSource;                     // the menu music, on this object

    // Back-key presses since the exit dialog was last dismissed.
    int backClickCounter = 0;
    // The name of the last circle button pressed.
    std::string currentCircleButton;

    // The mode buttons' image colours.
    static constexpr rt::Color kSelectedColor = rt::Color::FromBytes(255, 181, 153, 255);
    static constexpr rt::Color kNotSelectedColor = rt::Color::FromBytes(255, 255, 255, 255);
    // The mode not chosen stands smaller and faded: its scale and the alpha
    // of the pictures it holds. The chosen one has its ring (the button's
    // own image, filled round) and full size.
    float unselectedModeScale = 0.8f;
    float unselectedModeAlpha = 0.6f;

    void Start() override;
    void Update() override;

    // Handlers bound in the layout.
    void MenuButtons_Clicked();
    void GamesButton_Clicked();
    void DrawButton_Clicked();
    void SearchButton_Clicked();
    void Button3D_Clicked();
    void Photograph_Clicked();
    void Cartoon_Clicked();
    void MusicButton_Clicked();
    void MusicMuteButton_Clicked();
    void ExitButton_clicked();
    void ExitButton_Yes_clicked();
    void ExitButton_No_clicked();
    void ClickOutSideDialog();
    void SettingsButton_Clicked();
    void MenuCircleButtons_Clicked();
    // Kept for the layout's bindings; they have nothing to do.
    void SettingButton_Clicked() {}
    void MultipleButtonsAlertClosed(std::string /*_buttonPressed*/) {}

    // Swaps the banner sets a quarter second into the banner panel's close.
    rt::Routine ActiveAfter(bool isCartoon, bool isPhoto);
    // Routines the layout's animation events can start by name.
    rt::Routine BannerActive();
    rt::Routine PhotographCorotine();
    rt::Routine CartoonCorotine();

    static void Describe(rt::TypeBuilder<MainMenu>& t);

  private:
    // The handler form of a routine: starts it on this menu.
    template <rt::Routine (MainMenu::*R)()>
    void StartNamed() {
        StartRoutine((this->*R)());
    }
    // Marks the mode chosen on the mode buttons: the colours above, the ring
    // of the chosen one filled, the other smaller and faded.
    void MarkModeButtons(bool isCartoon);
    // The mode buttons' switch: closes the banner panel and swaps the banner
    // sets while it is closed.
    void SwitchMode(bool toCartoon);
    // The object name of the button pressed right now ("" when there is none):
    // the first button on the selected object or below it.
    std::string PressedButtonName() const;
    // Closes the banners of one mode and, once their animation reaches
    // "Finish", shows the other mode.
    rt::Routine SwapWhenFinished(rt::Ref<rt::SceneObject> closing, bool enableFirst,
                                 bool toCartoon);
    void SetActive(const rt::Ref<rt::SceneObject>& object, bool active);
};
