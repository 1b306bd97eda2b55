#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/Language.h"
#include "foundation/PlayerPrefsData.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/Scenes.h"
#include "support/TestRuntime.h"

namespace {

TEST(Language, FirstLettersFoldToTheTwentySixPictures) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Lion", "L"},
        {"zebra", "Z"},
        {"Éléphant", "E"},
        {"Águila", "A"},
        {"Ñu", "N"},
        {"Œuf", "O"},
        {"Çà", "C"},
        {"Łoś", "L"},
        {"Żółw", "Z"},
        {"Ślimak", "S"},
        {"Ïle", "I"},
        {"Übel", "U"},
        {"Øre", "O"},
        {"Ĳsbeer", ""},
        {"Лев", ""},
        {"", ""},
        {" Lion", ""},
        {"1 Lion", ""},
        {"\xC3", ""},
        {"\xFF"
         "Lion",
         ""},
    };
    for (const auto& [name, letter] : cases) EXPECT_EQ(Language::FirstLetter(name), letter) << name;
}

TEST(Language, NamesSortByTheAlphabetOfTheLanguage) {
    struct Case {
        const char* language;
        std::vector<std::string> alphabet;  // empty: English
        std::vector<std::string> sorted;
    };
    const std::vector<std::string> spanish = {"aá", "b", "c", "d",   "eé", "f", "g",  "h", "ií",
                                              "j",  "k", "l", "m",   "n",  "ñ", "oó", "p", "q",
                                              "r",  "s", "t", "uúü", "v",  "w", "x",  "y", "z"};
    const std::vector<std::string> polish = {
        "a", "ą", "b", "c", "ć", "d", "e", "ę", "f", "g", "h", "i", "j", "k", "l", "ł", "m", "n",
        "ń", "o", "ó", "p", "q", "r", "s", "ś", "t", "u", "v", "w", "x", "y", "z", "ź", "ż"};
    const std::vector<std::string> german = {"aä", "b", "c",  "d", "e", "f",  "g", "h", "i",
                                             "j",  "k", "l",  "m", "n", "oö", "p", "q", "r",
                                             "sß", "t", "uü", "v", "w", "x",  "y", "z"};
    const std::vector<Case> cases = {
        // Capitals and small letters alike; a space before every letter.
        {"English", {}, {"ant", "Cat", "cat", "Dog", "Sea Horse", "Sea turtle", "Seagull"}},
        // Ñ after N; accents alike at first, the plain letter before them.
        {"Spanish", spanish, {"Abeja", "Águila", "Ardilla", "Nutria", "Ñu", "Oso", "Óxido"}},
        // The letters with marks are letters of their own, after the plain ones.
        {"Polish", polish, {"Lis", "Łoś", "Mysz", "Sowa", "Ślimak", "Zebra", "Źrebię", "Żaba"}},
        // Umlauts as their vowel (Bar before Bär, both after Affe and Ähre),
        // ß as s.
        {"German", german, {"Affe", "Ähre", "Bar", "Bär", "Baum", "Straße", "Strauß"}},
        // A letter the alphabet lacks sorts after the letter it folds to.
        {"Spanish, a Ç", spanish, {"Ca", "Ça", "Cb", "Ch"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const Language::Collation order =
            c.alphabet.empty() ? Language::Collation() : Language::Collation(c.alphabet);
        std::vector<std::string> names = c.sorted;
        std::reverse(names.begin(), names.end());
        std::sort(names.begin(), names.end(), order);
        EXPECT_EQ(names, c.sorted);
    }
}

// A content root with a Spanish folder (a descriptor, one spoken name and
// one letter of its own) and language folders that are not usable.
class LanguageSettingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app.WriteContent("Languages/es/Language.json", R"({"name": "Español",
            "alphabet": ["b", "a"], "names": {"Lion": "León", "Zebra": ""},
            "words": {"Milk": "Leche", "Wool": ""}})");
        app.WriteContent("Languages/fr/Language.json", R"({"alphabet": ["a"]})");
        app.WriteContent("Languages/it/Sounds/Search/A.wav", "-");
        app.WriteContent("Languages/es/Sounds/Human/AnimalNames/Lion.txt", "es lion");
        app.WriteContent("Sounds/Human/AnimalNames/Lion.txt", "en lion");
        app.WriteContent("Sounds/Human/AnimalNames/Zebra.txt", "en zebra");
        app.WriteContent("Scenes/Build.json", R"({"scenes": ["Scenes/Empty.json"]})");
        app.WriteContent("Scenes/Empty.json", R"({"objects": []})");
    }
    rt::ResourceStore& store() { return app.runtime().resources(); }
    std::string Text(const std::string& path) {
        rt::Asset<rt::TextAsset> text = store().LoadText(path);
        return text ? text->text : "";
    }
    bool Logged(const std::string& part) {
        for (const auto& line : app.runtime().log().lines())
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }

    TestRuntime app;
};

