/*
 * Writes a small content tree for each viewer test, then drives the running scenes and reads back
 * what they show and play. SetUp stores pictures, sounds and texts through `app` and ends with the
 * build list, so a scene can be opened as soon as it returns. Open boots a scene, Tap moves it on
 * frame by frame, and the lookups read the live scene tree or the runtime's trace of events.
 */
#include "ViewerFixture.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "foundation/Category.h"
#include "foundation/Utility.h"
#include "platform/Resources.h"
#include "platform/SceneTree.h"
#include "platform/Settings.h"
#include "platform/Trace.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TestContent.h"

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The layouts of the source tree (tests/data is two levels below it).
std::filesystem::path SourceScenes() {
    // With the macro at root/tests/data this gives root/content/Scenes. A trailing slash there
    // would use up one of the two parent_path steps.
    return std::filesystem::path(ANIMALS_TEST_DATA).parent_path().parent_path() / "content" /
           "Scenes";
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Heard& heard) {
    return out << heard.clip << "@" << heard.frame;
}

void ViewerFixture::SetUp() {
    // These two values are shared by the whole process, so what one test selected would otherwise
    // reach the next.
    Utility::AnimalCategorySelectedMainMenu = Category::Wild;
    Utility::AnimalNameSelectedToView.clear();
    const std::string catalogue = "Images/Animals/Cartoons/Catalog/Wild/";
    // The names follow CataloguePicture: a numbered prefix, the animal, then an underscore and its
    // background if it has one. Zebra covers the case without one.
    for (const char* name : {"01-Lion_Savanna", "02-Zebra", "03-Ant_Garden"})
        WritePicture(catalogue + name);
    const std::string view = "Images/Animals/Cartoons/View/";
    for (const char* name :
         {"Lion/Lion", "Lion/Lion2[Bottom]", "Lion/Lion3_Jungle", "Zebra/Zebra[Top]"})
        WritePicture(view + name);
    WriteText(view + "Lion/Info.txt", "The lion is called the king of the animals.");
    for (const char* name : {"Wild", "Savanna", "Garden", "Jungle"})
        WritePicture(std::string("Images/Animals/Backgrounds/") + name);
    WriteSound("Sounds/Animals/Lion/Sound-Lion", kLionSound);
    WriteSound("Sounds/Animals/Zebra/Sound-Zebra", kZebraSound);
    WriteSound("Sounds/Human/AnimalNames/Lion", kLionName);
    WriteSound("Sounds/Human/AnimalNames/Zebra", kZebraName);
    WriteSound("Sounds/Human/AnimalNames/Ant", kAntName);
    for (const char* name : {"Lion", "Zebra"})
        WritePicture(std::string("Images/Animals/Photograph/") + name + "/" + name);
    // Letters go by their place in the alphabet, padded to two digits: n = 1 writes sound A and
    // Letter_01, n = 10 writes J and Letter_10.
    for (int n = 1; n <= 26; ++n) {
        WriteSound("Sounds/Search/" + std::string(1, char('A' + n - 1)), kLetter);
        WritePicture("Images/Search/Letter_" + std::string(n < 10 ? "0" : "") + std::to_string(n));
    }
    for (const char* number : {"01", "02", "03"})
        WriteSound(std::string("Sounds/Numbers/") + number, kNumber);
    WriteBuild();
}

void ViewerFixture::WritePicture(const std::string& path) {
    app.WriteContent(path + ".png", TestPng());
}

void ViewerFixture::WriteSound(const std::string& path, double seconds) {
    app.WriteContent(path + ".wav", TestWav(seconds));
}

void ViewerFixture::WriteText(const std::string& path, const std::string& text) {
    app.WriteContent(path, text);
}

// The list is joined as plain JSON text, so a demo name must hold no quotes or backslashes.
void ViewerFixture::WriteBuild(const std::vector<std::string>& demoScenes) {
    std::string list =
        R"("Scenes/MainMenu.json", "Scenes/Animals.json", "Scenes/AnimalsPhotograph.json", "Scenes/Search.json")";
    const std::string empty = R"({"objects": []})";
    for (const char* name : {"MainMenu", "Search"})
        app.WriteContent(std::string("Scenes/") + name + ".json", empty);
    for (const std::string& demo : demoScenes) {
        app.WriteContent("Scenes/" + demo + ".json", empty);
        list += ", \"Scenes/" + demo + ".json\"";
    }
    for (const char* name : {"Animals", "AnimalsPhotograph"})
        app.WriteContent(std::string("Scenes/") + name + ".json",
                         ReadFile(SourceScenes() / (std::string(name) + ".json")));
    app.WriteContent("Scenes/Build.json", "{\"scenes\": [" + list + "]}");
}

void ViewerFixture::Store(const std::string& key, const std::string& value) {
    runtime().settings().SetString(key, value);
}

void ViewerFixture::Open(const std::string& scene) {
    runtime().Boot(scene);
    app.RunFrames(1);
}

// Throws instead of returning null, so a mistyped path fails the test with that path in the
// message.
rt::SceneObject& ViewerFixture::Get(const std::string& path) {
    rt::SceneObject* object = app.Find(path);
    if (!object) throw std::runtime_error("no object " + path);
    return *object;
}

std::string ViewerFixture::PictureOf(const std::string& path) {
    rt::Asset<rt::Picture> picture = On<rt::Image>(path).picture();
    return picture ? picture->name : std::string();
}

std::string ViewerFixture::Banner() {
    return On<rt::Text>("Banner/Name").text();
}

// Press and release get a frame each, so the scene runs once with the pointer down and once after
// it is up. A tap therefore moves the frame count on by two.
void ViewerFixture::Tap(const std::string& path) {
    app.host().Press(Get(path).ScreenRect().center());
    app.RunFrames(1);
    app.host().Release();
    app.RunFrames(1);
}

std::vector<Heard> ViewerFixture::HeardSince(long since) {
    std::vector<Heard> heard;
    // The kind is tested first because `source` and `clip` are read just for sound events. The two
    // spaces in the object's name are part of the match.
    for (const rt::TraceEvent& e : runtime().trace().events())
        if (e.kind == "sound-start" && e.frame >= since &&
            e.data["source"].get<std::string>().find("Animal  Controls") != std::string::npos)
            heard.push_back({e.frame, e.data["clip"].get<std::string>()});
    return heard;
}
