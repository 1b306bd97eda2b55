/*
 * Runs the video screen's controls. Start looks up the scene's objects once and keeps them as
 * refs, and the handlers then switch those objects and the one player they share. PlayVideo passes
 * its path to a coroutine that loads, prepares and starts the clip, or ends in ShowFailure. Play,
 * Pause, the sound and screen-size handlers and the clip's end finish through
 * FadeMediaControlAnim, which reads the player's state to choose between controls that fade and
 * controls that stay. Refs are tested before use, so a missing object costs only its own part of
 * the screen.
 */
#include "media/VPlayerControl.h"

#include <cmath>

#include "media/AspectRatioKeeper.h"
#include "media/SliderNavigate.h"
#include "platform/Animation.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneTree.h"
#include "platform/Video.h"
#include "platform/ui/ControlGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

// A name that is not in the scene gives an empty ref without a log entry; later uses test the ref
// and do nothing.
rt::Ref<rt::SceneObject> Named(rt::Component& c, const char* name) {
    rt::SceneObject* o = c.runtime().tree().Find(name);
    return o ? o->ref() : rt::Ref<rt::SceneObject>();
}

// A missing object and an object without a T both end as the same empty ref.
template <class T>
rt::Ref<T> On(rt::Component& c, const char* name) {
    rt::SceneObject* o = c.runtime().tree().Find(name);
    T* t = o ? o->GetComponent<T>() : nullptr;
    return t ? t->template ref<T>() : rt::Ref<T>();
}

void Show(const rt::Ref<rt::SceneObject>& object, bool shown) {
    if (rt::SceneObject* o = object.get()) o->SetActive(shown);
}

// Two digits at least, as the clock shows them.
std::string TwoDigits(double value) {
    char text[32];
    // The format rounds to the nearest whole number, so callers floor first: 59.7 passed as it is
    // would print as 60.
    std::snprintf(text, sizeof text, "%02.0f", value);
    return text;
}

}  // namespace

// Runs before the handlers can work, since they reach the scene only through the refs filled here.
// soundButton and muteSound are not looked up; they come from the layout through Describe.
void VPlayerControl::Start() {
    playButton = Named(*this, "Play");
    pauseButton = Named(*this, "Pause");
    panelSpeedSlider = Named(*this, "PanelSpeedSlider");
    sliderSpeed = On<rt::Slider>(*this, "SliderSpeed");
    closeVideo = Named(*this, "CloseVideo");
    rawImageVideo = Named(*this, "Raw Image Video");
    panelFullScreen = Named(*this, "PanelActineOnFullScreen");
    fullscreenButton = Named(*this, "Fullscreen");
    minimizedButton = Named(*this, "Minimized");
    videoTime = On<rt::Text>(*this, "VideoTime");
    mediaControlsAnim = On<rt::AnimationController>(*this, "Canvas Group Media Control");
    rt::SceneTree& tree = runtime().tree();
    if (auto* p = tree.FindObjectOfType<rt::VideoPlayer>(true)) player = p->ref<rt::VideoPlayer>();
    if (auto* s = tree.FindObjectOfType<SliderNavigate>(true))
        sliderNavigation = s->ref<SliderNavigate>();
    if (auto* g = sceneObject().GetComponentInChildren<rt::ControlGroup>())
        controlsGroup = g->ref<rt::ControlGroup>();
    if (auto* k = sceneObject().GetComponent<AspectRatioKeeper>())
        aspectKeeper = k->ref<AspectRatioKeeper>();

    Show(panelFullScreen, false);
    if (rt::VideoPlayer* p = player.get()) {
        // The listener holds a ref and not `this`, so a clip that ends after this component is
        // gone finds an empty ref and does nothing.
        rt::Ref<VPlayerControl> self = ref<VPlayerControl>();
        p->loopPointReached.AddListener([self] {
            if (VPlayerControl* c = self.get()) c->OnClipEnded();
        });
    }
    Show(fullscreenButton, true);
    Show(minimizedButton, false);
    Show(rawImageVideo, false);
    // Taken before Fullscreen can change them, because MinimizeScreen restores exactly these two
    // values.
    savedRect = sceneObject().rect;
    savedPosition = sceneObject().localPosition;
}

// Without a clip the label keeps its last text.
void VPlayerControl::Update() {
    rt::VideoPlayer* p = player.get();
    rt::Text* label = videoTime.get();
    if (!p || !p->clip() || !label) return;
    label->SetText(TimeLabel(p->time(), p->length(), p->playbackSpeed()));
}

