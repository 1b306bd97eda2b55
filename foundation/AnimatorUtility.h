#pragma once
// Lets an object's animations say whether they are running, so screens can
// ignore input meanwhile. The four operations are animation events.

#include "platform/Component.h"
#include "platform/Layout.h"

class AnimatorUtility : public rt::Component {
  public:
    bool IsPlayingAnim = false;
    bool IsPlayingLeaveAnim = false;

    void StartAnim() { IsPlayingAnim = true; }
    void StopAnim() { IsPlayingAnim = false; }
    void StartLeaveAnim() { IsPlayingLeaveAnim = true; }
    // Ends the leave animation and removes the object.
    void StopLeaveAnim();
    bool IsAnAnimState() const { return IsPlayingAnim || IsPlayingLeaveAnim; }

    static void Describe(rt::TypeBuilder<AnimatorUtility>& t);
};
