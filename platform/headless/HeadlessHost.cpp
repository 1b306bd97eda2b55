/*
 * Hands the runtime's own trace to the device and share once the runtime, built over both, exists.
 */
#include "platform/headless/HeadlessHost.h"

namespace rt {

HeadlessHost::HeadlessHost(RuntimeOptions options, ComponentRegistry& registry)
    : runtime_(std::move(options), Backend{device_, share_}, registry) {
    device_.SetScreenSize(runtime_.options().screenSize);
    device_.SetTrace(&runtime_.trace());
    share_.SetTrace(&runtime_.trace());
}

}  // namespace rt