// Both times are divided by the speed, so the label counts real seconds. At speed 2, a time of 90
// and a length of 200 become 45 and 100, shown as "00:45 / 01:40". Minutes are not wrapped into
// hours: 3700 seconds at speed 1 read "61:40".
std::string VPlayerControl::TimeLabel(double time, double length, float speed) {
    // Written as a negation so that NaN is caught along with zero and negative speeds; each would
    // spoil the division below.
    if (!(speed > 0)) speed = 1;
    auto clock = [speed](double seconds) {
        const float t = float(seconds) / speed;
        return TwoDigits(std::floor(t / 60)) + ":" + TwoDigits(std::floor(std::fmod(t, 60.0f)));
    };
    return clock(time) + " / " + clock(length);
}

// Shows the video surface and puts away the paused-state controls before the load begins, then
// leaves the rest to the coroutine.
void VPlayerControl::PlayVideo(std::string url) {
    if (rt::SceneObject* surface = rawImageVideo.get(); surface && !surface->activeInHierarchy())
        surface->SetActive(true);
    Show(panelSpeedSlider, false);
    Show(closeVideo, false);
    StartRoutine(playVideo(std::move(url)));
}

// The path is taken by value so that the coroutine's own frame keeps it across the waits. The
// player may vanish during a wait, so its ref is tested again after each one.
rt::Routine VPlayerControl::playVideo(std::string url) {
    rt::Ref<rt::VideoPlayer> video = player;
    if (rt::VideoPlayer* p = video.get()) {
        p->SetFrame(0);
        p->Stop();
    }
    // The controls stay invisible until the child touches the video.
    SetControlsAlpha(0);
    SetAnimEnabled(false);
    rt::Asset<rt::VideoClip> clip = runtime().resources().LoadVideo(url);
    if (!clip) {
        runtime().log().Error("Video clip couldn't be load: " + url);
        ShowFailure();
        co_return;
    }
    if (!video) co_return;
    video->SetClip(clip);
    // Preparing goes on over several frames. The loop below ends when the clip is ready, has
    // failed or the player is gone, and the two tests after it sort out the last two cases.
    video->Prepare();
    while (video && !video->isPrepared() && !video->hasError()) co_await rt::NextFrame{};
    if (!video) co_return;
    if (video->hasError()) {
        ShowFailure();
        co_return;
    }
    // The frame count is known once the clip is open.
    if (SliderNavigate* seek = sliderNavigation.get())
        seek->SetMaxValueSlider(float(video->frameCount()));
    // Started last, once the seek bar has its range from the new clip's frame count.
    video->Play();
}

// Removing the clip makes HasClip false, so the Play button shown here only logs a message until
// another video is loaded. Full alpha is needed because playVideo made the controls invisible
// before loading.
void VPlayerControl::ShowFailure() {
    if (rt::VideoPlayer* p = player.get()) {
        p->SetClip(nullptr);
        p->ClearTexture(rt::Color::White());
    }
    Show(closeVideo, true);
    Show(playButton, true);
    Show(pauseButton, false);
    SetControlsAlpha(1);
}

// Brings the controls to full view, then matches them to the player: while it plays, the pause
// button shows and the fade starts; otherwise the play button shows and the fade is switched off,
// so the controls stay.
rt::Routine VPlayerControl::RefreshControls() {
    SetControlsAlpha(1);
    rt::VideoPlayer* p = player.get();
    if (p && p->isPlaying()) {
        Show(playButton, false);
        Show(pauseButton, true);
        SetAnimEnabled(true);
        if (rt::AnimationController* anim = mediaControlsAnim.get())
            anim->Play("FadeMediaControls", 0);
    } else {
        Show(playButton, true);
        Show(pauseButton, false);
        SetAnimEnabled(false);
    }
    // Nothing follows this wait; it is what makes the function a coroutine that StartRoutine can
    // take.
    co_await rt::NextFrame{};
}

void VPlayerControl::FadeMediaControlAnim() {
    StartRoutine(RefreshControls());
}

// True also means the player exists, which is why callers use `player->` straight after it. `tell`
// logs the missing clip for the handlers where a tap would otherwise seem ignored.
bool VPlayerControl::HasClip(bool tell) const {
    const rt::VideoPlayer* p = player.get();
    const bool has = p && p->clip();
    if (!has && tell) runtime().log().Info("There is no video clip to play");
    return has;
}

void VPlayerControl::Play() {
    if (!HasClip(true)) return;
    Show(pauseButton, true);
    Show(playButton, false);
    Show(panelSpeedSlider, false);
    Show(closeVideo, false);
    player->Play();
    // Comes after the player has been started, because the refresh picks the buttons and the fade
    // by isPlaying.
    FadeMediaControlAnim();
}

// The mirror of Play: the speed slider and the close button are offered only while the video
// rests.
void VPlayerControl::Pause() {
    if (!HasClip(true)) return;
    Show(playButton, true);
    Show(pauseButton, false);
    Show(panelSpeedSlider, true);
    Show(closeVideo, true);
    player->Pause();
    FadeMediaControlAnim();
}

