/*
 * Turns presses on the board's tools into changes of the panel animation, the pen and the canvas.
 * Start collects references to the scene's objects, and the handlers test them before use, so a
 * scene that lacks one loses only what depends on it. Colours, eraser and transparency go through
 * PenSettings, while undo and a new board look up the Drawable at each press. Two routines do the
 * delayed work: starting the background sound and closing the panel after a colour is picked.
 */
#include "drawing/DrawingBoard.h"

#include "drawing/Drawable.h"
#include "drawing/PenSettings.h"
#include "foundation/PlayerPrefsData.h"
#include "foundation/Utility.h"
#include "platform/Animation.h"
#include "platform/Colour.h"
#include "platform/EventSystem.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Sound.h"
#include "platform/ui/Image.h"

void DrawingBoard::Start() {
    rt::SceneTree& tree = runtime().tree();
    if (rt::SceneObject* board = tree.Find("ReadWriteEnabledImageToDrawOn"))
        drawBoard = board->ref();
    if (rt::SceneObject* tools = tree.Find("BoardTools"))
        if (auto* a = tools->GetComponent<rt::AnimationController>())
            anim = a->ref<rt::AnimationController>();
    if (auto* pen = tree.FindObjectOfType<PenSettings>(true)) drawSetting = pen->ref<PenSettings>();
    if (auto* source = sceneObject().GetComponent<rt::SoundSource>()) {
        boardSource = source->ref<rt::SoundSource>();
        Utility::SetupVolume(*source);
    }
    if (rt::SceneObject* colours = tree.Find("PanelColors"))
        if (auto* source = colours->GetComponent<rt::SoundSource>())
            colourSource = source->ref<rt::SoundSource>();
    // This must follow the lookups above: PrepareBoard and the black starting pen use the
    // references they fill, and would do nothing while those are null.
    PrepareBoard();
    if (PenSettings* pen = drawSetting.get()) pen->SetColour(rt::Color::Black());
    // Mute is read once, here; a later change of the setting neither starts nor stops the sound
    // through this class.
    if (!PlayerPrefsData::Of(*this).GetMusicMute()) StartRoutine(BGSoundPlay());
}

void DrawingBoard::Update() {
    // A press on the board where no interface control lies.
    const rt::Input& input = runtime().input();
    const rt::Rect board = sceneObject().ScreenRect();
    // Only the moment of pressing counts, so a drag that enters the board leaves the panel alone.
    // The raycast comes last and runs just for presses inside the board's rectangle.
    for (const rt::PointerAction& a : input.actions())
        if (a.kind == rt::PointerAction::Kind::Down && board.Contains(a.position) &&
            !runtime().events().Raycast(a.position)) {
            ClosePanel();
            return;
        }
}

void DrawingBoard::PrepareBoard() {
    if (rt::SceneObject* board = drawBoard.get(); board && !board->activeInHierarchy())
        board->SetActive(true);
}

void DrawingBoard::ClosePanel() {
    // Sets the flag instead of flipping it, so callers need not know whether the panel is open; a
    // closed panel stays closed.
    if (rt::AnimationController* a = anim.get()) a->SetBool("Move", true);
}

rt::Routine DrawingBoard::BGSoundPlay() {
    // Puts loading and playing off until the frame after Start.
    co_await rt::NextFrame{};
    rt::Asset<rt::SoundClip> clip = runtime().resources().LoadSound(pathSound + "/DrawBG");
    if (rt::SoundSource* source = boardSource.get()) {
        source->loop = true;
        source->PlayOneShot(clip);
    }
}

rt::Routine DrawingBoard::AutoClose() {
    co_await rt::WaitForSeconds{1};
    ClosePanel();
}

void DrawingBoard::ButtonDrawBrush_Clicked() {
    rt::AnimationController* a = anim.get();
    if (!a) return;
    // The first press starts the animation with "Move" false, which is open. Later presses flip
    // the flag, so the second one sets it to true and closes the panel.
    if (a->currentStateName(0) == "None") {
        // Opened for the first time.
        a->SetTrigger("Start");
        a->SetBool("Move", false);
    } else {
        a->SetBool("Move", !a->GetBool("Move"));
    }
}

void DrawingBoard::ButtonDrawOnBoard_Clicked() {
    if (rt::SceneObject* board = drawBoard.get()) board->SetActive(true);
    if (rt::SceneObject* button = runtime().tree().Find("ButtonDrawOnBoard"))
        button->SetActive(false);
}

