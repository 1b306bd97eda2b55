#include "app/ContentCheck.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "app/ComponentRegistry.h"
#include "foundation/Category.h"
#include "foundation/Language.h"
#include "foundation/Utility.h"
#include "games/AnimalBenefit/AnimalBenefitGame.h"
#include "games/FeedAnimal/AnimalFeedGame.h"
#include "games/FeedAnimal/Food.h"
#include "games/GameFlow.h"
#include "games/Puzzle/ThumbHelper.h"
#include "games/ShadowMatch/ShadowMatchGame.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneTree.h"
#include "platform/headless/HeadlessHost.h"

namespace fs = std::filesystem;

namespace {

const std::string kCatalogRoot = "Images/Animals/Cartoons/Catalog";
const std::string kViewRoot = "Images/Animals/Cartoons/View";
const std::string kAnimalSounds = "Sounds/Animals";
const std::string kAnimalNames = "Sounds/Human/AnimalNames";
const std::string kLetterSounds = "Sounds/Search";
const std::string kNumberSounds = "Sounds/Numbers";
const std::string kBuildList = "Scenes/Build";
const std::string kGameSounds = "Sounds/Games";
const std::array<const char*, 5> kGameScenes = {"Scenes/AnimalFindGame", "Scenes/ShadowMatchGame",
                                                "Scenes/AnimalFeedGame", "Scenes/AnimalBenefit",
                                                "Scenes/PuzzleGame"};
// The recipe's lists of the animals whose call is a recording and whose
// photograph is a real one.
const std::string kRecordedCalls = "Sounds/Animals/Recorded";
const std::string kRealPhotographs = "Images/Animals/Photograph/Photographed";

// The first run of decimal digits in a name, read as a number.
std::optional<int> NumberIn(const std::string& name) {
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    auto begin = std::find_if(name.begin(), name.end(), digit);
    if (begin == name.end()) return std::nullopt;
    auto end = std::find_if_not(begin, name.end(), digit);
    if (end - begin > 6) return std::nullopt;
    return std::stoi(std::string(begin, end));
}

// A settings folder of its own for the app the check builds scenes in, so
// that nothing the scenes do reaches the user's settings. It is made only if
// something is stored, and removed at the end.
class TemporaryFolder {
  public:
    TemporaryFolder()
        : path_(fs::temp_directory_path() / ("animals-check-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(std::random_device()()))) {}
    ~TemporaryFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

rt::RuntimeOptions CheckOptions(const fs::path& root, const fs::path& settings) {
    rt::RuntimeOptions options;
    options.contentRoot = root;
    options.settingsDirectory = settings;
    options.echoLog = false;
    return options;
}

rt::ComponentRegistry& Registered(rt::ComponentRegistry& registry) {
    RegisterComponents(registry);
    return registry;
}

class Checker {
  public:
    Checker(const fs::path& root, std::ostream& out)
        : out_(out),
          host_(CheckOptions(root, settings_.path()), Registered(registry_)),
          runtime_(host_.runtime()),
          log_(runtime_.log()),
          store_(runtime_.resources()) {}

    int Run() {
        CheckCatalogue();
        CheckLetters();
        CheckNumbers();
        CheckLayouts();
        CheckGameSounds();
        CheckNamedByLayouts();
        CheckLanguages();
        DecodeEverything();
        ReportRealContent();
        // Files the store found but could not decode were logged as errors.
        for (const auto& line : log_.lines())
            if (line.level == rt::LogLevel::Error) Problem(line.text);
        const int problems = int(reported_.size());
        if (problems == 0)
            out_ << "content check: no problems\n";
        else
            out_ << "content check: " << problems << (problems == 1 ? " problem\n" : " problems\n");
        return problems == 0 ? 0 : 1;
    }

  private:
    // A layout that names one missing asset many times is one problem. While
    // a language is checked, its problems name its folder first.
    void Problem(const std::string& problem) {
        const std::string text = where_.empty() ? problem : where_ + ": " + problem;
        if (!reported_.insert(text).second) return;
        out_ << text << '\n';
    }

    bool IsFolder(const std::string& path) const {
        std::error_code error;
        return fs::is_directory(store_.root() / path, error);
    }

    // Every catalogue picture must name a known animal, once across all
    // categories, and that animal needs its view folder and its sounds.
    void CheckCatalogue() {
        std::map<std::string, std::string> pictureOfAnimal;
        for (int value = int(Category::PetHouse); value <= int(Category::Insects); ++value) {
            const std::string folder = kCatalogRoot + "/" + CategoryName(Category(value));
            const auto pictures = store_.LoadAllPictures(folder);
            if (pictures.empty()) Problem(folder + ": no catalogue pictures");
            for (rt::Asset<rt::Picture> picture : pictures) {
                const std::string path = folder + "/" + picture->name;
                const std::string animal = Utility::GetOnlyAnimalNameFromPattern(picture->name);
                if (Utility::GetEnglishAnimalName(animal).empty())
                    Problem(path + ": the animal \"" + animal + "\" has no display name");
                auto [first, fresh] = pictureOfAnimal.emplace(animal, path);
                if (!fresh)
                    Problem(path + ": gives the animal \"" + animal + "\" again, as " +
                            first->second + " does");
                else
                    CheckAnimal(animal);
                animals_.insert(animal);
            }
        }
    }

    void CheckAnimal(const std::string& animal) {
        const std::string view = kViewRoot + "/" + Utility::CapitalizeFirstLetter(animal);
        const std::size_t views =
            store_.LoadAllPictures(view).size() + store_.LoadAllTemplates(view).size();
        if (views == 0) Problem(view + ": view folder missing or empty");
        if (views > mostViews_) {
            mostViews_ = views;
            animalWithMostViews_ = animal;
        }
        const auto sounds = store_.LoadAllSounds(kAnimalSounds + "/" + animal);
        if (std::none_of(sounds.begin(), sounds.end(), [](rt::Asset<rt::SoundClip> clip) {
                return clip->name.rfind("Sound-", 0) == 0;
            }))
            Problem(kAnimalSounds + "/" + animal + ": no sound named \"Sound-...\"");
        if (!store_.LoadSound(kAnimalNames + "/" + animal))
            Problem(kAnimalNames + "/" + animal + ": spoken name missing");
    }

    // Every language folder: a descriptor that names the language, letters
    // and numbers in order with its clips among the English ones, and no
    // file the screens never ask for (one without an English counterpart,
    // misnamed); what it leaves to English is told, not a problem.
    void CheckLanguages() {
        for (const std::string& code : store_.ListSubfolders(Language::kFolder)) {
            const std::string folder = Language::kFolder + "/" + code;
            rt::Asset<rt::Template> descriptor = store_.LoadTemplate(folder + "/Language");
            const auto name =
                descriptor ? descriptor->document.find("name") : nlohmann::json::const_iterator();
            if (!descriptor || name == descriptor->document.end() || !name->is_string() ||
                name->get<std::string>().empty()) {
                Problem(folder +
                        ": no descriptor \"Language.json\" with the language's "
                        "\"name\"; the app does not offer it");
                continue;
            }
            store_.SetOverlay(folder);
            where_ = folder;
            CheckLetters();
            CheckNumbers();
            CheckCounterparts(folder);
            std::vector<std::string> unwritten, unspoken, unlettered;
            const auto names = descriptor->document.value("names", nlohmann::json::object());
            for (const std::string& animal : animals_) {
                const auto written = names.find(animal);
                if (written == names.end() || !written->is_string() ||
                    written->get<std::string>().empty())
                    unwritten.push_back(animal);
                else if (Language::FirstLetter(written->get<std::string>()).empty())
                    unlettered.push_back(written->get<std::string>());
                if (!store_.Resolve(folder + "/" + kAnimalNames + "/" + animal, {".ogg", ".wav"}))
                    unspoken.push_back(animal);
            }
            where_.clear();
            store_.SetOverlay("");
            out_ << "content check: " << folder << " (" << name->get<std::string>()
                 << "): English for " << Listed(unwritten, animals_.size(), "written names")
                 << " and " << Listed(unspoken, animals_.size(), "spoken names");
            if (!unlettered.empty())
                out_ << "; no letter for " << Listed(unlettered, animals_.size(), "names");
            out_ << "\n";
        }
    }

    // "2 of 93 written names (Cat, Dog)", or "none of 93 ...".
    static std::string Listed(const std::vector<std::string>& which, std::size_t of,
                              const std::string& what) {
        std::string text = (which.empty() ? std::string("none") : std::to_string(which.size())) +
                           " of " + std::to_string(of) + " " + what;
        if (which.empty()) return text;
        text += " (";
        for (std::size_t i = 0; i < which.size(); ++i) text += (i ? ", " : "") + which[i];
        return text + ")";
    }

    // The files of a language folder stand in for English assets of the
    // same path and kind.
    void CheckCounterparts(const std::string& folder) {
        const fs::path top = store_.root() / folder;
        const std::vector<std::pair<std::vector<std::string>, const char*>> kinds = {
            {{".png", ".jpg", ".jpeg"}, "picture"},
            {{".ogg", ".wav"}, "sound"},
            {{".txt", ".json", ".md"}, "text"}};
        std::error_code error;
        for (fs::recursive_directory_iterator it(top, error), end; !error && it != end;
             it.increment(error)) {
            if (!it->is_regular_file(error)) continue;
            fs::path relative = it->path().lexically_relative(top);
            if (relative == "Language.json") continue;
            const std::string extension = relative.extension().string();
            const std::string path = relative.replace_extension().generic_string();
            for (const auto& [extensions, kind] : kinds)
                if (std::find(extensions.begin(), extensions.end(), extension) !=
                        extensions.end() &&
                    !store_.Resolve(path, extensions))
                    Problem(path + ": a " + std::string(kind) +
                            " with no English one of that path, so no screen asks for it");
        }
    }

    // The sounds the games load by name from their sound folder, when the
    // build holds a game.
    void CheckGameSounds() {
        if (std::none_of(kGameScenes.begin(), kGameScenes.end(),
                         [&](const char* scene) { return checkedLayouts_.count(scene); }))
            return;
        std::vector<std::string> clips = {"/GoodStep", "/FailStep", "/StartDragging", "/Looser",
                                          "/WinGame",  "/Winner1",  "/Winner2",       "/GameMatch"};
        clips.insert(clips.end(), GameFlow::kPraiseClips.begin(), GameFlow::kPraiseClips.end());
        clips.insert(clips.end(), ShadowMatchGame::kGirlPraiseClips.begin(),
                     ShadowMatchGame::kGirlPraiseClips.end());
        for (const std::string& clip : clips)
            if (!store_.LoadSound(kGameSounds + clip))
                Problem(kGameSounds + clip + ": game sound missing");
    }

    // Calls `visit` with each object of the layout at `path`, when the
    // build holds it.
    void ForEachObject(const std::string& path,
                       const std::function<void(const nlohmann::json&)>& visit) {
        if (!checkedLayouts_.count(path)) return;
        const rt::Asset<rt::Template> layout = store_.LoadTemplate(path);
        if (!layout) return;
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& object) {
            if (!object.is_object()) return;
            visit(object);
            for (const auto& child : object.value("children", nlohmann::json::array())) walk(child);
        };
        for (const auto& root : layout->document.value("objects", nlohmann::json::array()))
            walk(root);
    }
    // The same for each component of kind `type`, with its object's name.
    void ForEachComponent(
        const std::string& path, const std::string& type,
        const std::function<void(const nlohmann::json&, const std::string&)>& visit) {
        ForEachObject(path, [&](const nlohmann::json& object) {
            for (const auto& component : object.value("components", nlohmann::json::array()))
                if (component.is_object() && component.value("type", "") == type)
                    visit(component, object.value("name", ""));
        });
    }

    void NeedSound(const std::string& path, const std::string& why) {
        if (!store_.LoadSound(path)) Problem(path + ": " + why + " missing");
    }

    // The clips and pictures the feed, benefit and puzzle games find by the
    // names of what their layouts show.
    void CheckNamedByLayouts() {
        auto nameOf = [](const nlohmann::json& path) {
            const std::string text = path.is_string() ? path.get<std::string>() : "";
            return text.substr(text.rfind('/') + 1);
        };
        const Food food;
        const AnimalFeedGame feed;
        ForEachComponent(
            "Scenes/AnimalFeedGame", "AnimalFood",
            [&](const nlohmann::json& record, const std::string&) {
                for (const char* key : {"Food_1", "Food_2", "Food_3", "Food_4", "Food_5"})
                    if (record.contains(key))
                        NeedSound(food.SFXPathFoodNames + "/" + nameOf(record[key]),
                                  "spoken food name");
            });
        if (checkedLayouts_.count("Scenes/AnimalFeedGame")) {
            for (const char* clip : AnimalFeedGame::kHungryClips)
                NeedSound(feed.SFXPathHungry + clip, "feed game sound");
            for (const char* clip : AnimalFeedGame::kThanksClips)
                NeedSound(feed.SFXPathThanks + clip, "feed game sound");
        }
        const AnimalBenefitGame benefit;
        ForEachComponent("Scenes/AnimalBenefit", "AnimalBenefit",
                         [&](const nlohmann::json& stage, const std::string& object) {
                             NeedSound(benefit.benefitSoundsPath + "/" +
                                           nameOf(stage.value("Benefit", nlohmann::json())),
                                       "spoken product name");
                             if (!stage.value("AnimalResults", nlohmann::json::array()).empty())
                                 NeedSound(benefit.resultSoundsPath + "/" + FirstDigitRun(object),
                                           "spoken result");
                         });
        ForEachObject("Scenes/PuzzleGame", [&](const nlohmann::json& object) {
            const std::string name = object.value("name", "");
            const std::optional<int> stage = NumberIn(name);
            if (name.rfind("Stage_", 0) != 0 || !stage) return;
            const std::string thumb = ThumbHelper::ThumbPath(*stage);
            if (!store_.LoadPicture(thumb)) Problem(thumb + ": puzzle thumbnail missing");
        });
    }

    // The letters are found by position: the 26 clips, listed in name order,
    // must be A to Z, each named by its letter or by its number.
    void CheckLetters() {
        const auto sounds = store_.LoadAllSounds(kLetterSounds);
        if (sounds.size() != 26)
            Problem(kLetterSounds + ": " + std::to_string(sounds.size()) +
                    " letter sounds, 26 expected");
        const auto& letters = Utility::NumbersToLetters();
        for (std::size_t i = 0; i < std::min<std::size_t>(sounds.size(), 26); ++i) {
            const int place = int(i) + 1;
            const std::string& name = sounds[i]->name;
            if (name != letters.at(place) && NumberIn(name) != place) {
                // One clip out of place shifts all after it: the first one tells.
                Problem(kLetterSounds + "/" + name + ": listed in place " + std::to_string(place) +
                        ", where the letter " + letters.at(place) + " belongs");
                break;
            }
        }
    }

    // The numbers are found by position too: clip n must be named by n.
    void CheckNumbers() {
        const auto sounds = store_.LoadAllSounds(kNumberSounds);
        for (std::size_t i = 0; i < sounds.size(); ++i) {
            const int place = int(i) + 1;
            if (NumberIn(sounds[i]->name) != place) {
                Problem(kNumberSounds + "/" + sounds[i]->name + ": listed in place " +
                        std::to_string(place) + ", where the number " + std::to_string(place) +
                        " belongs");
                break;
            }
        }
        if (sounds.size() < std::max<std::size_t>(mostViews_, 1))
            Problem(kNumberSounds + ": " + std::to_string(sounds.size()) + " number sounds, but " +
                    (animalWithMostViews_.empty() ? std::string("at least 1 is needed")
                                                  : animalWithMostViews_ + " has " +
                                                        std::to_string(mostViews_) + " pictures"));
    }

    // Every scene of the build list, and every template they use, must have
    // the pictures, sounds and templates it names.
    void CheckLayouts() {
        rt::Asset<rt::Template> build = store_.LoadTemplate(kBuildList);
        if (!build) {
            Problem(kBuildList + ": the list of scenes is missing");
            return;
        }
        const auto scenes = build->document.find("scenes");
        if (scenes == build->document.end() || !scenes->is_array()) {
            Problem(kBuildList + ": no list of scenes (\"scenes\": [paths])");
            return;
        }
        for (const auto& scene : *scenes) {
            if (!scene.is_string()) {
                Problem(kBuildList + ": a scene path that is no text");
                continue;
            }
            std::string path = scene.get<std::string>();
            if (auto dot = path.rfind('.');
                dot != std::string::npos && path.find('/', dot) == std::string::npos)
                path.erase(dot);
            CheckLayout(path, kBuildList);
            BuildScene(path);
        }
    }

    // Builds the scene as a switch to it would, so that every error the
    // layout loader finds (a value of the wrong kind, an unknown component
    // or handler, a template inside itself) lands in the log.
    void BuildScene(const std::string& path) {
        if (rt::Asset<rt::Template> layout = store_.LoadTemplate(path)) {
            runtime_.loader().BuildScene(*layout);
            runtime_.tree().ClearScene();
        }
    }

    void CheckLayout(const std::string& path, const std::string& usedBy) {
        if (!checkedLayouts_.insert(path).second) return;
        rt::Asset<rt::Template> layout = store_.LoadTemplate(path);
        if (!layout) {
            Problem(usedBy + ": layout \"" + path + "\" missing");
            return;
        }
        CheckValue(layout->document, path, "");
    }

    void CheckValue(const nlohmann::json& value, const std::string& layout,
                    const std::string& key) {
        if (value.is_object()) {
            for (const auto& [childKey, child] : value.items()) CheckValue(child, layout, childKey);
        } else if (value.is_array()) {
            for (const auto& child : value) CheckValue(child, layout, key);
        } else if (value.is_string()) {
            const std::string text = value.get<std::string>();
            if (key == "template") {
                CheckLayout(text, layout);
            } else if (text.rfind("Images/", 0) == 0) {
                if (!store_.LoadPicture(text) && !IsFolder(text))
                    Problem(layout + ": picture \"" + text + "\" missing");
            } else if (text.rfind("Sounds/", 0) == 0) {
                if (!store_.LoadSound(text) && !IsFolder(text))
                    Problem(layout + ": sound \"" + text + "\" missing");
            }
        }
    }

    // The number of animals a recipe list names under `key`, none without
    // the list; each must have the sound or picture at `pathOf` it.
    std::optional<std::size_t> CountListed(
        const std::string& list, const char* key, bool sound,
        const std::function<std::string(const std::string&)>& pathOf) {
        rt::Asset<rt::Template> manifest = store_.LoadTemplate(list);
        if (!manifest) return std::nullopt;
        const auto animals = manifest->document.value(key, nlohmann::json::object());
        for (const auto& [animal, source] : animals.items()) {
            const std::string path = pathOf(animal);
            if (sound ? !store_.LoadSound(path) : !store_.LoadPicture(path))
                Problem(list + ": lists " + animal + ", but " + path + " is missing");
        }
        return animals.size();
    }

    // Content made without the lists (older packs, test fixtures) says nothing.
    void ReportRealContent() {
        const auto calls =
            CountListed(kRecordedCalls, "calls", true, [](const std::string& animal) {
                return kAnimalSounds + "/" + animal + "/Sound-" + animal;
            });
        const auto photographs =
            CountListed(kRealPhotographs, "photographs", false, [](const std::string& animal) {
                return "Images/Animals/Photograph/" + animal + "/" + animal;
            });
        if (calls || photographs)
            out_ << "content check: " << calls.value_or(0) << " recorded animal calls, "
                 << photographs.value_or(0) << " real photographs\n";
    }

    // Loads every picture and sound file of the root, so that a file that
    // cannot be decoded is reported even when nothing above asked for it.
    void DecodeEverything() {
        const fs::path& root = store_.root();
        std::error_code error;
        if (!fs::is_directory(root, error)) {
            Problem(root.string() + ": no content root here");
            return;
        }
        const std::set<std::string> pictures = {".png", ".jpg", ".jpeg"};
        const std::set<std::string> sounds = {".ogg", ".wav"};
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
             it.increment(error)) {
            if (!it->is_regular_file(error)) continue;
            const std::string extension = it->path().extension().string();
            fs::path relative = it->path().lexically_relative(root);
            const std::string path = relative.replace_extension().generic_string();
            if (pictures.count(extension))
                store_.LoadPicture(path);
            else if (sounds.count(extension))
                store_.LoadSound(path);
        }
    }

    std::ostream& out_;
    TemporaryFolder settings_;
    rt::ComponentRegistry registry_;
    // The scenes are built in a headless app, whose log collects their errors.
    rt::HeadlessHost host_;
    rt::Runtime& runtime_;
    rt::Log& log_;
    rt::ResourceStore& store_;
    std::size_t mostViews_ = 0;
    std::string animalWithMostViews_;
    std::set<std::string> checkedLayouts_;
    std::set<std::string> reported_;
    // The animals of the catalogue, and the language folder being checked.
    std::set<std::string> animals_;
    std::string where_;
};

}  // namespace

int CheckContent(const fs::path& root, std::ostream& out) {
    return Checker(root, out).Run();
}
