#pragma once
// A finger going round and round over the puzzle's grid of nine (its last
// stage), dragging a part over the others: it trades slots with each one it
// meets, and they slide into their new slots. Shared by the headless and
// the drawn benchmark of a puzzle frame.

#include <algorithm>
#include <cmath>

#include "games/Puzzle/PuzzlePart.h"
#include "games/StageCounter.h"
#include "platform/Host.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"

class PuzzleDrag {
  public:
    // Opens the stage on `host`, waits until its parts take drags and begins
    // the drag; false when there is no puzzle to drag.
    bool Start(rt::Host& host) {
        host_ = &host;
        rt::Runtime& runtime = host.runtime();
        StageCounter::StageIndex = 10;
        StageCounter::IsReplay = false;
        runtime.Boot("PuzzleGame");
        host.RunFor(4.1);
        rt::SceneObject* board = runtime.tree().Find("PuzzleGame");
        if (!board || !PuzzlePart::isDraggable) return false;
        const rt::Rect area = board->ScreenRect();
        centre_ = area.center();
        radius_ = std::min(area.width, area.height) * 0.35f;
        host.Press(At());
        host.RunFrames(1);
        Step();
        return Dragging();
    }
    // The finger a step further (once round in two seconds), and a frame.
    void Step() {
        ++step_;
        host_->MoveTo(At());
        host_->RunFrames(1);
    }
    bool Dragging() const {
        for (const PuzzlePart* part : host_->runtime().tree().FindObjectsOfType<PuzzlePart>())
            if (part->isDraggedNow) return true;
        return false;
    }
    void End() {
        host_->Release();
        host_->RunFrames(1);
        StageCounter::StageIndex = 1;
    }

  private:
    rt::Vector2 At() const {
        const float angle = float(step_) * 6.2831853f / 60;
        return centre_ + rt::Vector2{std::cos(angle), std::sin(angle)} * radius_;
    }

    rt::Host* host_ = nullptr;
    rt::Vector2 centre_;
    float radius_ = 0;
    int step_ = 0;
};
