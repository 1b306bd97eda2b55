/*
 * Builds a small, complete content tree in a temporary folder, runs CheckContent on it and
 * compares both the return value and the printed report. The fixture writes a tree with no
 * problems before each test; a test then adds, replaces or removes files and calls Check(), which
 * starts a fresh report every time. The table-driven tests wipe and rebuild the tree for every
 * row, so the flaw a row makes is judged against otherwise good content. The return value is 1
 * however many problems there are, so the count is read from the report's last line.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/ContentCheck.h"

namespace fs = std::filesystem;

namespace {

// A 1 x 1 RGBA picture.
const std::vector<std::uint8_t> kPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9c, 0x63, 0xf8, 0xdf, 0xc0, 0xf0, 0x1f, 0x00, 0x06, 0x80, 0x02, 0x7f, 0x10, 0x4c,
    0x1b, 0xe1, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A mono 16-bit WAV of four samples at 8000 Hz.
const std::vector<std::uint8_t> kWav = {
    'R', 'I', 'F', 'F', 44, 0, 0,    0,    'W', 'A', 'V',  'E',  'f', 'm', 't',  ' ', 16, 0,
    0,   0,   1,   0,   1,  0, 0x40, 0x1f, 0,   0,   0x80, 0x3e, 0,   0,   2,    0,   16, 0,
    'd', 'a', 't', 'a', 8,  0, 0,    0,    0,   0,   0xe8, 0x03, 0,   0,   0x18, 0xfc};

// Owns one content root on disk and the report of the latest check. The helpers take paths
// relative to the root, and Picture and Sound add the extension, so a path given to them reads the
// same as the one in a scene or a report. Remove takes the path as it is on disk, extension
// included for a single file.
class ContentCheckTest : public ::testing::Test {
  protected:
    // The folder name carries two random numbers so that tests running at the same time do not
    // write into each other's tree.
    void SetUp() override {
        std::random_device device;
        root = fs::temp_directory_path() /
               ("animals-content-check-" + std::to_string(device()) + std::to_string(device()));
        MakeGoodContent();
    }
    // The table tests also call this by hand between rows. It deletes the folder but leaves `root`
    // set, so MakeGoodContent can fill the same path again without another SetUp.
    void TearDown() override { fs::remove_all(root); }

    // Creates the parent folders as needed and replaces a file that is already there. The cases
    // rely on the replacing: writing Scenes/Build.json or Templates/Card.json again swaps out the
    // good version.
    void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        fs::create_directories((root / path).parent_path());
        // Binary mode keeps the bytes as they are; text mode could change the 0x0a bytes inside
        // the picture on some platforms.
        std::ofstream out(root / path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void WriteText(const std::string& path, const std::string& text) {
        Write(path, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    void Picture(const std::string& path) { Write(path + ".png", kPng); }
    void Sound(const std::string& path) { Write(path + ".wav", kWav); }
    // Takes a file or a whole folder. remove_all returns 0 when nothing was there, so a mistyped
    // path fails the test instead of leaving the content whole. The assertion only leaves this
    // helper; the calling test goes on.
    void Remove(const std::string& path) { ASSERT_TRUE(fs::remove_all(root / path) > 0) << path; }

    // One animal a category, each with its view, its sound and its spoken
    // name; all letters; as many numbers as the animal with most pictures;
    // a scene that uses a picture, a sound and a template.
    void MakeGoodContent() {
        // The file names come in different forms on purpose: plain, and with a sorting number in
        // front and a place behind. Adding an animal here changes the "of 7" counts expected in
        // the language test.
        const std::vector<std::pair<std::string, std::string>> catalogue = {
            {"PetHouse", "01-Dog_Garden"},
            {"PetFarm", "Cow"},
            {"Wild", "Zebra"},
            {"WildPredators", "Lion"},
            {"Sea", "03-FishSea_Sea"},
            {"Birds", "Owl"},
            {"Insects", "Bee"}};
        for (const auto& [category, picture] : catalogue) {
            Picture("Images/Animals/Cartoons/Catalog/" + category + "/" + picture);
            // Cuts the animal out of the file name: "03-FishSea_Sea" becomes "FishSea_Sea" here
            // and "FishSea" on the next line. With no '-' in the name, find gives npos, and npos +
            // 1 wraps to 0, so "Cow" is kept whole.
            std::string animal = picture.substr(picture.find('-') + 1);
            // With no '_' the length is npos, which takes the rest of the name.
            animal = animal.substr(0, animal.find('_'));
            Picture("Images/Animals/Cartoons/View/" + animal + "/" + animal);
            Sound("Sounds/Animals/" + animal + "/Sound-" + animal);
            Sound("Sounds/Human/AnimalNames/" + animal);
        }
        // Gives Dog a second view picture, which makes it the animal with the most. The two number
        // clips below are then just enough, and removing one of them is a flaw.
        Picture("Images/Animals/Cartoons/View/Dog/Dog_Garden");
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            Sound(std::string("Sounds/Search/") + letter);
        Sound("Sounds/Numbers/01");
        Sound("Sounds/Numbers/02");
        WriteText("Scenes/Build.json", R"({"scenes": ["Scenes/Main.json"]})");
        WriteText("Scenes/Main.json", R"({"objects": [
            {"name": "Sun", "components": [{"type": "Image", "picture": "Images/Menu/Sun"}]},
            {"name": "Music", "components": [{"type": "SoundSource", "clip": "Sounds/Music/Main"}]},
            {"name": "Catalogue", "components": [{"type": "AnimalSidebar",
                "pathsSpritesToImport": "Images/Animals/Cartoons/Catalog"}]},
            {"name": "Card", "template": "Templates/Card"}]})");
        WriteText("Templates/Card.json", R"({"name": "Card",
            "components": [{"type": "Image", "picture": "Images/Menu/Card"}]})");
        Picture("Images/Menu/Sun");
        Picture("Images/Menu/Card");
        Sound("Sounds/Music/Main");
    }

    // Every sound the games share.
    void GameSounds() {
        for (const char* clip :
             {"GoodStep",          "FailStep",          "StartDragging",   "Looser",
              "WinGame",           "Winner1",           "Winner2",         "GameMatch",
              "TalkAmazing",       "TalkExcellent",     "Talkexellent_04", "TalkBravo1",
              "Talkgood_04",       "TalkBrilliant1",    "Talkgreat_05",    "TalkWell done",
              "TalkWell played 2", "TalkFantastic",     "TalkIncredible",  "TalkAwesome",
              "TalkBravo",         "TalkBrilliant",     "TalkExcellent1",  "TalkFantastic1",
              "TalkIncredible1",   "TalkAmazing1",      "Girl/TalkYay",    "Girl/TalkSuper",
              "Girl/TalkWow",      "Girl/TalkGood job", "Girl/TalkHooray", "Girl/TalkClever"})
            Sound(std::string("Sounds/Games/") + clip);
    }
    // The build holds only the game `scene`, whose object `object` carries
    // `component`; everything the game finds by name is there.
    void GameScene(const std::string& scene, const std::string& component,
                   const std::string& object = "Record") {
        // The raw strings are split around the name: for "PuzzleGame" the text becomes {"scenes":
        // ["Scenes/PuzzleGame.json"]}. Main.json stays on disk but is no longer listed.
        WriteText("Scenes/Build.json", R"({"scenes": ["Scenes/)" + scene + R"(.json"]})");
        // `component` is pasted in as JSON text, so it must be one complete object, or several
        // with commas between them.
        WriteText("Scenes/" + scene + ".json", R"({"objects": [{"name": ")" + object +
                                                   R"(", "components": [)" + component + "]}]}");
        GameSounds();
        // These two lists cover the feeding, product and puzzle cases together. A scene that uses
        // only part of them still passes, since files nobody refers to here are not reported.
        for (const char* picture : {"Images/Cat", "Images/Food/Fish", "Images/Food/Bone",
                                    "Images/Milk", "Images/Games/Puzzle/Stage_3/Thumb"})
            Picture(picture);
        for (const char* clip :
             {"FeedGame/Food/Fish", "FeedGame/Food/Bone", "Benefit/Milk", "Benefit/Result/2",
              "FeedGame/Hungry/feedme", "FeedGame/Hungry/hungry2", "FeedGame/Hungry/hungry3",
              "FeedGame/Hungry/hungry4", "FeedGame/Thanks/Delicious", "FeedGame/Thanks/Delicious1",
              "FeedGame/Thanks/TalkThank You", "FeedGame/Thanks/TalkThanks",
              "FeedGame/Thanks/TalkYes"})
            Sound(std::string("Sounds/Games/") + clip);
    }

    // Runs the check on the present tree and returns its result, 0 for no problems and 1
    // otherwise. The old text is cleared first, so a test that checks twice sees only the later
    // report.
    int Check() {
        output.str("");
        return CheckContent(root, output);
    }

    fs::path root;
    std::ostringstream output;
};

// The baseline for the rest: were the untouched tree to report anything, the exact comparisons in
// the flaw table would fail as well.
TEST_F(ContentCheckTest, GoodContentPasses) {
    EXPECT_EQ(Check(), 0) << output.str();
    EXPECT_EQ(output.str(), "content check: no problems\n");
}

TEST_F(ContentCheckTest, ReportsEachFlawOnItsOwn) {
    // `lines` is the expected report without its last newline and without the closing count; a
    // flaw that gives two lines joins them with a newline and sets `count` to 2.
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::string lines;
        int count = 1;
    };
    // Each row leaves everything else in order, so that only its own flaw shows. The Unicorn, for
    // instance, gets a view, a call and a spoken name and lacks nothing but the display name. The
    // lambdas run later, inside the loop, after the tree has been rebuilt.
    const std::vector<Case> cases = {
        {"animal without a display name",
         [&] {
             Picture("Images/Animals/Cartoons/Catalog/Wild/Unicorn");
             Picture("Images/Animals/Cartoons/View/Unicorn/Unicorn");
             Sound("Sounds/Animals/Unicorn/Sound-Unicorn");
             Sound("Sounds/Human/AnimalNames/Unicorn");
         },
         "Images/Animals/Cartoons/Catalog/Wild/Unicorn: the animal \"Unicorn\" has no display "
         "name"},
        {"one animal from two pictures",
         [&] { Picture("Images/Animals/Cartoons/Catalog/Sea/02-Lion_Sea"); },
         "Images/Animals/Cartoons/Catalog/Sea/02-Lion_Sea: gives the animal \"Lion\" again, as "
         "Images/Animals/Cartoons/Catalog/WildPredators/Lion does"},
        {"view folder missing", [&] { Remove("Images/Animals/Cartoons/View/Owl"); },
         "Images/Animals/Cartoons/View/Owl: view folder missing or empty"},
        {"animal sound missing", [&] { Remove("Sounds/Animals/Bee"); },
         "Sounds/Animals/Bee: no sound named \"Sound-...\""},
        {"spoken name missing", [&] { Remove("Sounds/Human/AnimalNames/FishSea.wav"); },
         "Sounds/Human/AnimalNames/FishSea: spoken name missing"},
        {"a letter missing", [&] { Remove("Sounds/Search/Q.wav"); },
         "Sounds/Search: 25 letter sounds, 26 expected\n"
         "Sounds/Search/R: listed in place 17, where the letter Q belongs",
         2},
        {"numbers that sort out of order",
         [&] {
             // Without padding the clips list as 1, 10, 2, 3 and so on, so "10" stands second. The
             // later clips are out of place too, but only the first one is reported. Ten clips are
             // more than Dog's two pictures, so no shortage is reported beside it.
             Remove("Sounds/Numbers");
             for (int n = 1; n <= 10; ++n) Sound("Sounds/Numbers/" + std::to_string(n));
         },
         "Sounds/Numbers/10: listed in place 2, where the number 2 belongs"},
        {"fewer numbers than pictures", [&] { Remove("Sounds/Numbers/02.wav"); },
         "Sounds/Numbers: 1 number sounds, but Dog has 2 pictures"},
        {"scene picture missing", [&] { Remove("Images/Menu/Sun.png"); },
         "Scenes/Main: picture \"Images/Menu/Sun\" missing"},
        {"template picture missing", [&] { Remove("Images/Menu/Card.png"); },
         "Templates/Card: picture \"Images/Menu/Card\" missing"},
        {"scene list missing", [&] { Remove("Scenes/Build.json"); },
         "Scenes/Build: the list of scenes is missing"},
        {"a game's sound missing",
         [&] {
             // The scene has no objects and still needs the shared game sounds, while Scenes/Main
             // passes with no Sounds/Games folder at all. The need therefore comes from which
             // scene is listed, not from what it holds.
             WriteText("Scenes/Build.json", R"({"scenes": ["Scenes/ShadowMatchGame.json"]})");
             WriteText("Scenes/ShadowMatchGame.json", R"({"objects": []})");
             GameSounds();
             Remove("Sounds/Games/Winner2.wav");
             Remove("Sounds/Games/Girl/TalkClever.wav");
         },
         "Sounds/Games/Winner2: game sound missing\n"
         "Sounds/Games/Girl/TalkClever: game sound missing",
         2},
        {"a food's spoken name missing",
         [&] {
             // A food's clip is found by the last part of its picture path: "Images/Food/Bone"
             // asks for "Sounds/Games/FeedGame/Food/Bone".
             GameScene("AnimalFeedGame", R"({"type": "AnimalFood", "Animal": "Images/Cat",
                 "Food_1": "Images/Food/Fish", "Food_2": "Images/Food/Bone"})");
             Remove("Sounds/Games/FeedGame/Food/Bone.wav");
         },
         "Sounds/Games/FeedGame/Food/Bone: spoken food name missing"},
        {"a product's spoken name and result missing",
         [&] {
             // The product clip takes the last part of "Images/Milk". The result clip takes its
             // number from the object's name, so "AnimalBenefit (2)" asks for Result/2; the object
             // must be named this way for the second expected line to appear.
             GameScene("AnimalBenefit", R"({"type": "AnimalBenefit", "Benefit": "Images/Milk",
                 "AnimalResults": ["Images/Cat"]})",
                       "AnimalBenefit (2)");
             Remove("Sounds/Games/Benefit");
         },
         "Sounds/Games/Benefit/Milk: spoken product name missing\n"
         "Sounds/Games/Benefit/Result/2: spoken result missing",
         2},
        {"a puzzle's whole picture missing",
         [&] {
             // The object's name is the stage: "Stage_3" leads to the thumbnail in
             // Images/Games/Puzzle/Stage_3.
             GameScene("PuzzleGame", R"({"type": "PuzzleGame"})", "Stage_3");
             Remove("Images/Games/Puzzle/Stage_3/Thumb.png");
         },
         "Images/Games/Puzzle/Stage_3/Thumb: puzzle thumbnail missing"},
        {"scene list that is no list", [&] { WriteText("Scenes/Build.json", R"({"scenes": 5})"); },
         "Scenes/Build: no list of scenes (\"scenes\": [paths])"},
        // Errors the layout loader finds as it builds each scene.
        {"binding component that is a number",
         [&] {
             WriteText("Scenes/Main.json", R"({"objects": [{"name": "Button", "components": [
                 {"type": "Button", "onClick": [{"target": "Button", "component": 7,
                                                 "handler": "Press"}]}]}]})");
         },
         "Scenes/Main: Button: Button.onClick: a binding needs \"target\", \"component\" and "
         "\"handler\" texts"},
        {"template inside itself",
         [&] {
             // Scenes/Main uses this template through its Card object, so the message begins with
             // the scene and that object rather than with the template file.
             WriteText("Templates/Card.json", R"({"name": "Card",
                 "children": [{"template": "Templates/Card"}]})");
         },
         "Scenes/Main: Card: template: template \"Templates/Card\" is used inside itself; that "
         "copy is left out"},
        {"template name that is a number",
         [&] { WriteText("Templates/Card.json", R"({"name": 12})"); },
         "Scenes/Main: Card: template: the template's \"name\" is no text"},
    };
    // The wipe must come before the rebuild, and the flaw after it; otherwise files added by one
    // row, such as the second Lion, would show up in the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        MakeGoodContent();
        c.breakIt();
        EXPECT_EQ(Check(), 1);
        // The flaw is named, and nothing else is.
        EXPECT_EQ(output.str(), c.lines + "\ncontent check: " + std::to_string(c.count) +
                                    (c.count == 1 ? " problem\n" : " problems\n"));
    }
}

TEST_F(ContentCheckTest, LettersAreCheckedInListingOrder) {
    // Named by number without padding, "Letter_10" lists second.
    Remove("Sounds/Search");
    // Makes Letter_1 to Letter_26, which list as Letter_1, Letter_10, Letter_11 and so on, with
    // Letter_2 only after Letter_19.
    for (int n = 1; n <= 26; ++n) Sound("Sounds/Search/Letter_" + std::to_string(n));
    EXPECT_EQ(Check(), 1);
    EXPECT_NE(output.str().find("Sounds/Search/Letter_10: listed in place 2, where the letter B "
                                "belongs\n"),
              std::string::npos)
        << output.str();

    // Padded numbers list in order and pass.
    Remove("Sounds/Search");
    // One zero before the numbers below 10 makes the text order equal the number order: Letter_02
    // now stands second, where B belongs.
    for (int n = 1; n <= 26; ++n)
        Sound("Sounds/Search/Letter_" + std::string(n < 10 ? "0" : "") + std::to_string(n));
    EXPECT_EQ(Check(), 0) << output.str();
}

// A clip that exists but does not decode counts twice: once as missing for the scene that asks for
// it, and once as a load failure.
TEST_F(ContentCheckTest, ReportsAClipThatCannotBeDecoded) {
    Remove("Sounds/Music/Main.wav");
    // The path in the scene has no extension, so "Sounds/Music/Main" can still lead to this .ogg
    // once the .wav is gone.
    WriteText("Sounds/Music/Main.ogg", "not a sound");
    EXPECT_EQ(Check(), 1);
    const std::string text = output.str();
    EXPECT_NE(text.find("Scenes/Main: sound \"Sounds/Music/Main\" missing"), std::string::npos)
        << text;
    EXPECT_NE(text.find("cannot load sound \"Sounds/Music/Main\""), std::string::npos) << text;
    EXPECT_NE(text.find("content check: 2 problems"), std::string::npos) << text;
}

TEST_F(ContentCheckTest, CountsTheRecipesRealCallsAndPhotographs) {
    // The keys are what the check compares with the content; Owl and Lion already have their calls
    // from the good content. The files named as values are not in the tree, and the check passes
    // all the same.
    WriteText("Sounds/Animals/Recorded.json", R"({"calls": {"Owl": "birds/owl.ogg",
                                                            "Lion": "cats/lion.ogg"}})");
    WriteText("Images/Animals/Photograph/Photographed.json",
              R"({"photographs": {"Zebra": "equines/zebra.png"}})");
    // The list alone is not enough: Zebra needs this picture in its own folder, or the check below
    // would fail.
    Picture("Images/Animals/Photograph/Zebra/Zebra");
    EXPECT_EQ(Check(), 0) << output.str();
    EXPECT_EQ(output.str(),
              "content check: 2 recorded animal calls, 1 real photographs\n"
              "content check: no problems\n");

    // A listed animal must have what the list says it has.
    Remove("Sounds/Animals/Owl");
    Remove("Images/Animals/Photograph/Zebra");
    EXPECT_EQ(Check(), 1);
    const std::string text = output.str();
    // Looks for single lines because an animal without its call is a problem in its own right, as
    // the flaw table shows for Bee, so the report can hold more than these two.
    for (const char* line :
         {"Sounds/Animals/Recorded: lists Owl, but Sounds/Animals/Owl/Sound-Owl is missing",
          "Images/Animals/Photograph/Photographed: lists Zebra, but "
          "Images/Animals/Photograph/Zebra/Zebra is missing"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

}  // namespace

TEST_F(ContentCheckTest, EveryLanguageFolderIsCheckedAndWhatItLeavesToEnglishIsTold) {
    // Adds a partly translated language: six of the seven written names, with Zebra left out, and
    // one spoken name, one letter and one picture. The name for Lion is a parameter so that the
    // last step can use one in another script.
    auto addSpanish = [&](const std::string& lion) {
        WriteText("Languages/es/Language.json", R"({"name": "Español", "names": {"Bee": "Abeja",
            "Cow": "Vaca", "Dog": "Perro", "FishSea": "Pez", "Lion": ")" +
                                                    lion + R"(", "Owl": "Búho"}})");
        Sound("Languages/es/Sounds/Human/AnimalNames/Lion");
        Sound("Languages/es/Sounds/Search/A");
        Write("Languages/es/Images/Animals/Cartoons/View/Owl/Owl.png", kPng);
    };
    addSpanish("León");
    EXPECT_EQ(Check(), 0) << output.str();
    // Gaps are told but are no problem, so the result stays 0. One written name is missing, and
    // with only Lion spoken, 7 - 1 = 6 spoken names fall back to English.
    EXPECT_EQ(output.str(),
              "content check: Languages/es (Español): English for 1 of 7 written names (Zebra) "
              "and 6 of 7 spoken names (Bee, Cow, Dog, FishSea, Owl, Zebra)\n"
              "content check: no problems\n");

    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::string lines;
        int count = 1;
    };
    // The language's clips are laid over the English ones by path. Spanish A takes the place of
    // the English A, so the count stays 26; "a" matches no English path and makes it 27. That row
    // needs A.wav and a.wav to be two separate files.
    const std::vector<Case> cases = {
        {"no descriptor", [&] { Remove("Languages/es/Language.json"); },
         "Languages/es: no descriptor \"Language.json\" with the language's \"name\"; the app "
         "does not offer it"},
        {"a descriptor that names no language",
         [&] { WriteText("Languages/es/Language.json", R"({"names": {}})"); },
         "Languages/es: no descriptor \"Language.json\" with the language's \"name\"; the app "
         "does not offer it"},
        {"a letter named in small letters", [&] { Sound("Languages/es/Sounds/Search/a"); },
         "Languages/es: Sounds/Search: 27 letter sounds, 26 expected\n"
         "Languages/es: Sounds/Search/a: a sound with no English one of that path, so no screen "
         "asks for it",
         2},
        {"a clip of an animal the content lacks",
         [&] { Sound("Languages/es/Sounds/Human/AnimalNames/Unicorn"); },
         "Languages/es: Sounds/Human/AnimalNames/Unicorn: a sound with no English one of that "
         "path, so no screen asks for it"},
    };
    // addSpanish has to follow MakeGoodContent and come before the flaw, since the rows remove or
    // replace what it writes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        MakeGoodContent();
        addSpanish("León");
        c.breakIt();
        EXPECT_EQ(Check(), 1);
        const std::string text = output.str();
        // Searches instead of comparing everything, because the line about names left to English
        // may stand in the report as well. The count checked next still rules out further
        // problems.
        EXPECT_NE(text.find(c.lines + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("content check: " + std::to_string(c.count) +
                            (c.count == 1 ? " problem\n" : " problems\n")),
                  std::string::npos)
            << text;
    }

    // A name with no Latin first letter is told too; the letter stays hidden.
    TearDown();
    MakeGoodContent();
    // "Лев" begins with a Cyrillic letter, which folds to none of the 26 letters. The name counts
    // as translated, and the report only adds that it has no letter, so the result is still 0.
    addSpanish("Лев");
    EXPECT_EQ(Check(), 0) << output.str();
    EXPECT_NE(output.str().find("; no letter for 1 of 7 names (Лев)\n"), std::string::npos)
        << output.str();
}
