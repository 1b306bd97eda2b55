#pragma once
// The flow the five games share: what a game looks up when it starts, the
// feedback sounds, praise, the winner show, the step to the next stage,
// replay and the way back. Every game component derives from GameFlow; what
// sets one game apart is a row of GameRules, not code of its own.
//
// A game is a fixed number of stages, each played in a fresh load of the
// game's scene: StageCounter::StageIndex says which stage the scene builds.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Ref.h"

namespace rt {
class SceneObject;
class SoundSource;
struct Picture;
struct SoundClip;
}  // namespace rt
class StageCounter;

// The shared sounds a game loads from its SFXPath, besides "/WinGame",
// "/Winner1" and "/Winner2", which every game loads.
enum GameSound : unsigned {
    kGoodStep = 1u << 0,       // "/GoodStep": one correct step inside a stage
    kFailStep = 1u << 1,       // "/FailStep": an item dropped where it does not belong
    kStartDragging = 1u << 2,  // "/StartDragging"
    kLooser = 1u << 3,         // "/Looser": a wrong answer
};

// What one game does differently in the shared flow.
struct GameRules {
    const char* component;    // the component's kind, as the developer log names it
    const char* scene;        // loaded for the next stage; null: the active scene again
    int stageCount;           // the default StageCount
    unsigned sounds;          // GameSound bits
    bool sharedPraise;        // loads the 18 praise clips of kPraiseClips
    bool stageObjects;        // "Stage_" children switched by number; currentStage
    bool stageWonPanel;       // a panel with a continue button (NextStage) after a won stage
    bool offersReplay;        // the panel also replays the stage (ReplayGame)
    bool clearsReplayOnNext;  // NextStage clears IsReplay
    float stageWonWait;       // seconds from a won stage to its panel (or the reload)
    float winnerShowWait;     // seconds from the last stage's win to the winner show
    bool stopsMusicPlayer;    // the winner show also stops the background music player
    float delayVideoSeconds;  // from the winner show to the games menu
    const char* ownMusic;     // SFXPath suffix of the game's own music; null: none
    bool volumeFromSettings;  // the game's sound source takes the stored volume
};

// The five games, as in one table.
inline constexpr GameRules kAnimalFindRules{.component = "AnimalFindGame",
                                            .scene = "AnimalFindGame",
                                            .stageCount = 10,
                                            .sounds = kLooser,
                                            .sharedPraise = true,
                                            .stageObjects = false,
                                            .stageWonPanel = false,
                                            .offersReplay = false,
                                            .clearsReplayOnNext = false,
                                            .stageWonWait = 2,
                                            .winnerShowWait = 3,
                                            .stopsMusicPlayer = false,
                                            .delayVideoSeconds = 6,
                                            .ownMusic = nullptr,
                                            .volumeFromSettings = false};
inline constexpr GameRules kShadowMatchRules{.component = "ShadowMatchGame",
                                             .scene = "ShadowMatchGame",
                                             .stageCount = 8,
                                             .sounds = kGoodStep | kFailStep | kStartDragging,
                                             .sharedPraise = true,
                                             .stageObjects = true,
                                             .stageWonPanel = true,
                                             .offersReplay = true,
                                             .clearsReplayOnNext = true,
                                             .stageWonWait = 0,
                                             .winnerShowWait = 1,
                                             .stopsMusicPlayer = false,
                                             .delayVideoSeconds = 6,
                                             .ownMusic = "/GameMatch",
                                             .volumeFromSettings = true};
// The feed game's praise list is its own; its 0.5 s before the praise comes
// ahead of winnerShowWait.
inline constexpr GameRules kAnimalFeedRules{.component = "AnimalFeedGame",
                                            .scene = nullptr,
                                            .stageCount = 10,
                                            .sounds = kLooser,
                                            .sharedPraise = false,
                                            .stageObjects = false,
                                            .stageWonPanel = true,
                                            .offersReplay = false,
                                            .clearsReplayOnNext = false,
                                            .stageWonWait = 2,
                                            .winnerShowWait = 3,
                                            .stopsMusicPlayer = true,
                                            .delayVideoSeconds = 10,
                                            .ownMusic = nullptr,
                                            .volumeFromSettings = false};
inline constexpr GameRules kAnimalBenefitRules{.component = "AnimalBenefitGame",
                                               .scene = nullptr,
                                               .stageCount = 5,
                                               .sounds = kLooser,
                                               .sharedPraise = true,
                                               .stageObjects = false,
                                               .stageWonPanel = true,
                                               .offersReplay = false,
                                               .clearsReplayOnNext = false,
                                               .stageWonWait = 2,
                                               .winnerShowWait = 3,
                                               .stopsMusicPlayer = true,
                                               .delayVideoSeconds = 10,
                                               .ownMusic = nullptr,
                                               .volumeFromSettings = false};
