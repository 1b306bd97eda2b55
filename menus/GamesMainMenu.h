#pragma once
// The games menu: fades the game buttons in one after another when the
// screen starts and opens the screen a button names.

#include <string>

#include "platform/Component.h"
#include "platform/Layout.h"

class GamesMainMenu : public rt::Component {
  public:
    void Start() override;

    // Handlers bound in the layout.
    void HomeButton_Clicked();
    void SearchButton_Clicked();
    void DrawButton_Clicked();
    void AnimalFindGame_Clicked();
    void ShadowMatchGame_Clicked();
    void AnimalFeedGame_Clicked();
    void AnimalBenefitGame_Clicked();
    void PuzzleGame_Clicked();

    // Makes every shown child of "PanelButtons" invisible and fades each in,
    // half a second after the one before.
    void AnimateButtons();

    static void Describe(rt::TypeBuilder<GamesMainMenu>& t);

  private:
    // Starts a game from its first stage, through the loading overlay.
    void OpenGame(const std::string& scene);
};
