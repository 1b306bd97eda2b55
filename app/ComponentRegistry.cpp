/*
 * Binds the names that layouts write as a component's "type" to the C++ classes behind them, and
 * hooks the stored language in ahead of scene building. The registry arrives empty or part filled
 * from its owner, gets one entry per class here, and is then read by whatever builds scenes. The
 * content check fills its own registry through this same function before it starts its headless
 * host, then builds the scenes of the build list with it. A component that a layout names but that
 * has no entry here therefore turns up there as a logged error, and the check returns 1.
 */
#include "app/ComponentRegistry.h"

#include "drawing/Drawable.h"
#include "drawing/Drawing.h"
#include "drawing/DrawingBoard.h"
#include "drawing/PenSettings.h"
#include "foundation/AnimatorUtility.h"
#include "foundation/BGMusic.h"
#include "foundation/Language.h"
#include "foundation/SceneLoading.h"
#include "games/AnimalBenefit/AnimalBenefit.h"
#include "games/AnimalBenefit/AnimalBenefitGame.h"
#include "games/AnimalBenefit/BenefitOption.h"
#include "games/FeedAnimal/AnimalFeedGame.h"
#include "games/FeedAnimal/AnimalFood.h"
#include "games/FeedAnimal/Food.h"
#include "games/FindAnimal/AnimalFindGame.h"
#include "games/Puzzle/PuzzleGame.h"
#include "games/Puzzle/PuzzlePart.h"
#include "games/Puzzle/ThumbHelper.h"
#include "games/ShadowMatch/MoveObject.h"
#include "games/ShadowMatch/ShadowMatchGame.h"
#include "games/StageCounter.h"
#include "games/TapToLift.h"
#include "media/AspectRatioKeeper.h"
#include "media/SliderNavigate.h"
#include "media/ThreeD/AnimalIn3D.h"
#include "media/ThreeD/TurnButton.h"
#include "media/VPlayerControl.h"
#include "menus/CanvasController.h"
#include "menus/CloudAnim.h"
#include "menus/ConfirmDialog.h"
#include "menus/EditMode.h"
#include "menus/FunAnimate.h"
#include "menus/GamesMainMenu.h"
#include "menus/HoldButton.h"
#include "menus/InteractionMainMenu.h"
#include "menus/MainMenu.h"
#include "menus/PanelExitConfirmation.h"
#include "menus/Settings.h"
#include "menus/ToggleController.h"
#include "platform/Animation.h"
#include "platform/Layout.h"
#include "platform/ModelView.h"
#include "platform/OrientationLayout.h"
#include "platform/SnapScroller.h"
#include "platform/Sound.h"
#include "platform/Triggers.h"
#include "platform/Video.h"
#include "platform/ui/Arrangement.h"
#include "platform/ui/BackKey.h"
#include "platform/ui/Backdrop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "search/Search.h"
#include "search/SearchAnimalButton.h"
#include "viewer/AnimalSceneControls.h"
#include "viewer/AnimalSidebar.h"
#include "viewer/AnimalViewPhotograph.h"
#include "viewer/BackgroundManager.h"
#include "viewer/InfoAnimal.h"
#include "viewer/Letter.h"
#include "viewer/NumberIndicator.h"
#include "viewer/PageSwiper.h"
#include "viewer/Photograph.h"
#include "viewer/ScrollSnap.h"
#include "viewer/SwiperManager.h"
#include "viewer/UIControl.h"

