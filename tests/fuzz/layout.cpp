// Fuzz target: a layout document, read as the store reads layout files and
// built into a tree with every component kind of the app, then destroyed.

#include "platform/Layout.h"

#include "FuzzSupport.h"
#include "app/ComponentRegistry.h"
#include "platform/Resources.h"
#include "platform/SceneTree.h"
#include "platform/headless/HeadlessHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string what;
    std::optional<nlohmann::json> document = rt::DecodeLayout(Bytes(data, size), what);
    if (!document) return 0;
    static rt::ComponentRegistry* registry = [] {
        auto* made = new rt::ComponentRegistry;
        RegisterComponents(*made);
        return made;
    }();
    static const std::filesystem::path settings = FreshFolder("layout-settings");
    rt::RuntimeOptions options;
    options.contentRoot = ANIMALS_FUZZ_CONTENT;  // templates, a picture and a sound to name
    options.settingsDirectory = settings;
    options.echoLog = false;
    rt::HeadlessHost host(options, *registry);
    const rt::Template layout{"Fuzz", "fuzz.json", std::move(*document)};
    if (layout.document.is_object() && layout.document.contains("objects"))
        host.runtime().loader().BuildScene(layout);
    else
        host.runtime().loader().Instantiate(layout, nullptr);
    host.runtime().tree().DestroyAll();
    return 0;
}
