#pragma once
// The language the app speaks and writes in. English is the content itself;
// every other language is a folder "Languages/<code>" beside it, holding
// assets under the same paths as the English ones (the store looks there
// first and takes the English asset for anything the folder lacks) and the
// descriptor "Languages/<code>/Language" (JSON):
//
//   {"name": "Español",                       the language in its own words
//    "alphabet": ["aá", "b", ..., "nñ"...],   its letters in order; letters
//                                             sharing an entry sort as one,
//                                             the first one before the rest
//    "names": {"Dog": "Perro", ...},          written names by animal key
//    "words": {"Milk": "Leche", ...}}         other written words, by the
//                                             English ones (product names)
//
// The stored setting "Language" chooses it, from the next scene on.

#include <map>
#include <string>
#include <vector>

namespace rt {
class ResourceStore;
class Runtime;
}  // namespace rt

class Language {
  public:
    static inline const std::string kEnglish = "en";
    static inline const std::string kFolder = "Languages";

    struct Choice {
        std::string code;
        std::string name;  // in the language itself
    };
    // English first, then every language folder with a descriptor that
    // names it, in code order.
    static std::vector<Choice> Available(rt::ResourceStore& store);
    // Points the store at the stored language's folder; a stored language
    // the content has no folder for is English, with a log line. Runs before
    // every scene is built.
    static void Apply(rt::Runtime& runtime);
    // The code of the language the store reads ("en" without an overlay).
    static std::string Current(const rt::ResourceStore& store);

    // The written name of an animal key in the current language, the
    // English one where the language has none; "" for an unknown animal.
    static std::string DisplayName(rt::ResourceStore& store, const std::string& key);
    // A word the screens write (a benefit's product name) in the current
    // language: the descriptor's "words" entry for the English word, else
    // the English word itself.
    static std::string Word(rt::ResourceStore& store, const std::string& english);
    // The letter picture, "A" to "Z", a name is filed under: its first
    // letter with accents and strokes folded away ("Éléphant" under "E",
    // "Łoś" under "L"); "" when it starts with no Latin letter.
    static std::string FirstLetter(const std::string& name);

    // An order of names by a language's alphabet: letters compare by their
    // place in it, ignoring case; letters of one entry alike at first and
    // then in their order there; a letter the alphabet lacks as the letter
    // it folds to, after it; spaces and marks before every letter.
    class Collation {
      public:
        // English: the 26 letters.
        Collation();
        explicit Collation(const std::vector<std::string>& alphabet);
        bool operator()(const std::string& a, const std::string& b) const;

      private:
        struct Weight {
            int primary = 0;
            int secondary = 0;
        };
        std::vector<Weight> Weights(const std::string& text) const;
        std::map<char32_t, Weight> letters_;
    };
    // The current language's order.
    static Collation Order(rt::ResourceStore& store);
};
