// The animal screens loaded in the background: what their components say in
// advance that they load (the chosen category's catalogue and view pictures,
// the photographs, the letter and number sounds) is decoded before the
// switch, so the screens start from warm caches.

#include <filesystem>
#include <string>
#include <vector>

#include "ViewerFixture.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/Workers.h"

namespace {

class BackgroundLoadTest : public ViewerFixture {
  protected:
    // Every file under `folder` is spoilt: a load now fails with an error.
    void Spoil(const std::string& folder) {
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(app.contentRoot() / folder))
            if (entry.is_regular_file())
                app.WriteContent(
                    std::filesystem::relative(entry.path(), app.contentRoot()).string(), "spoilt");
    }
    std::vector<std::string> Errors() {
        std::vector<std::string> errors;
        for (const rt::LogLine& line : runtime().log().lines())
            if (line.level == rt::LogLevel::Error) errors.push_back(line.text);
        return errors;
    }
};

TEST_F(BackgroundLoadTest, TheScreensStartFromWhatTheLoadDecoded) {
    struct Case {
        const char* scene;
        std::vector<std::string> spoilt;
        std::vector<std::pair<std::string, std::string>> pictures;  // object, picture
    };
    const Case cases[] = {
        {"Animals",
         {"Images/Animals/Cartoons", "Sounds/Search", "Sounds/Numbers"},
         {{"AnimalSidebar/Content/Zebra", "02-Zebra"},
          {"PanelLion/Lion", "Lion"},
          {"PanelZebra/Zebra[Top]", "Zebra[Top]"}}},
        {"AnimalsPhotograph",
         {"Images/Animals/Cartoons/Catalog", "Images/Animals/Photograph"},
         {{"PanelLion/Lion", "Lion"}, {"PanelZebra/Zebra", "Zebra"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        SetUp();  // the content afresh
        app.SetAsyncLoadSeconds(0.1);
        runtime().Boot("MainMenu");
        auto op = runtime().scenes().LoadSceneAsync(c.scene);
        app.RunFrames(1);
        runtime().workers().WaitIdle();
        for (const std::string& folder : c.spoilt) Spoil(folder);
        app.RunFrames(3);
        ASSERT_TRUE(op->isDone());
        ASSERT_EQ(runtime().scenes().activeSceneName(), c.scene);
        EXPECT_EQ(Errors(), std::vector<std::string>{});
        for (const auto& [object, picture] : c.pictures) EXPECT_EQ(PictureOf(object), picture);
    }
}

}  // namespace