// Call this before the host that builds scenes is made, as the content check does: it passes the
// registry through here while constructing its HeadlessHost. The registry is taken by reference
// and stays the caller's. Language::Apply is handed over as a function and not run here, so
// registering alone does not yet apply a language.
void RegisterComponents(rt::ComponentRegistry& registry) {
    // Every scene reads the assets of the stored language.
    registry.AddScenePreparation(&Language::Apply);
    // Runtime: sound.
    registry.Register<rt::SoundSource>("SoundSource");
    // Runtime: interface controls.
    registry.Register<rt::Image>("Image");
    // Runtime classes are entered without their rt:: prefix, so they share one set of names with
    // the app's own components. A new app component needs a name that no runtime entry already
    // uses.
    registry.Register<rt::RawImage>("RawImage");
    registry.Register<rt::Text>("Text");
    registry.Register<rt::Button>("Button");
    registry.Register<rt::ControlGroup>("ControlGroup");
    registry.Register<rt::Slider>("Slider");
    registry.Register<rt::Dropdown>("Dropdown");
    registry.Register<rt::Scrollbar>("Scrollbar");
    registry.Register<rt::ScrollView>("ScrollView");
    registry.Register<rt::SnapScroller>("SnapScroller");
    registry.Register<rt::BackKey>("BackKey");
    registry.Register<rt::Backdrop>("Backdrop");
    // Runtime: the screen's shapes (the loader adds OrientationLayout itself).
    registry.Register<rt::Arrangement>("Arrangement");
    registry.Register<rt::OrientationLayout>("OrientationLayout");
    // Runtime: animation and trigger areas.
    registry.Register<rt::AnimationController>("AnimationController");
    registry.Register<rt::TriggerArea>("TriggerArea");
    // Runtime: 3D models and video.
    registry.Register<rt::ModelView>("ModelView");
    registry.Register<rt::VideoPlayer>("VideoPlayer");
    // Foundation.
    registry.Register<SceneLoading>("SceneLoading");
    registry.Register<BGMusic>("BGMusic");
    registry.Register<AnimatorUtility>("AnimatorUtility");
    // Menus.
    registry.Register<MainMenu>("MainMenu");
    registry.Register<PanelExitConfirmation>("PanelExitConfirmation");
    registry.Register<InteractionMainMenu>("InteractionMainMenu");
    registry.Register<FunAnimate>("FunAnimate");
    registry.Register<CanvasController>("CanvasController");
    registry.Register<CloudAnim>("CloudAnim");
    registry.Register<EditMode>("EditMode");
    registry.Register<HoldButton>("HoldButton");
    registry.Register<GamesMainMenu>("GamesMainMenu");
    registry.Register<Settings>("Settings");
    registry.Register<ToggleController>("ToggleController");
    registry.Register<ConfirmDialog>("ConfirmDialog");
    // Games.
    registry.Register<StageCounter>("StageCounter");
    registry.Register<AnimalFindGame>("AnimalFindGame");
    // The content check reads kGirlPraiseClips from this class and wants those sounds as soon as
    // the build holds one of the five game scenes, even if that is not this game's scene.
    registry.Register<ShadowMatchGame>("ShadowMatchGame");
    registry.Register<MoveObject>("MoveObject");
    registry.Register<AnimalFeedGame>("AnimalFeedGame");
    // The content check compares a component's "type" with this same text. If it changes here and
    // in the layouts alone, the check matches nothing and skips the spoken food names without a
    // word. For each of Food_1 to Food_5 it keeps what follows the last slash, so a picture path
    // ending in "/Apple" asks for the sound "Apple".
    registry.Register<AnimalFood>("AnimalFood");
    // The content check also creates a Food outside a scene to read its default SFXPathFoodNames,
    // so the class must stay constructible with no arguments and no scene around it. The same
    // holds for AnimalFeedGame and AnimalBenefitGame.
    registry.Register<Food>("Food");
    registry.Register<AnimalBenefitGame>("AnimalBenefitGame");
    // This text too is repeated in the content check, which reads "Benefit" and "AnimalResults"
    // from such components. The scene path "Scenes/AnimalBenefit" ends in the same word but is a
    // separate key, so renaming one does not rename the other.
    registry.Register<AnimalBenefit>("AnimalBenefit");
    registry.Register<BenefitOption>("BenefitOption");
    registry.Register<PuzzleGame>("PuzzleGame");
    registry.Register<PuzzlePart>("PuzzlePart");
    // ThumbPath is called by the content check without an instance, with the number from a puzzle
    // object's name: "Stage_12" gives 12. A name with no digits, or with more than six in its
    // first run, is passed over.
    registry.Register<ThumbHelper>("ThumbHelper");
    registry.Register<TapToLift>("TapToLift");
    // Viewer.
    registry.Register<AnimalSidebar>("AnimalSidebar");
    registry.Register<BackgroundManager>("BackgroundManager");
    registry.Register<AnimalSceneControls>("AnimalSceneControls");
    registry.Register<ScrollSnap>("ScrollSnap");
    registry.Register<UIControl>("UIControl");
    registry.Register<NumberIndicator>("NumberIndicator");
    registry.Register<Letter>("Letter");
    registry.Register<InfoAnimal>("InfoAnimal");
    registry.Register<Photograph>("Photograph");
    registry.Register<AnimalViewPhotograph>("AnimalViewPhotograph");
    registry.Register<SwiperManager>("SwiperManager");
    registry.Register<PageSwiper>("PageSwiper");
    // Media.
    registry.Register<VPlayerControl>("VPlayerControl");
    registry.Register<SliderNavigate>("SliderNavigate");
    registry.Register<AspectRatioKeeper>("AspectRatioKeeper");
    // Drawing.
    registry.Register<Drawable>("Drawable");
    registry.Register<PenSettings>("PenSettings");
    registry.Register<DrawingBoard>("DrawingBoard");
    registry.Register<Drawing>("Drawing");
    // Search.
    registry.Register<Search>("Search");
    registry.Register<SearchAnimalButton>("SearchAnimalButton");
    // The 3D view.
    registry.Register<AnimalIn3D>("AnimalIn3D");
    // Nothing ties a string to its class beyond standing on the same line. Swapping the strings of
    // these two would still compile, and layouts naming one would get the other.
    registry.Register<RotateLeft>("RotateLeft");
    registry.Register<RotateRight>("RotateRight");
}
