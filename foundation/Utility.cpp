/*
 * Helpers shared by the screens: taking asset names apart, looking up the written English names,
 * and animating graphics and objects over several frames. The lookups are built once from the
 * table of display names and handed out by reference. The animations are routines that advance by
 * the frame clock's delta, so their speed doesn't depend on the frame rate. Each holds a Ref to
 * its target and tests it after a wait before using it again, ending quietly if the target is
 * gone.
 */
#include "foundation/Utility.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "foundation/PlayerPrefsData.h"
#include "platform/Component.h"
#include "platform/FrameClock.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/Sound.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// The pieces of `text` between the separators (an empty text is one empty piece).
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t begin = 0;
    while (true) {
        std::size_t end = text.find(separator, begin);
        if (end == std::string::npos) {
            // The rest after the last separator is added even when empty, so "Dog_" gives "Dog"
            // and "". The result therefore has at least one piece, which lets callers use front()
            // and parts[0] unchecked.
            pieces.push_back(text.substr(begin));
            return pieces;
        }
        pieces.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
}

// The resource names and the names shown for them, in the order the
// catalogue lists them.
constexpr std::array<std::pair<const char*, const char*>, 93> kDisplayNames = {{
    {"Fish", "Fish"},
    {"FishSea", "Fish"},
    {"Dog", "Dog"},
    {"Cat", "Cat"},
    {"Turtle", "Turtle"},
    {"Mouse", "Mouse"},
    {"Rabbit", "Rabbit"},
    {"Bird", "Bird"},
    {"DogFarm", "Dog"},
    {"CatFarm", "Cat"},
    {"Duck", "Duck"},
    {"Goose", "Goose"},
    {"Pigeon", "Pigeon"},
    {"Dove", "Dove"},
    {"Parrot", "Parrot"},
    {"Bee", "Bee"},
    {"Horse", "Horse"},
    {"Donkey", "Donkey"},
    {"Cow", "Cow"},
    {"Sheep", "Sheep"},
    {"Goat", "Goat"},
    {"Chicken", "Hen"},
    {"Rooster", "Rooster"},
    {"Turkey", "Turkey"},
    {"Peacock", "Peacock"},
    {"Gorilla", "Gorilla"},
    {"Raccoon", "Raccoon"},
    {"Penguin", "Penguin"},
    {"Beaver", "Beaver"},
    {"Rhino", "Rhinoceros"},
    {"Ostrich", "Ostrich"},
    {"Hedgehog", "Hedgehog"},
    {"Mole", "Mole"},
    {"Hippopotamus", "Hippo"},
    {"Dolphin", "Dolphin"},
    {"Lobster", "Lobster"},
    {"Oyster", "Oyster"},
    {"Pelican", "Pelican"},
    {"Seagull", "Seagull"},
    {"Seahorse", "Sea Horse"},
    {"TurtleSea", "Sea turtle"},
    {"Whale", "Whale"},
    {"Stork", "Stork"},
    {"Swallow", "Swallow"},
    {"Grasshopper", "Grasshopper"},
    {"Ladybug", "Ladybug"},
    {"Snail", "Snail"},
    {"Worm", "Caterpillar"},
    {"Woodpecker", "Woodpecker"},
    {"Bat", "Bat"},
    {"Owl", "Owl"},
    {"Crow", "Crow"},
    {"Hoopoe", "Hoopoe"},
    {"Eagle", "Eagle"},
    {"Canary", "Canary"},
    {"Antelope", "Antelope"},
    {"Frog", "Frog"},
    {"Chimpanzee", "Chimpanzee"},
    {"Snake", "Snake"},
    {"Pig", "Pig"},
    {"Squirrel", "Squirrel"},
    {"Lion", "Lion"},
    {"Tiger", "Tiger"},
    {"Hyena", "Hyena"},
    {"Cheetah", "Cheetah"},
    {"Monkey", "Monkey"},
    {"Panda", "Panda"},
    {"Kangaroo", "Kangaroo"},
    {"Crocodile", "Crocodile"},
    {"Giraffe", "Giraffe"},
    {"Deer", "Deer"},
    {"Elephant", "Elephant"},
    {"Bear", "Bear"},
    {"Fox", "Fox"},
    {"Wolf", "Wolf"},
    {"Spider", "Spider"},
    {"Dragonfly", "Dragonfly"},
    {"Ant", "Ant"},
    {"Butterfly", "Butterfly"},
    {"Fly", "Fly"},
    {"Mosquito", "Mosquito"},
    {"Shark", "Shark"},
    {"Squid", "Squid"},
    {"Hamster", "Hamster"},
    {"Octopus", "Octopus"},
    {"Chick", "Chick"},
    {"Jellyfish", "Jellyfish"},
    {"Starfish", "Starfish"},
    {"Crab", "Crab"},
    {"Camel", "Camel"},
    {"Bull", "Bull"},
    {"Zebra", "Zebra"},
    {"Seal", "Seal"},
}};

