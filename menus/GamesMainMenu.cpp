/*
 * Fades the menu's buttons in and opens the screen behind each one. Start runs the fade through
 * AnimateButtons, which gives each button's parts a shared, growing delay. The game handlers go
 * through OpenGame, which resets the stage state the games share before loading, while home,
 * search and drawing switch screens directly.
 */
#include "menus/GamesMainMenu.h"

#include "foundation/SceneLoading.h"
#include "foundation/Utility.h"
#include "games/FeedAnimal/AnimalFeedGame.h"
#include "games/FindAnimal/AnimalFindGame.h"
#include "games/StageCounter.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void GamesMainMenu::Start() {
    AnimateButtons();
}

void GamesMainMenu::AnimateButtons() {
    rt::SceneObject* panel = runtime().tree().Find("PanelButtons");
    if (!panel) return;
    float delay = 0;
    // Only children active in the hierarchy count, so a hidden panel animates nothing.
    for (const auto& child : panel->children()) {
        // Hidden buttons take no place in the sequence.
        if (!child->activeInHierarchy()) continue;
        auto* button = child->GetComponent<rt::Image>();
        // The layout's child order matters here: the first child is read as the title, the second
        // as the picture. A missing part is skipped and the others still fade.
        rt::SceneObject* titleObject = child->GetChild(0);
        rt::SceneObject* pictureObject = child->GetChild(1);
        auto* title = titleObject ? titleObject->GetComponent<rt::Text>() : nullptr;
        auto* picture = pictureObject ? pictureObject->GetComponent<rt::Image>() : nullptr;
        if (button) {
            // Made transparent now and not when its fade begins, or a button late in the sequence
            // would be visible until its turn.
            button->SetColor({1, 1, 1, 0});
            StartRoutine(Utility::FadeImage(*button, delay));
        }
        if (picture) {
            picture->SetColor({1, 1, 1, 0});
            StartRoutine(Utility::FadeImage(*picture, delay));
        }
        if (title) {
            // Titles start from transparent black, where the images start from transparent white.
            title->SetColor({0, 0, 0, 0});
            StartRoutine(Utility::FadeText(*title, delay));
        }
        // Grows once per shown button, whatever parts it has: the first starts at 0 s, the second
        // at 0.5 s, the third at 1 s.
        delay += 0.5f;
    }
}

void GamesMainMenu::HomeButton_Clicked() {
    Utility::LoadUnloadScene(*this, "MainMenu");
}

void GamesMainMenu::SearchButton_Clicked() {
    Utility::LoadUnloadScene(*this, "Search");
}

void GamesMainMenu::DrawButton_Clicked() {
    Utility::LoadUnloadScene(*this, "Drawing");
}

// The stage index and the replay flag are static and outlive a screen, so a value left by an
// earlier game must be reset before the next one loads.
void GamesMainMenu::OpenGame(const std::string& scene) {
    StageCounter::StageIndex = 1;
    StageCounter::IsReplay = false;
    SceneLoading::LoadWithProgressBarIn(*this, scene);
}

void GamesMainMenu::AnimalFindGame_Clicked() {
    // This list is static as well; emptied before the load so that the new game does not begin
    // with the animals of the last one.
    AnimalFindGame::AnimalHistoryAsked.clear();
    OpenGame("AnimalFindGame");
}

void GamesMainMenu::ShadowMatchGame_Clicked() {
    OpenGame("ShadowMatchGame");
}

void GamesMainMenu::AnimalFeedGame_Clicked() {
    // Cleared for the same reason as the find game's history, and likewise before the screen
    // loads.
    AnimalFeedGame::AnimalChosen.clear();
    OpenGame("AnimalFeedGame");
}

void GamesMainMenu::AnimalBenefitGame_Clicked() {
    OpenGame("AnimalBenefit");
}

void GamesMainMenu::PuzzleGame_Clicked() {
    OpenGame("PuzzleGame");
}

// AnimateButtons is registered too, so the layout can run the fade again after Start.
void GamesMainMenu::Describe(rt::TypeBuilder<GamesMainMenu>& t) {
    t.Handler("HomeButton_Clicked", &GamesMainMenu::HomeButton_Clicked)
        .Handler("SearchButton_Clicked", &GamesMainMenu::SearchButton_Clicked)
        .Handler("DrawButton_Clicked", &GamesMainMenu::DrawButton_Clicked)
        .Handler("AnimalFindGame_Clicked", &GamesMainMenu::AnimalFindGame_Clicked)
        .Handler("ShadowMatchGame_Clicked", &GamesMainMenu::ShadowMatchGame_Clicked)
        .Handler("AnimalFeedGame_Clicked", &GamesMainMenu::AnimalFeedGame_Clicked)
        .Handler("AnimalBenefitGame_Clicked", &GamesMainMenu::AnimalBenefitGame_Clicked)
        .Handler("PuzzleGame_Clicked", &GamesMainMenu::PuzzleGame_Clicked)
        .Handler("AnimateButtons", &GamesMainMenu::AnimateButtons);
}
