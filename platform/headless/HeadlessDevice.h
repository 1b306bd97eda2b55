#pragma once
// The device of a run without a screen: a screen size set by the driver or a
// test, and every request the app makes (vibrate, open an address, keep
// awake, quit) recorded to the trace when one is given, and nothing more.

#include "platform/RecordedDevice.h"

namespace rt {

class HeadlessDevice final : public RecordedDevice {};

}  // namespace rt