// Fades a graphic of colour (rgb, rgb, rgb) in from transparent to opaque.
rt::Routine FadeIn(rt::Graphic& graphic, float delayTime, float rgb) {
    // The Ref and the clock are taken before the first wait, because the plain reference may no
    // longer be valid after it.
    rt::Ref<rt::Graphic> target = graphic.ref<rt::Graphic>();
    const rt::FrameClock& clock = graphic.runtime().time();
    if (delayTime > 0) co_await rt::WaitForSeconds{delayTime};
    // Alpha grows by the elapsed time, so the fade lasts about one second. During the delay before
    // it the graphic keeps the colour it had.
    for (float i = 0; i <= 1; i += clock.deltaTime()) {
        if (!target) co_return;
        target->SetColor({rgb, rgb, rgb, i});
        co_await rt::NextFrame{};
    }
    // The loop stops once i passes 1, usually without having drawn exactly 1, so the opaque end is
    // set here.
    if (target) target->SetColor({rgb, rgb, rgb, 1});
}

void SetFlatScale(rt::SceneObject& object, float scale) {
    // Replaces all three components, so a z scale the object had before is lost, even when an
    // animation ends by setting 1.
    object.localScale = {scale, scale, 0};
}

}  // namespace

// Cuts at the first "_" and then takes the second "-" piece if there is one: "01-Dog_Farm" becomes
// "01-Dog" and then "Dog", while "Dog_Farm" has no dash and gives "Dog".
std::string Utility::GetOnlyAnimalNameFromPattern(const std::string& animalNameWithPattern) {
    std::vector<std::string> parts = Split(Split(animalNameWithPattern, '_').front(), '-');
    return parts.size() >= 2 ? parts[1] : parts[0];
}

std::string Utility::RemoveFromAnimalName(const std::string& chars) {
    return GetOnlyAnimalNameFromPattern(chars);
}

// Takes the piece between the first and second "_": "01-Dog_Farm" gives "Farm", and a name without
// "_" gives an empty text.
std::string Utility::GetBackgroundFromAnimalName(const std::string& animalNameWithBackground) {
    std::vector<std::string> parts = Split(animalNameWithBackground, '_');
    return parts.size() >= 2 ? parts[1] : "";
}

// Changes only the first byte and leaves the case of the rest alone: "dog" becomes "Dog".
std::string Utility::CapitalizeFirstLetter(const std::string& str) {
    std::string result = str;
    if (!result.empty())
        result[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[0])));
    return result;
}

// The key must match exactly, including case: "Chicken" gives "Hen", but "chicken" or "01-Chicken"
// gives an empty text. Prefixes and backgrounds have to be removed first, as
// GetOnlyAnimalNameFromPattern does.
std::string Utility::GetEnglishAnimalName(const std::string& animalNameInEnglish) {
    const auto& names = NamesEnToEn();
    auto found = names.find(animalNameInEnglish);
    return found == names.end() ? "" : found->second;
}

const std::map<std::string, std::string>& Utility::NamesEnToEn() {
    // The array's declared size must match its number of rows. A larger size would leave null
    // pointers at the end, from which no std::string can be built.
    static const std::map<std::string, std::string> names(kDisplayNames.begin(),
                                                          kDisplayNames.end());
    return names;
}

// Keeps the table's order, which the map from NamesEnToEn loses by sorting its keys. Use this one
// where the catalogue order matters.
const std::vector<std::string>& Utility::NamesEnToEnKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> out;
        for (const auto& entry : kDisplayNames) out.emplace_back(entry.first);
        return out;
    }();
    return keys;
}

const std::map<int, std::string>& Utility::NumbersToLetters() {
    static const std::map<int, std::string> letters = [] {
        std::map<int, std::string> out;
        // Counts from 1, so 1 is "A", 3 is "C" and 26 is "Z"; 0 has no entry.
        for (int n = 1; n <= 26; ++n) out[n] = std::string(1, static_cast<char>('A' + n - 1));
        return out;
    }();
    return letters;
}

// Asks for the scene directly, without the overlay and progress bar that SceneLoading provides.
void Utility::LoadUnloadScene(rt::Component& caller, const std::string& loadScene) {
    caller.runtime().scenes().LoadScene(loadScene);
}

