#pragma once
// Raw input of one frame: pointers (touches and the mouse) and keys. A
// backend queues what happened; the frame loop applies the queue at the
// start of the frame, so every component sees the same state all frame.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Math.h"

namespace rt {

enum class Key { Back };

// The mouse is pointer -1; touches are 0, 1, ...
inline constexpr int kMousePointer = -1;

struct PointerAction {
    enum class Kind { Down, Move, Up };
    Kind kind;
    int pointerId;
    Vector2 position;
};

// Pointer ids for a backend's fingers: a finger that goes down takes the
// lowest free id, so the first finger down is pointer 0, the primary one.
class TouchIds {
  public:
    // The id of `finger`: a new one when `allocate`, else -1 when it is not down.
    int Of(std::int64_t finger, bool allocate);
    // The finger with `id` went up; its id is free again.
    void Release(int id);

  private:
    std::vector<std::optional<std::int64_t>> fingers_;
};

class Input {
  public:
    // Backends.
    void Queue(PointerAction action) { queued_.push_back(action); }
    void QueueKey(Key key) { queuedKeys_.push_back(key); }
    // Frame loop: makes the queued input this frame's input.
    void BeginFrame();

    // This frame's pointer actions, in order.
    const std::vector<PointerAction>& actions() const { return actions_; }
    bool GetKeyDown(Key key) const;

    // The primary pointer: the first touch, else the mouse.
    bool primaryHeld() const;
    Vector2 primaryPosition() const;
    // The last position any pointer touched (for popovers).
    Vector2 lastPosition() const { return last_; }
    int touchCount() const;
    bool IsHeld(int pointerId) const;
    Vector2 PositionOf(int pointerId) const;

  private:
    struct Pointer {
        int id;
        Vector2 position;
        bool held;
    };
    Pointer* Get(int pointerId);
    const Pointer* Get(int pointerId) const;

    std::vector<PointerAction> queued_, actions_;
    std::vector<Key> queuedKeys_, keys_;
    std::vector<Pointer> pointers_;
    Vector2 last_;
};

}  // namespace rt
