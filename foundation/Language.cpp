/*
 * Selects the content language and supplies its names, words, first letters and sort order. Apply
 * turns the saved language code into the store's overlay folder, and Current reads the code back
 * from that overlay, so the overlay is the state the lookups share. Descriptor loads the current
 * language's template for DisplayName, Word and Order, which fall back to English when it lacks
 * what they need. Decode, Lower and Fold prepare text for both FirstLetter and Collation.
 */
#include "foundation/Language.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <utility>

#include "foundation/PlayerPrefsData.h"
#include "foundation/Utility.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"

namespace {

// The code points of UTF-8 text; a byte that starts no valid sequence is U+FFFD.
std::u32string Decode(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The leading bits give the sequence's length: 110 for two bytes, 1110 for three, 11110
        // for four. A stray continuation byte or any other start gives 0.
        const int length = byte < 0x80       ? 1
                           : byte >> 5 == 6  ? 2
                           : byte >> 4 == 14 ? 3
                           : byte >> 3 == 30 ? 4
                                             : 0;
        char32_t c = length == 1   ? byte
                     : length == 2 ? byte & 0x1F
                     : length == 3 ? byte & 0x0F
                                   : byte & 0x07;
        // A sequence cut off by the end of the text is invalid, which also keeps the loop below
        // from reading past the end.
        bool valid = length > 0 && i + std::size_t(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            valid = next >> 6 == 2;
            // Each continuation byte adds six bits: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9, the
            // letter é.
            c = c << 6 | (next & 0x3F);
        }
        out.push_back(valid ? c : U'\uFFFD');
        // After a bad byte only that byte is skipped, so a valid character right behind it is
        // still read.
        i += valid ? std::size_t(length) : 1;
    }
    return out;
}

// The small letter of a Latin capital (ASCII, Latin-1 and Latin Extended-A).
char32_t Lower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    // 0xD7 is the multiplication sign, which sits among the capitals but has no small form.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    // The small form of Ÿ lies in Latin-1, not beside it, so neither pairing rule below fits.
    if (c == 0x178) return 0xFF;
    // Extended-A pairs a capital with the small letter after it, from an
    // even code point up to U+0137 and from U+014A, from an odd one between.
    const bool evenPairs = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    // Ā (0x100, even) becomes 0x101, and Ĺ (0x139, odd) becomes 0x13A. A small letter has the
    // other parity and is returned unchanged.
    if ((evenPairs && c % 2 == 0) || (oddPairs && c % 2 == 1)) return c + 1;
    return c;
}

// The small Latin letters with accents, strokes and ligatures, by the
// letter of the 26 they are filed under.
constexpr std::array<std::pair<char, const char*>, 19> kFolded = {{
    {'a', "àáâãäåæāăą"}, {'c', "çćĉċč"},      {'d', "ďđð"}, {'e', "èéêëēĕėęě"}, {'g', "ĝğġģ"},
    {'h', "ĥħ"},         {'i', "ìíîïĩīĭįı"},  {'j', "ĵ"},   {'k', "ķĸ"},        {'l', "ĺļľŀł"},
    {'n', "ñńņňŉŋ"},     {'o', "òóôõöøōŏőœ"}, {'r', "ŕŗř"}, {'s', "śŝşšßſ"},    {'t', "ţťŧþ"},
    {'u', "ùúûüũūŭůűų"}, {'w', "ŵ"},          {'y', "ýÿŷ"}, {'z', "źżž"},
}};

// The letter of the 26 (small) that a letter folds to; 0 for none.
char Fold(char32_t c) {
    // Built on the first call and kept, so the forms are decoded only once.
    static const std::map<char32_t, char> folded = [] {
        std::map<char32_t, char> table;
        for (const auto& [letter, forms] : kFolded)
            for (char32_t form : Decode(forms)) table[form] = letter;
        return table;
    }();
    // The table holds small letters only, so É has to become é before it can be found under e.
    c = Lower(c);
    if (c >= U'a' && c <= U'z') return char(c);
    const auto found = folded.find(c);
    return found == folded.end() ? 0 : found->second;
}

