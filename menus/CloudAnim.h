#pragma once
// Marks a drifting cloud of the menu's background; it has no behaviour of its own.

#include "platform/Component.h"

class CloudAnim : public rt::Component {};