TEST_F(LanguageSettingTest, TheContentListsEnglishAndEveryNamedLanguage) {
    const std::vector<Language::Choice> choices = Language::Available(store());
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].code, "en");
    EXPECT_EQ(choices[0].name, "English");
    EXPECT_EQ(choices[1].code, "es");
    EXPECT_EQ(choices[1].name, "Español");
}

TEST_F(LanguageSettingTest, TheStoredLanguageChoosesTheFolderAndEnglishFillsItsGaps) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        std::string language;
        bool logged;
        std::string lion, zebra;          // the written names
        std::string lionClip, zebraClip;  // the spoken ones
    };
    const std::vector<Case> cases = {
        {nullptr, "en", false, "Lion", "Zebra", "en lion", "en zebra"},
        {"en", "en", false, "Lion", "Zebra", "en lion", "en zebra"},
        // The Spanish name and clip where it has them, the English ones elsewhere.
        {"es", "es", false, "León", "Zebra", "es lion", "en zebra"},
        // Not in the content: no descriptor name, no descriptor, no folder,
        // not the folder's name, a path.
        {"fr", "en", true, "Lion", "Zebra", "en lion", "en zebra"},
        {"it", "en", true, "Lion", "Zebra", "en lion", "en zebra"},
        {"de", "en", true, "Lion", "Zebra", "en lion", "en zebra"},
        {"ES", "en", true, "Lion", "Zebra", "en lion", "en zebra"},
        {"../Languages/es", "en", true, "Lion", "Zebra", "en lion", "en zebra"},
        {"", "en", true, "Lion", "Zebra", "en lion", "en zebra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(nothing stored)");
        app.Restart();
        if (c.stored) PlayerPrefsData(app.runtime().settings()).SetLanguage(c.stored);
        // Any scene switch applies it, the first one too.
        app.runtime().Boot();
        EXPECT_EQ(Language::Current(store()), c.language);
        EXPECT_EQ(Logged("is not in the content"), c.logged);
        EXPECT_EQ(Language::DisplayName(store(), "Lion"), c.lion);
        EXPECT_EQ(Language::DisplayName(store(), "Zebra"), c.zebra);
        EXPECT_EQ(Language::DisplayName(store(), "Unicorn"), "");
        EXPECT_EQ(Text("Sounds/Human/AnimalNames/Lion"), c.lionClip);
        EXPECT_EQ(Text("Sounds/Human/AnimalNames/Zebra"), c.zebraClip);
        // The stored value stays as it was.
        if (c.stored) {
            EXPECT_EQ(PlayerPrefsData(app.runtime().settings()).GetLanguage(), c.stored);
        }
    }
}

TEST_F(LanguageSettingTest, AChangedSettingAppliesFromTheNextScene) {
    app.runtime().Boot();
    PlayerPrefsData(app.runtime().settings()).SetLanguage("es");
    EXPECT_EQ(Language::Current(store()), "en");
    EXPECT_EQ(Language::DisplayName(store(), "Lion"), "Lion");
    app.runtime().scenes().LoadScene("Empty");
    app.RunFrames(1);
    EXPECT_EQ(Language::Current(store()), "es");
    EXPECT_EQ(Language::DisplayName(store(), "Lion"), "León");
    // Other written words: the language's, else the English word.
    EXPECT_EQ(Language::Word(store(), "Milk"), "Leche");
    EXPECT_EQ(Language::Word(store(), "Wool"), "Wool");
    EXPECT_EQ(Language::Word(store(), "Silk"), "Silk");
    // The descriptor's alphabet orders the names, here b before a.
    const Language::Collation order = Language::Order(store());
    EXPECT_TRUE(order("b", "a"));
    EXPECT_FALSE(order("a", "b"));
}

}  // namespace