inline constexpr GameRules kPuzzleRules{.component = "PuzzleGame",
                                        .scene = nullptr,
                                        .stageCount = 10,
                                        .sounds = kGoodStep,
                                        .sharedPraise = true,
                                        .stageObjects = true,
                                        .stageWonPanel = true,
                                        .offersReplay = true,
                                        .clearsReplayOnNext = true,
                                        .stageWonWait = 1,
                                        .winnerShowWait = 1,
                                        .stopsMusicPlayer = true,
                                        .delayVideoSeconds = 10,
                                        .ownMusic = nullptr,
                                        .volumeFromSettings = false};

// The first run of decimal digits in `name` ("Object12" gives "12"; "" when
// there is none).
std::string FirstDigitRun(std::string_view name);

class GameFlow : public rt::Component {
  public:
    explicit GameFlow(const GameRules& rules);

    // The spoken praise after a won stage, in the order a random index picks
    // from (suffixes of SFXPath).
    static const std::array<const char*, 18> kPraiseClips;

    // Layout fields.
    std::string SFXPath = "Sounds/Games";
    int StageCount;

    // Found when the game starts.
    rt::Ref<StageCounter> counter;
    rt::Ref<rt::SceneObject> winner;        // "Winner", hidden until the game is won
    rt::Ref<rt::SceneObject> currentStage;  // "Stage_" + StageIndex (games with stage objects)
    rt::Ref<rt::SoundSource> source;        // on the game's own object; every game sound plays here

    rt::Asset<rt::SoundClip> goodStepSound, failStepSound, startDraggingSound, looser, winGame;
    std::array<rt::Asset<rt::SoundClip>, 2> winnerSound;      // "/Winner1", "/Winner2"
    std::vector<rt::Asset<rt::SoundClip>> winnerTalkARSound;  // kPraiseClips (null: missing)
    rt::Asset<rt::SoundClip> BGMusic;                         // the game's own music

    const GameRules& rules() const { return rules_; }
    // Whether the stage being played is the game's last.
    bool IsLastStage() const;

    // Handlers bound in the layout.
    // Back to the games menu at once, from any state of the game.
    void BackButton_Clicked();
    // The continue button of a won stage's panel: the next stage.
    void NextStage();
    // The replay button of a won stage's panel: the same stage again.
    void ReplayGame();
    // A wrong answer: "/Looser" over whatever plays.
    void PlayLoserSound();

  protected:
    // The shared start of a game; the game calls it from its Start.
    void StartFlow();
    // Plays `clip` over whatever the source plays (nothing for a missing clip).
    void PlayOnce(const rt::Asset<rt::SoundClip>& clip);
    // Makes `clip` the source's clip and plays it, cutting off the one before.
    void SetAndPlay(const rt::Asset<rt::SoundClip>& clip);
    // Plays once a clip drawn at random from `clips` (a missing one is silent).
    void PlayRandomOnce(const std::vector<rt::Asset<rt::SoundClip>>& clips);
    // The last stage has been won: waits, then shows the winner and returns
    // to the games menu a while later.
    rt::Routine WinnerShow();
    // Loads the game's scene for the stage StageIndex names, at once.
    void LoadStageScene();
    // Hides what the game shows over a won stage; the winner show calls it.
    virtual void HideStagePanels() {}

    // The object at `path`; when the layout lacks it, a developer-log error.
    rt::SceneObject* Require(const std::string& path);
    // A game sound of SFXPath; a developer-log error when the content lacks it.
    rt::Asset<rt::SoundClip> LoadGameSound(const std::string& suffix);
    rt::Asset<rt::SoundClip> LoadSound(const std::string& path);
    // A developer-log error naming the game.
    void Error(const std::string& message);
    // Ends a game that cannot be played: the error, then the games menu.
    void Abandon(const std::string& message);
    // Passes over a stage that cannot be played: the error and the next
    // stage, or, on the last stage, the games menu.
    void PassOver(const std::string& message);

    // Registers the fields and handlers every game offers to its layout.
    template <class T>
    static void DescribeFlow(rt::TypeBuilder<T>& t, const GameRules& rules) {
        t.template Field<std::string>("SFXPath", &T::SFXPath)
            .template Field<int>("StageCount", &T::StageCount)
            .Handler("BackButton_Clicked", &T::BackButton_Clicked);
        if (rules.sounds & kLooser) t.Handler("PlayLoserSound", &GameFlow::PlayLoserSound);
        if (rules.stageWonPanel) t.Handler("NextStage", &GameFlow::NextStage);
        if (rules.offersReplay) t.Handler("ReplayGame", &GameFlow::ReplayGame);
    }

  private:
    // Shows the stage object of StageIndex and hides the others.
    void SwitchStages();
    rt::Routine BGSoundPlay();
    rt::Routine delayVideo();

    const GameRules& rules_;
};