// Copies the stored volume once. A source that is already set up needs another call after the
// setting changes.
void Utility::SetupVolume(rt::SoundSource& source) {
    source.SetVolume(PlayerPrefsData::Of(source).GetVolumeControl());
}

// Fades in as white, whereas FadeText below uses black; any other tint the graphic had is
// overwritten.
rt::Routine Utility::FadeImage(rt::Image& imgToFade, float delayTime) {
    return FadeIn(imgToFade, delayTime, 1);
}

rt::Routine Utility::FadeText(rt::Text& text, float delayTime) {
    return FadeIn(text, delayTime, 0);
}

rt::Routine Utility::FadeImageAndSetBG(rt::Image& imgToFade, std::string /*imgNameToSet*/,
                                       bool fadeAway) {
    rt::Ref<rt::Image> target = imgToFade.ref<rt::Image>();
    const rt::FrameClock& clock = imgToFade.runtime().time();
    if (fadeAway) {
        for (float i = 1; i >= 0; i -= clock.deltaTime()) {
            if (!target) co_return;
            target->SetColor({1, 1, 1, i});
            co_await rt::NextFrame{};
        }
        co_return;
    }
    // Fading in starts from a partly visible picture, so the change is quick.
    for (float i = 0.6f; i <= 1; i += clock.deltaTime()) {
        if (!target) co_return;
        target->SetColor({1, 1, 1, i});
        co_await rt::NextFrame{};
    }
    if (target) target->SetColor(rt::Color::White());
}

rt::Routine Utility::ScaleByAmount(rt::SceneObject& object, float amount, float delayTime) {
    rt::Ref<rt::SceneObject> target = object.ref();
    const rt::FrameClock& clock = object.tree().runtime().time();
    if (delayTime > 0) co_await rt::WaitForSeconds{delayTime};
    // Grows to `amount` and shrinks back, at half a unit per second.
    for (float s = 1; s <= amount;) {
        if (!target) co_return;
        s += clock.deltaTime() / 2;
        SetFlatScale(*target, s);
        co_await rt::NextFrame{};
    }
    for (float s = amount; s >= 1;) {
        if (!target) co_return;
        s -= clock.deltaTime() / 2;
        SetFlatScale(*target, s);
        co_await rt::NextFrame{};
    }
    // The last shrinking step can land slightly below 1, so the exact size is restored here.
    if (target) SetFlatScale(*target, 1);
}

rt::Routine Utility::ZoomInImageAnim(rt::SceneObject& rectToZoom, float /*amount*/, float limit) {
    rt::Ref<rt::SceneObject> target = rectToZoom.ref();
    const rt::FrameClock& clock = rectToZoom.tree().runtime().time();
    // Each call builds on the current scale, so repeated calls zoom further until the limit is
    // reached. The limit is compared only here, before the step starts.
    const float zoom = rectToZoom.localScale.x;
    // Zoomed in as far as allowed: back to the normal size instead.
    if (zoom >= limit) {
        SetFlatScale(rectToZoom, 1);
        co_return;
    }
    // Adds up to 0.4 at two units per second, about 0.2 seconds. From a scale of 1 it ends near
    // 1.4, the exact value depending on the frame times.
    for (float i = 0; i <= 0.4f; i += 2 * clock.deltaTime()) {
        if (!target) co_return;
        SetFlatScale(*target, zoom + i);
        co_await rt::NextFrame{};
    }
}

rt::Routine Utility::SmoothMove(rt::SceneObject& object, rt::Vector3 startpos, rt::Vector3 endpos,
                                float seconds, MoveSpace space) {
    rt::Ref<rt::SceneObject> target = object.ref();
    const rt::FrameClock& clock = object.tree().runtime().time();
    float t = 0;
    do {
        if (!target) co_return;
        // Counts progress as a fraction of the whole move, so t reaches 1 after the given seconds.
        t += clock.deltaTime() / seconds;
        // Smooth step: slow at both ends.
        const float u = std::clamp(t, 0.0f, 1.0f);
        // With a quarter of the time gone, u is 0.25 and eased is 0.0625 * 2.5, about 0.16; at
        // half time it is exactly 0.5.
        const float eased = u * u * (3 - 2 * u);
        const rt::Vector3 now = startpos + (endpos - startpos) * eased;
        // Both positions must be given in the chosen space, since they are assigned without
        // conversion.
        if (space == MoveSpace::Local)
            target->localPosition = now;
        else
            target->SetPosition(now);
        co_await rt::NextFrame{};
    } while (t <= 1);
}
