#pragma once
// The media controls around the video player: play and pause, the seek bar
// (SliderNavigate), the playback-speed slider, sound on and off, full
// screen and back, close, and the elapsed / total time. While the video
// plays the controls fade out by their authored animation
// ("FadeMediaControls" on "Canvas Group Media Control"); a touch on the
// video brings them back for as long as the finger stays down.
//
// Full screen makes the control's own rectangle fill the screen at the
// video's aspect (its AspectRatioKeeper) over "PanelActineOnFullScreen";
// back restores the rectangle it had when the screen started. A desktop
// window is not turned: full screen here is the video filling the screen.

#include <string>

#include "platform/Component.h"
#include "platform/EventSystem.h"
#include "platform/Layout.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace rt {
class AnimationController;
class ControlGroup;
class Slider;
class Text;
class VideoPlayer;
}  // namespace rt

class AspectRatioKeeper;
class SliderNavigate;

class VPlayerControl : public rt::Component,
                       public rt::PointerDownHandler,
                       public rt::PointerUpHandler {
  public:
    // Found by name when the screen starts.
    rt::Ref<rt::SceneObject> playButton;                 // "Play"
    rt::Ref<rt::SceneObject> pauseButton;                // "Pause"
    rt::Ref<rt::SceneObject> panelSpeedSlider;           // "PanelSpeedSlider"
    rt::Ref<rt::Slider> sliderSpeed;                     // "SliderSpeed"
    rt::Ref<rt::SceneObject> closeVideo;                 // "CloseVideo"
    rt::Ref<rt::SceneObject> rawImageVideo;              // "Raw Image Video", the video surface
    rt::Ref<rt::SceneObject> panelFullScreen;            // "PanelActineOnFullScreen"
    rt::Ref<rt::SceneObject> fullscreenButton;           // "Fullscreen"
    rt::Ref<rt::SceneObject> minimizedButton;            // "Minimized"
    rt::Ref<rt::Text> videoTime;                         // "VideoTime"
    rt::Ref<rt::AnimationController> mediaControlsAnim;  // on "Canvas Group Media Control"
    rt::Ref<rt::VideoPlayer> player;
    rt::Ref<SliderNavigate> sliderNavigation;
    rt::Ref<rt::ControlGroup> controlsGroup;
    rt::Ref<AspectRatioKeeper> aspectKeeper;
    // Set in the layout: shown while the sound is on (it mutes), and while it is off.
    rt::Ref<rt::SceneObject> soundButton;
    rt::Ref<rt::SceneObject> muteSound;

    // The own rectangle as it was when the screen started.
    rt::RectLayout savedRect;
    rt::Vector3 savedPosition;
    bool fullscreen = false;

    void Start() override;
    void Update() override;

    // Loads and plays the video at an asset path.
    void PlayVideo(std::string url);
    // Handlers bound in the layout.
    void Play();
    void Pause();
    void Sound();
    void Mute();
    void Fullscreen();
    void MinimizeScreen();
    void ButtonCloseVideo_Click();
    void ValueChangeCheck();
    void FadeMediaControlAnim();

    // A touch on the video shows the controls until it is lifted.
    void OnPointerDown(rt::PointerEventData& event) override;
    void OnPointerUp(rt::PointerEventData& event) override;

    // "mm:ss / mm:ss" of the clip time and length at `speed` (real playing time).
    static std::string TimeLabel(double time, double length, float speed);

    static void Describe(rt::TypeBuilder<VPlayerControl>& t);

  private:
    rt::Routine playVideo(std::string url);
    rt::Routine RefreshControls();
    void OnClipEnded();
    // A clip that cannot be played: nothing shown, and the way out visible.
    void ShowFailure();
    bool HasClip(bool tell) const;
    void SetControlsAlpha(float alpha);
    void SetAnimEnabled(bool on);
};