void DrawingBoard::ButtonEraser_Clicked() {
    ClosePanel();
    // Replaces only the pen's colour; the transparency remembered in PenSettings is kept for the
    // next colour picked.
    if (PenSettings* pen = drawSetting.get()) pen->SelectEraser();
    IsEraserMode = true;
}

void DrawingBoard::ButtonNewBoard_Clicked() {
    IsEraserMode = false;
    ClosePanel();
    PrepareBoard();
    if (auto* canvas = runtime().tree().FindObjectOfType<Drawable>()) canvas->ResetCanvas();
    // Also replaces the eraser's white. The black gets the remembered transparency, not full
    // opacity.
    if (PenSettings* pen = drawSetting.get()) pen->SetColour(rt::Color::Black());
}

void DrawingBoard::ButtonUndo_Clicked() {
    if (auto* canvas = runtime().tree().FindObjectOfType<Drawable>()) canvas->UndoStroke();
}

void DrawingBoard::ButtonColorPen_clicked() {
    IsEraserMode = false;
    PrepareBoard();
    // One handler serves all the colour buttons, so the choice is read from the name of the object
    // pressed.
    rt::SceneObject* pressed = runtime().events().currentSelectedGameObject();
    if (!pressed) return;
    const std::string& name = pressed->name();
    const std::size_t cut = name.find('_');
    // A name without an underscore ends the press here, with no colour, no sound and no closing of
    // the panel.
    if (cut == std::string::npos) return;
    // For "red_#FF0000" the cut is at 3: the item is "red", the colour text is "#FF0000" and the
    // sound is "Red" in the pathSound folder.
    const std::string item = name.substr(0, cut);
    // Text that is no colour leaves the pen as it was, but the sound and the closing still follow.
    if (std::optional<rt::Color> colour = rt::ParseHtmlColor(name.substr(cut + 1)))
        if (PenSettings* pen = drawSetting.get()) pen->SetColour(*colour);
    // The colour says its name, unless it is saying it already.
    rt::Asset<rt::SoundClip> clip =
        runtime().resources().LoadSound(pathSound + "/" + Utility::CapitalizeFirstLetter(item));
    if (rt::SoundSource* source = colourSource.get();
        source && (!source->isPlaying() || source->clip() != clip))
        source->Play(clip);
    StartRoutine(AutoClose());
}

void DrawingBoard::SetTransparency(float amount) {
    // The slider runs opposite to the pen's alpha: an amount of 0.75 gives v = 0.25, a pen of
    // alpha 0.25 and dark grey images. The images' own alpha stays 1, so the buttons darken but do
    // not fade.
    const float v = 1 - amount;
    if (rt::SceneObject* colours = runtime().tree().Find("PanelColors"))
        for (const auto& child : colours->children())
            if (auto* image = child->GetComponent<rt::Image>()) image->SetColor({v, v, v, 1});
    if (PenSettings* pen = drawSetting.get()) pen->SetTransparency(v);
}

void DrawingBoard::Describe(rt::TypeBuilder<DrawingBoard>& t) {
    // The background sound, the colours' names and the share's sound.
    t.Prefetch([](const rt::json& fields, rt::AssetNeeds& needs) {
         // The folder is taken from the layout's fields, with the default of a fresh DrawingBoard
         // when "pathSound" is not given there.
         needs.Folder(rt::AssetKind::Sound,
                      rt::AssetNeeds::Text(fields, "pathSound", DrawingBoard{}.pathSound));
     })
        .Field("pathSound", &DrawingBoard::pathSound)
        .Handler("ButtonDrawBrush_Clicked", &DrawingBoard::ButtonDrawBrush_Clicked)
        .Handler("ButtonDrawOnBoard_Clicked", &DrawingBoard::ButtonDrawOnBoard_Clicked)
        .Handler("ButtonEraser_Clicked", &DrawingBoard::ButtonEraser_Clicked)
        .Handler("ButtonNewBoard_Clicked", &DrawingBoard::ButtonNewBoard_Clicked)
        .Handler("ButtonColorPen_clicked", &DrawingBoard::ButtonColorPen_clicked)
        .Handler("ButtonUndo_Clicked", &DrawingBoard::ButtonUndo_Clicked)
        .Handler("SetTransparency", &DrawingBoard::SetTransparency);
}
