// Fuzz target: the settings file, read by the store at its start; one value
// is then stored, which writes the whole store back.

#include "platform/Settings.h"

#include <fstream>

#include "FuzzSupport.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = FreshFolder("settings");
    std::ofstream(folder / "settings.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    rt::Log log;
    log.SetEcho(false);
    rt::SettingsStore store(folder, log);
    for (const char* key : {"MusicMute", "SayOnAnimalView", "SayRepeat", "VolumeControl", ""}) {
        store.GetString(key, "");
        store.GetFloat(key, 0.5f);
    }
    store.SetString("SayRepeat", "2");
    rt::SettingsStore reopened(folder, log);
    if (reopened.GetString("SayRepeat", "") != "2") __builtin_trap();
    return 0;
}
