#pragma once
// The colouring board and its tools: the sliding tools panel ("BoardTools":
// trigger "Start", boolean "Move" = closed, first state "None"), the
// colour buttons of "PanelColors" (named colour "_" HTML colour, such as
// red_#FF0000; each says its colour's name), the eraser, the transparency
// slider, a new board and taking back the last stroke. It applies the
// stored volume to its own sound source and plays the board's background
// sound unless music is muted.

#include <string>

#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace rt {
class AnimationController;
class SceneObject;
class SoundSource;
}  // namespace rt

class PenSettings;

class DrawingBoard : public rt::Component {
  public:
    // Folder of the board's sounds.
    std::string pathSound = "Sounds/Drawing";
    // Found when the screen starts.
    rt::Ref<rt::SceneObject> drawBoard;     // "ReadWriteEnabledImageToDrawOn"
    rt::Ref<rt::AnimationController> anim;  // on "BoardTools"
    rt::Ref<PenSettings> drawSetting;       // the first of the scene
    rt::Ref<rt::SoundSource> boardSource;   // on this object: the background sound
    rt::Ref<rt::SoundSource> colourSource;  // on "PanelColors": the colour names
    // After the eraser button, until a colour or a new board is chosen.
    bool IsEraserMode = false;

    void Start() override;
    // A press on the board itself (where no control is) closes the tools panel.
    void Update() override;

    // Handlers bound in the layout.
    void ButtonDrawBrush_Clicked();
    void ButtonDrawOnBoard_Clicked();
    void ButtonEraser_Clicked();
    void ButtonNewBoard_Clicked();
    void ButtonColorPen_clicked();
    void ButtonUndo_Clicked();
    void SetTransparency(float amount);

    rt::Routine BGSoundPlay();
    rt::Routine AutoClose();

    static void Describe(rt::TypeBuilder<DrawingBoard>& t);

  private:
    // Shows the board picture if it is hidden.
    void PrepareBoard();
    void ClosePanel();
};
