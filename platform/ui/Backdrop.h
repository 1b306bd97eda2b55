#pragma once
// Marks a full-screen shade or overlay that catches taps around a dialog
// (often a button that closes it): it covers the controls below on purpose,
// so checks of a screen's controls (on screen, not overlapping) pass over
// it. It changes nothing else.

#include "platform/Component.h"

namespace rt {

class Backdrop : public Component {};

}  // namespace rt
