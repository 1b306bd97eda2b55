/*
 * Keeps an animation name, a clock and a playing flag, and looks the name up in the model at each
 * use, so no pointer into a replaced model is kept. Play and Stop set the three together, and
 * Update moves the clock. CurrentPose samples the model at that clock.
 */
#include "platform/ModelView.h"

#include <cmath>

#include "platform/Model.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"

namespace rt {

const ModelAnimation* ModelView::animation() const {
    return model && !current_.empty() ? model->FindAnimation(current_) : nullptr;
}

void ModelView::WarnIfMissing() {
    if (model && !current_.empty() && !animation())
        runtime().log().Warning("ModelView on \"" + sceneObject().path() + "\": the model \"" +
                                model->name + "\" has no animation \"" + current_ + "\"");
}

void ModelView::Play(const std::string& name) {
    current_ = name;
    time_ = 0;
    playing_ = true;
    // Before the start the model may not be set yet (a layout names the
    // animation before the model); Start checks then.
    if (started()) WarnIfMissing();
}

void ModelView::Stop() {
    current_.clear();
    time_ = 0;
    playing_ = false;
}

bool ModelView::isPlaying() const {
    return playing_ && animation();
}

std::vector<NodePose> ModelView::CurrentPose() const {
    return model ? model->Pose(animation(), time_) : std::vector<NodePose>{};
}

void ModelView::Start() {
    WarnIfMissing();
}

void ModelView::Update() {
    const ModelAnimation* playing = playing_ ? animation() : nullptr;
    if (!playing) return;
    const float length = playing->length;
    time_ += runtime().time().deltaTime() * speed;
    // An animation of length 0 has a single pose, and fmod by 0 would turn the clock into NaN.
    if (length <= 0) {
        time_ = 0;
    } else if (loop) {
        time_ = std::fmod(time_, length);
        // fmod keeps the sign: played backwards with length 2, a clock of -0.5 stays -0.5 and
        // becomes 1.5 here.
        if (time_ < 0) time_ += length;
    } else if ((speed > 0 && time_ >= length) || (speed < 0 && time_ <= 0)) {
        // Overshoot is cut to the end that was reached. The name stays set, so CurrentPose goes on
        // showing that end pose.
        time_ = speed > 0 ? length : 0;
        playing_ = false;
    }
}

void ModelView::Describe(TypeBuilder<ModelView>& t) {
    t.Field("model", &ModelView::model)
        .Field("color", &ModelView::color)
        .Field("size", &ModelView::size)
        .Field("loop", &ModelView::loop)
        .Field("speed", &ModelView::speed)
        .Property<const std::string&>("animation", &ModelView::Play)
        .Handler("Play", &ModelView::Play)
        .Handler("Stop", &ModelView::Stop);
}

}  // namespace rt
