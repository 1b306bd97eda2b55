#pragma once
// The eleven stored user settings, read from and written to the settings
// store on every call (nothing is cached). Booleans are stored as
// "True"/"False".

#include <string>

namespace rt {
class Component;
class SettingsStore;
}  // namespace rt

class PlayerPrefsData {
  public:
    explicit PlayerPrefsData(rt::SettingsStore& store) : store_(store) {}
    // The store of the runtime a component runs in.
    static PlayerPrefsData Of(const rt::Component& component);

    static inline const std::string _numericShown = "NumericShown";
    static inline const std::string _musicMute = "MusicMute";
    static inline const std::string _animalViewMode = "AnimalViewMode";
    static inline const std::string _animalViewModeButton = "AnimalViewModeButton";
    static inline const std::string _autoPlaySlideShow = "AutoPlaySlideShow";
    static inline const std::string _keepScreenOn = "KeepScreenOn";
    static inline const std::string _muteMusicAlways = "MuteMusicAlways";
    static inline const std::string _volumeControl = "VolumeControl";
    static inline const std::string _sayOnAnimalView = "SayOnAnimalView";
    static inline const std::string _sayRepeat = "SayRepeat";
    static inline const std::string _language = "Language";

    void SetNumericShown(bool isShown);
    bool GetNumericShown() const;
    void SetMusicMute(bool isMute);
    bool GetMusicMute() const;
    void SetAnimalViewMode(bool isCartoon);
    bool GetAnimalViewMode() const;
    void SetAnimalViewModeButton(bool isCartoon);
    bool GetAnimalViewModeButton() const;
    void SetAutoPlaySlideShow(bool isAutoPlay);
    bool GetAutoPlaySlideShow() const;
    void SetKeepScreenOn(bool isScreenOn);
    bool GetKeepScreenOn() const;
    void SetMuteMusicAlways(bool isMuteMusicAlways);
    bool GetMuteMusicAlways() const;
    void SetVolumeControl(float value);
    float GetVolumeControl() const;
    void SetSayOnAnimalView(const std::string& say);
    std::string GetSayOnAnimalView() const;
    void SetSayRepeat(const std::string& repeatNumber);
    int GetSayRepeat() const;
    // The code of the language the app speaks and writes ("en", "es", ...),
    // stored as it is; "en" when none is stored.
    void SetLanguage(const std::string& code);
    std::string GetLanguage() const;

  private:
    bool GetBool(const std::string& key, bool fallback) const;
    void SetBool(const std::string& key, bool value);
    rt::SettingsStore& store_;
};
