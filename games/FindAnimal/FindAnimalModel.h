#pragma once
// The decisions of the find-the-animal game, apart from any scene: which
// four animals a stage shows, which of them is asked, and what a tap on an
// answer means.

#include <functional>
#include <string>
#include <vector>

#include "platform/Asset.h"

namespace rt {
class Random;
struct Picture;
}  // namespace rt

// One answer button: the animal's position in the name table, its key and
// the picture it shows.
struct FindAnswer {
    int position = -1;
    std::string key;
    rt::Asset<rt::Picture> picture;
};

struct FindChoice {
    std::vector<FindAnswer> answers;  // in button order; fewer than asked for only when
                                      // fewer animals than that have pictures
    int asked = -1;                   // the answer to find; -1 when there are no answers
    // Too few animals not asked yet had pictures: answers asked before fill up.
    bool reusedAsked = false;
};

// The pictures of an animal by its key, in the asset store's order (empty
// when it has none).
using AnimalPictures = std::function<std::vector<rt::Asset<rt::Picture>>(const std::string& key)>;

// Chooses `count` different animals of `keys` (the name table's keys in its
// order) for one stage: animals not in `asked` first, each with a picture
// (the only one, or the first or second at random); when too few of those
// are left, animals asked before fill the remaining places, shuffled in. The
// asked answer is one not asked before while any is on screen. Every draw
// comes from `random`, so the same seed makes the same game; it always ends.
FindChoice ChooseFindAnswers(const std::vector<std::string>& keys,
                             const std::vector<std::string>& asked, const AnimalPictures& pictures,
                             rt::Random& random, int count = 4);

// One stage's answers: the first right tap wins it; taps after that change
// nothing.
class FindAnimalStage {
  public:
    enum class Tap { Ignored, Wrong, Right };

    explicit FindAnimalStage(std::string rightAnimalName = {})
        : rightAnimalName_(std::move(rightAnimalName)) {}

    // A tap on the button named `buttonName` (the animal key it shows).
    Tap Answer(const std::string& buttonName);
    // Whether the win earns spoken praise: no wrong tap came before it.
    bool EarnsPraise() const { return isCorrectAnswerIsClicked && !isAnyWrong; }
    const std::string& rightAnimalName() const { return rightAnimalName_; }

    bool isAnyWrong = false;
    bool isCorrectAnswerIsClicked = false;

  private:
    std::string rightAnimalName_;
};
