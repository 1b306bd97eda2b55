/*
 * Turns the settings store's raw entries into typed values and back, with one default for each
 * setting. Getters ask the store on each call, so a value written through one instance is there
 * for the next read. The boolean settings go through GetBool and SetBool, which write "True" or
 * "False" but read more leniently. The volume is kept as a float, while the repeat count is
 * written as text and parsed only when read. A boolean or repeat count that can't be understood
 * gives its default instead of an error.
 */
#include "foundation/PlayerPrefsData.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Component.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"

namespace {

constexpr bool kDefaultNumericShown = true;
constexpr bool kDefaultMusicMute = false;
constexpr bool kDefaultAnimalViewMode = true;
constexpr bool kDefaultAnimalViewModeButton = true;
constexpr bool kDefaultAutoPlaySlideShow = true;
constexpr bool kDefaultKeepScreenOn = true;
constexpr bool kDefaultMuteMusicAlways = false;
constexpr float kDefaultVolumeControl = 0.5f;
constexpr const char* kDefaultSayOnAnimalView = "Name_Sound";
constexpr int kDefaultSayRepeat = 1;
// Has to stay equal to Language::kEnglish, which spells the same code separately.
constexpr const char* kDefaultLanguage = "en";

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

bool IsSpace(char c) {
    // The cast is needed because isspace is undefined for negative values, which a plain char can
    // hold for bytes outside ASCII.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Returns a view into the caller's characters, not a copy, so the text behind it must outlive the
// result.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
    // With both ends given, std::equal treats texts of different length as unequal and doesn't
    // read past the shorter one.
    return std::equal(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// A 32-bit signed decimal with an optional sign; nothing for any other text.
std::optional<std::int32_t> ParseInt32(std::string_view text) {
    text = Trim(text);
    // from_chars accepts a leading minus but no plus, so the plus is dropped first: "+5" becomes
    // "5".
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // "+-1" is no number; from_chars alone would take the "-1".
        if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front())))
            return std::nullopt;
    }
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up: "12a" stops at the "a" and gives nothing. A number beyond
    // 32 bits, such as "2147483648", sets the error.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

}  // namespace

// The result refers to the runtime's store, so it must not be kept longer than that runtime.
PlayerPrefsData PlayerPrefsData::Of(const rt::Component& component) {
    return PlayerPrefsData(component.runtime().settings());
}

bool PlayerPrefsData::GetBool(const std::string& key, bool fallback) const {
    if (!store_.HasKey(key)) return fallback;
    // Kept in a local because the trimmed view points into it.
    std::string stored = store_.GetString(key, BoolText(fallback));
    std::string_view text = Trim(stored);
    if (EqualsIgnoringCase(text, "true")) return true;
    if (EqualsIgnoringCase(text, "false")) return false;
    // Reached by text that is neither word: " TRUE " reads as true, but "1" gives the fallback.
    return fallback;
}

void PlayerPrefsData::SetBool(const std::string& key, bool value) {
    store_.SetString(key, BoolText(value));
}

void PlayerPrefsData::SetNumericShown(bool isShown) {
    SetBool(_numericShown, isShown);
}
bool PlayerPrefsData::GetNumericShown() const {
    return GetBool(_numericShown, kDefaultNumericShown);
}

void PlayerPrefsData::SetMusicMute(bool isMute) {
    SetBool(_musicMute, isMute);
}
bool PlayerPrefsData::GetMusicMute() const {
    return GetBool(_musicMute, kDefaultMusicMute);
}

void PlayerPrefsData::SetAnimalViewMode(bool isCartoon) {
    SetBool(_animalViewMode, isCartoon);
}
bool PlayerPrefsData::GetAnimalViewMode() const {
    return GetBool(_animalViewMode, kDefaultAnimalViewMode);
}

// Stored under its own key, so changing this leaves AnimalViewMode as it was, and the reverse.
void PlayerPrefsData::SetAnimalViewModeButton(bool isCartoon) {
    SetBool(_animalViewModeButton, isCartoon);
}
bool PlayerPrefsData::GetAnimalViewModeButton() const {
    return GetBool(_animalViewModeButton, kDefaultAnimalViewModeButton);
}

void PlayerPrefsData::SetAutoPlaySlideShow(bool isAutoPlay) {
    SetBool(_autoPlaySlideShow, isAutoPlay);
}
bool PlayerPrefsData::GetAutoPlaySlideShow() const {
    return GetBool(_autoPlaySlideShow, kDefaultAutoPlaySlideShow);
}

void PlayerPrefsData::SetKeepScreenOn(bool isScreenOn) {
    SetBool(_keepScreenOn, isScreenOn);
}
bool PlayerPrefsData::GetKeepScreenOn() const {
    return GetBool(_keepScreenOn, kDefaultKeepScreenOn);
}

void PlayerPrefsData::SetMuteMusicAlways(bool isMuteMusicAlways) {
    SetBool(_muteMusicAlways, isMuteMusicAlways);
}
bool PlayerPrefsData::GetMuteMusicAlways() const {
    return GetBool(_muteMusicAlways, kDefaultMuteMusicAlways);
}

// The value is stored as given, with no clamping to a range.
void PlayerPrefsData::SetVolumeControl(float value) {
    store_.SetFloat(_volumeControl, value);
}
float PlayerPrefsData::GetVolumeControl() const {
    return store_.GetFloat(_volumeControl, kDefaultVolumeControl);
}

void PlayerPrefsData::SetSayOnAnimalView(const std::string& say) {
    store_.SetString(_sayOnAnimalView, say);
}
std::string PlayerPrefsData::GetSayOnAnimalView() const {
    return store_.GetString(_sayOnAnimalView, kDefaultSayOnAnimalView);
}

void PlayerPrefsData::SetSayRepeat(const std::string& repeatNumber) {
    store_.SetString(_sayRepeat, repeatNumber);
}
// Parses what SetSayRepeat stored as text: "3" gives 3, while "x" or an empty text gives 1. Zero
// and negative numbers are returned as they are.
int PlayerPrefsData::GetSayRepeat() const {
    if (!store_.HasKey(_sayRepeat)) return kDefaultSayRepeat;
    return ParseInt32(store_.GetString(_sayRepeat, std::to_string(kDefaultSayRepeat)))
        .value_or(kDefaultSayRepeat);
}

void PlayerPrefsData::SetLanguage(const std::string& code) {
    store_.SetString(_language, code);
}
std::string PlayerPrefsData::GetLanguage() const {
    return store_.GetString(_language, kDefaultLanguage);
}