void VPlayerControl::ValueChangeCheck() {
    rt::VideoPlayer* p = player.get();
    rt::Slider* speed = sliderSpeed.get();
    if (p && speed) p->SetPlaybackSpeed(speed->value());
    // Keeps the controls from fading under the finger while the speed is being chosen; lifting a
    // touch from the video or the next refresh sets the animation again.
    SetAnimEnabled(false);
}

// Mutes audio track 0 and swaps to the button that undoes it. The swap happens even without a
// clip; only the call to the player depends on one.
void VPlayerControl::Sound() {
    Show(soundButton, false);
    Show(muteSound, true);
    if (HasClip(false)) player->SetDirectAudioMute(0, true);
    FadeMediaControlAnim();
}

void VPlayerControl::Mute() {
    Show(soundButton, true);
    Show(muteSound, false);
    if (HasClip(false)) player->SetDirectAudioMute(0, false);
    FadeMediaControlAnim();
}

void VPlayerControl::Fullscreen() {
    Show(panelFullScreen, true);
    fullscreen = true;
    rt::SceneObject& own = sceneObject();
    // Anchors at the parent's opposite corners with no size difference stretch the rectangle over
    // the whole parent. Only x and y are centred; z keeps its depth.
    own.rect.anchorMin = {0, 0};
    own.rect.anchorMax = {1, 1};
    own.rect.sizeDelta = {0, 0};
    own.localPosition = {0, 0, own.localPosition.z};
    if (AspectRatioKeeper* keeper = aspectKeeper.get()) keeper->SetEnabled(true);
    Show(fullscreenButton, false);
    Show(minimizedButton, true);
    FadeMediaControlAnim();
}

void VPlayerControl::MinimizeScreen() {
    Show(panelFullScreen, false);
    fullscreen = false;
    Show(fullscreenButton, true);
    Show(minimizedButton, false);
    // Switched off before the saved rectangle returns, so the keeper is no longer at work on it.
    if (AspectRatioKeeper* keeper = aspectKeeper.get()) keeper->SetEnabled(false);
    sceneObject().rect = savedRect;
    sceneObject().localPosition = savedPosition;
    FadeMediaControlAnim();
}

// Stops and blanks the video but leaves its clip set. Full screen is left only if it was entered,
// since MinimizeScreen rewrites the rectangle.
void VPlayerControl::ButtonCloseVideo_Click() {
    if (rt::VideoPlayer* p = player.get()) {
        p->SetFrame(0);
        p->Stop();
        p->ClearTexture(rt::Color::White());
    }
    Show(playButton, true);
    Show(pauseButton, false);
    Show(rawImageVideo, false);
    if (fullscreen) MinimizeScreen();
}

// Called by the player's loopPointReached listener. Offers the same controls as a pause and
// rewinds to frame 0, so that Play begins from the start.
void VPlayerControl::OnClipEnded() {
    Show(playButton, true);
    Show(pauseButton, false);
    Show(panelSpeedSlider, true);
    Show(closeVideo, true);
    if (rt::VideoPlayer* p = player.get()) p->SetFrame(0);
    FadeMediaControlAnim();
}

void VPlayerControl::OnPointerDown(rt::PointerEventData&) {
    // The animation goes off first, so that it does not go on fading the alpha set next.
    SetAnimEnabled(false);
    SetControlsAlpha(1);
}

// The refresh has the last word: with the video at rest it switches the animation off again and
// the controls stay.
void VPlayerControl::OnPointerUp(rt::PointerEventData&) {
    SetAnimEnabled(true);
    FadeMediaControlAnim();
}

void VPlayerControl::SetControlsAlpha(float alpha) {
    if (rt::ControlGroup* group = controlsGroup.get()) group->alpha = alpha;
}

void VPlayerControl::SetAnimEnabled(bool on) {
    if (rt::AnimationController* anim = mediaControlsAnim.get()) anim->SetEnabled(on);
}

// The strings are the names by which the layout reaches these members, so renaming one here breaks
// its binding there.
void VPlayerControl::Describe(rt::TypeBuilder<VPlayerControl>& t) {
    t.Field("soundButton", &VPlayerControl::soundButton)
        .Field("muteSound", &VPlayerControl::muteSound)
        .Handler("PlayVideo", &VPlayerControl::PlayVideo)
        .Handler("Play", &VPlayerControl::Play)
        .Handler("Pause", &VPlayerControl::Pause)
        .Handler("Sound", &VPlayerControl::Sound)
        .Handler("Mute", &VPlayerControl::Mute)
        .Handler("Fullscreen", &VPlayerControl::Fullscreen)
        .Handler("MinimizeScreen", &VPlayerControl::MinimizeScreen)
        .Handler("ButtonCloseVideo_Click", &VPlayerControl::ButtonCloseVideo_Click)
        .Handler("ValueChangeCheck", &VPlayerControl::ValueChangeCheck)
        .Handler("FadeMediaControlAnim", &VPlayerControl::FadeMediaControlAnim);
}
