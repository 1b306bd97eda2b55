#pragma once
// The headless backend in one piece: recorded device and share services, a
// runtime over them and a fixed frame time. Tests and the script driver run
// the app through it; nothing is drawn and no sound reaches a device.

#include "platform/Host.h"
#include "platform/Runtime.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/headless/HeadlessShare.h"

namespace rt {

class HeadlessHost : public Host {
  public:
    HeadlessHost(RuntimeOptions options, ComponentRegistry& registry);

    Runtime& runtime() override { return runtime_; }
    HeadlessDevice& device() { return device_; }
    HeadlessShare& share() { return share_; }
    void Resize(Vector2 size) override { device_.SetScreenSize(size); }

  private:
    HeadlessDevice device_;
    HeadlessShare share_;
    Runtime runtime_;
};

}  // namespace rt
