#pragma once
// Marks objects arranged while the layout is edited; it has no behaviour of its own.

#include "platform/Component.h"

class EditMode : public rt::Component {};
