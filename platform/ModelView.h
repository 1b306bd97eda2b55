#pragma once
// A 3D model shown among the interface's pictures, lit by one light from the
// upper left, and its animations.
//
// Layout component (type "ModelView"):
//
//   "model": "Models/Cat",     a model of the store (.gltf or .glb)
//   "color": "#FFFFFF",        multiplies every part's base colour
//   "size": 400,               how tall the model stands at rest, in layout units
//   "animation": "Cat Idle",   played from the start
//   "loop": true,              an animation starts over at its end (else it holds there)
//   "speed": 1                 playback speed (0 pauses, below 0 plays backwards)
//
// The centre of the model's resting box sits at the object's position (the
// centre of its rectangle when it has one), scaled with the object. The
// object's rotation turns the model: y about the model's up axis (a positive
// angle turns its front, which faces the viewer at 0, to the screen's right),
// then x tips it towards the viewer, then z turns it in the screen's plane
// with the rest of the interface. Animations are looked up by name in the
// model; their time moves on in Update by the scaled frame time.

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Math.h"

namespace rt {

struct Model;
struct ModelAnimation;
struct NodePose;

class ModelView : public Component {
  public:
    std::shared_ptr<const Model> model;
    Color color = Color::White();
    float size = 300;
    bool loop = true;
    float speed = 1;

    // Plays the model's animation `animation` from its start; a name the model
    // lacks shows the model at rest, with a developer-log warning.
    void Play(const std::string& animation);
    // Back to the rest pose.
    void Stop();
    // The animation last asked for ("" when none).
    const std::string& currentAnimation() const { return current_; }
    // Whether the current animation exists and its time is moving.
    bool isPlaying() const;
    // Seconds into the current animation.
    float time() const { return time_; }
    // Every node's transform at this moment.
    std::vector<NodePose> CurrentPose() const;

    void Start() override;
    void Update() override;
    static void Describe(TypeBuilder<ModelView>& t);

  private:
    const ModelAnimation* animation() const;
    void WarnIfMissing();

    std::string current_;
    float time_ = 0;
    bool playing_ = false;
};

}  // namespace rt