// The descriptor of the store's current language; null for English.
rt::Asset<rt::Template> Descriptor(rt::ResourceStore& store) {
    const std::string code = Language::Current(store);
    if (code == Language::kEnglish) return nullptr;
    return store.LoadTemplate(Language::kFolder + "/" + code + "/Language");
}

// A descriptor that names its language.
std::string NameIn(const rt::Template& descriptor) {
    const auto name = descriptor.document.find("name");
    // A name that is not text counts as none, which keeps the language out of Available.
    return name != descriptor.document.end() && name->is_string() ? name->get<std::string>() : "";
}

// The non-empty text at descriptor[table][key] of the current language; "" for none.
std::string Entry(rt::ResourceStore& store, const char* table, const std::string& key) {
    rt::Asset<rt::Template> descriptor = Descriptor(store);
    if (!descriptor) return "";
    const auto entries = descriptor->document.find(table);
    // A missing table or one of the wrong type reads as no entry, so the callers use their English
    // text.
    if (entries == descriptor->document.end() || !entries->is_object()) return "";
    const auto entry = entries->find(key);
    return entry != entries->end() && entry->is_string() ? entry->get<std::string>() : "";
}

}  // namespace

std::vector<Language::Choice> Language::Available(rt::ResourceStore& store) {
    // English comes first and needs no descriptor; a folder with its code is skipped below so that
    // it is not listed twice.
    std::vector<Choice> choices = {{kEnglish, "English"}};
    for (const std::string& code : store.ListSubfolders(kFolder)) {
        if (code == kEnglish) continue;
        rt::Asset<rt::Template> descriptor = store.LoadTemplate(kFolder + "/" + code + "/Language");
        const std::string name = descriptor ? NameIn(*descriptor) : "";
        if (!name.empty()) choices.push_back({code, name});
    }
    return choices;
}

void Language::Apply(rt::Runtime& runtime) {
    rt::ResourceStore& store = runtime.resources();
    const std::string code = PlayerPrefsData(runtime.settings()).GetLanguage();
    std::string overlay;
    if (code != kEnglish) {
        const std::vector<Choice> choices = Available(store);
        // The saved code may name a language that the content no longer offers, so it is checked
        // against the same list that Available gives.
        if (std::any_of(choices.begin(), choices.end(),
                        [&](const Choice& choice) { return choice.code == code; }))
            overlay = kFolder + "/" + code;
        else
            runtime.log().Warning("Language: \"" + code + "\" is not in the content (no " +
                                  kFolder +
                                  " folder of that name with a named descriptor); English instead");
    }
    // Set on every path, so going back to English also replaces the overlay of the language
    // before.
    store.SetOverlay(overlay);
}

std::string Language::Current(const rt::ResourceStore& store) {
    const std::string overlay = store.overlay();
    const std::string prefix = kFolder + "/";
    // Only an overlay that begins with the language folder and has something after the slash names
    // a language; rfind from 0 tests just the start. With "/fr" after the folder the result is
    // "fr".
    if (overlay.rfind(prefix, 0) != 0 || overlay.size() == prefix.size()) return kEnglish;
    return overlay.substr(prefix.size());
}

std::string Language::DisplayName(rt::ResourceStore& store, const std::string& key) {
    const std::string english = Utility::GetEnglishAnimalName(key);
    // A key without an English name gives "" even if the current language has an entry for it.
    if (english.empty()) return "";
    const std::string name = Entry(store, "names", key);
    return name.empty() ? english : name;
}

std::string Language::Word(rt::ResourceStore& store, const std::string& english) {
    // The English word is itself the key, so a word with no translation is returned as it came.
    const std::string word = Entry(store, "words", english);
    return word.empty() ? english : word;
}

