// Every language of the project's content through every scene of the build:
// each scene opens in it without a developer-log error, and the animal
// screen and the games write their animal's name (or product) in it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Language.h"
#include "foundation/PlayerPrefsData.h"
#include "foundation/Utility.h"
#include "games/AnimalBenefit/AnimalBenefitGame.h"
#include "games/FeedAnimal/AnimalFeedGame.h"
#include "games/FeedAnimal/FeedAnimalModel.h"
#include "games/FindAnimal/AnimalFindGame.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TestRuntime.h"

namespace {

// A missing object or Text gives a message holding the path, so the caller's comparison fails
// readably instead of following a null pointer.
std::string TextAt(TestRuntime& app, const std::string& path) {
    rt::SceneObject* object = app.Find(path);
    auto* text = object ? object->GetComponent<rt::Text>() : nullptr;
    return text ? text->text() : "(no text at " + path + ")";
}

TEST(Languages, EveryLanguagePlaysEveryScreen) {
    TestRuntime app(ProjectContent());
    const std::vector<Language::Choice> languages = Language::Available(app.runtime().resources());
    // Without this floor, a content folder with few or no languages would let the loop below pass
    // having checked little.
    ASSERT_GE(languages.size(), 8u) << "run tools/make-content.sh";
    for (const Language::Choice& language : languages) {
        SCOPED_TRACE(language.code);
        // The order matters: the language is stored after the restart and before Boot, so the app
        // starts with it already chosen. The scene manager and the resource store are fetched
        // again on each pass, after the restart.
        app.Restart();
        PlayerPrefsData(app.runtime().settings()).SetLanguage(language.code);
        app.runtime().Boot();
        rt::SceneManager& scenes = app.runtime().scenes();
        rt::ResourceStore& store = app.runtime().resources();
        for (int i = 0; i < scenes.sceneCountInBuildSettings(); ++i) {
            const std::string scene =
                rt::SceneManager::SceneNameFromPath(scenes.GetScenePathByBuildIndex(i));
            SCOPED_TRACE(scene);
            // Set again before every scene, so a category changed by the previous scene cannot
            // alter this one. The check of the animal screen relies on it, expecting the Gorilla
            // under Wild.
            Utility::AnimalCategorySelectedMainMenu = Category::Wild;
            scenes.LoadSceneNow(scene);
            app.RunFor(1.5);
            EXPECT_EQ(scenes.activeSceneName(), scene);
            EXPECT_EQ(Language::Current(store), language.code);
            if (scene == "Animals") {
                EXPECT_EQ(TextAt(app, "Banner/Name"), Language::DisplayName(store, "Gorilla"));
            }
            const rt::SceneTree& tree = app.runtime().tree();
            // The games are recognised by their component, not by scene name, so these checks pass
            // over scenes without one. What is on show is read from the running game, and the
            // expected text is looked up from that.
            if (auto* game = tree.FindObjectOfType<AnimalFindGame>(false)) {
                EXPECT_EQ(TextAt(app, "AnimalName"),
                          Language::DisplayName(store, game->stage.rightAnimalName()));
            }
            if (auto* game = tree.FindObjectOfType<AnimalFeedGame>(false)) {
                ASSERT_TRUE(game->AnimalPicture);
                EXPECT_EQ(TextAt(app, "AnimalNameText"),
                          Language::DisplayName(store, FeedAnimalKey(game->AnimalPicture->name)));
            }
            if (tree.FindObjectOfType<AnimalBenefitGame>(false)) {
                const rt::SceneObject* product = app.Find("BenefitInView");
                auto* image = product ? product->GetComponent<rt::Image>() : nullptr;
                // The picture's name is the key of the expected word, so both pointers must be set
                // before it is read.
                ASSERT_TRUE(image && image->picture());
                EXPECT_EQ(TextAt(app, "BenefitText"),
                          Language::Word(store, image->picture()->name));
            }
        }
        // Read once per language, after its last scene: a failure's trace names the language but
        // not the scene.
        for (const auto& line : app.runtime().log().lines())
            EXPECT_NE(line.level, rt::LogLevel::Error) << line.text;
        // This static outlives the app, so it is put back for whatever runs next in the process.
        Utility::AnimalCategorySelectedMainMenu = Category::None;
    }
}

}  // namespace