std::string Language::FirstLetter(const std::string& name) {
    const std::u32string letters = Decode(name);
    // "Éléphant" gives e and so "E". An empty name, or one that begins with a digit or a letter of
    // another script, gives "".
    const char folded = letters.empty() ? 0 : Fold(letters.front());
    return folded ? std::string(1, char(folded - 'a' + 'A')) : "";
}

Language::Collation::Collation() {
    // The plain order is a = 1 to z = 26. Accented letters are not listed and get their place in
    // Weights through Fold.
    for (char c = 'a'; c <= 'z'; ++c) letters_[char32_t(c)] = {c - 'a' + 1, 0};
}

Language::Collation::Collation(const std::vector<std::string>& alphabet) {
    int primary = 0;
    for (const std::string& entry : alphabet) {
        const std::u32string forms = Decode(entry);
        // Empty entries are passed over before counting, so they leave no gap in the numbers.
        if (forms.empty()) continue;
        ++primary;
        // An entry lists the forms of one letter: "aàâ" as the first entry gives a (1, 0), à (1,
        // 1) and â (1, 2). emplace keeps the first weight, so a form listed again, or its capital,
        // changes nothing.
        for (std::size_t i = 0; i < forms.size(); ++i)
            letters_.emplace(Lower(forms[i]), Weight{primary, int(i)});
    }
}

std::vector<Language::Collation::Weight> Language::Collation::Weights(
    const std::string& text) const {
    // Past every entry of the alphabet: letters it lacks that fold to none
    // of the 26, and other scripts, by code point.
    constexpr int kBeyond = 1 << 16;
    std::vector<Weight> weights;
    for (char32_t c : Decode(text)) {
        c = Lower(c);
        if (auto found = letters_.find(c); found != letters_.end()) {
            weights.push_back(found->second);
            continue;
        }
        const char folded = Fold(c);
        auto base = folded ? letters_.find(char32_t(folded)) : letters_.end();
        // An accented letter the alphabet lacks sorts with its base letter but after the listed
        // forms: in the plain order é is (5, 65536). Digits and unknown letters come after the
        // alphabet, 7 as 65536 + 55. Other ASCII characters get primary 0 and come before all
        // letters, so "sea lion" precedes "seal".
        if (base != letters_.end())
            weights.push_back({base->second.primary, kBeyond});
        else if (folded || c >= 0x80 || std::isalnum(int(c)))
            weights.push_back({kBeyond + int(c), 0});
        else
            weights.push_back({0, int(c)});  // a space, a hyphen, an apostrophe
    }
    return weights;
}

bool Language::Collation::operator()(const std::string& a, const std::string& b) const {
    const std::vector<Weight> first = Weights(a), second = Weights(b);
    auto by = [&](int Weight::*level) {
        return std::lexicographical_compare(
            first.begin(), first.end(), second.begin(), second.end(),
            [level](const Weight& x, const Weight& y) { return x.*level < y.*level; });
    };
    auto same = [&](int Weight::*level) {
        return std::equal(
            first.begin(), first.end(), second.begin(), second.end(),
            [level](const Weight& x, const Weight& y) { return x.*level == y.*level; });
    };
    // Accents count only when the base letters of the whole names agree: "côte" comes before
    // "cotz" because e precedes z, though ô differs earlier. A name that is the beginning of
    // another comes first.
    if (!same(&Weight::primary)) return by(&Weight::primary);
    if (!same(&Weight::secondary)) return by(&Weight::secondary);
    // Names alike but for letter case: in byte order, capitals first.
    return a < b;
}

Language::Collation Language::Order(rt::ResourceStore& store) {
    rt::Asset<rt::Template> descriptor = Descriptor(store);
    if (!descriptor) return Collation();
    const auto alphabet = descriptor->document.find("alphabet");
    std::vector<std::string> entries;
    if (alphabet != descriptor->document.end() && alphabet->is_array())
        for (const auto& entry : *alphabet)
            if (entry.is_string()) entries.push_back(entry.get<std::string>());
    // Entries that are not text were skipped above; if none remain, the plain a to z order is
    // used.
    return entries.empty() ? Collation() : Collation(entries);
}
