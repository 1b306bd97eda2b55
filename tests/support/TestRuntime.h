#pragma once
// A headless app for tests: every component kind registered, a fresh
// settings directory and a content root of the test's choosing.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/Layout.h"
#include "platform/headless/HeadlessHost.h"

class TestRuntime {
  public:
    // `content`: the content root; empty gives an empty temporary one.
    explicit TestRuntime(std::filesystem::path content = {}, std::uint32_t seed = 1);
    ~TestRuntime();

    rt::Runtime& runtime() { return host_->runtime(); }
    // Every component kind layouts can name; a test may register its own.
    rt::ComponentRegistry& registry() { return registry_; }
    rt::HeadlessHost& host() { return *host_; }
    const std::filesystem::path& contentRoot() const { return content_; }
    const std::filesystem::path& settingsDir() const { return settings_; }

    void RunFrames(int frames) { host_->RunFrames(frames); }
    void RunFor(double seconds) { host_->RunFor(seconds); }

    // Writes a file into the content root (creating folders).
    void WriteContent(const std::string& relativePath, const std::string& text);
    // Builds a scene layout given as JSON text into the running tree.
    void BuildLayout(const std::string& jsonText, const std::string& file = "test.json");
    // An object of the tree by name or path.
    rt::SceneObject* Find(const std::string& path);
    // Whether an error line containing `part` was logged.
    bool LoggedError(const std::string& part);

    // The same app, restarted on the same settings and content.
    void Restart();
    // How long an asynchronous scene load takes; restarts the app with it.
    void SetAsyncLoadSeconds(double seconds);
    // Asynchronous loads as long as their work (the app in its window); restarts the app.
    void SetAsyncLoadByWork(bool byWork);
    // The share of the content that has arrived (as a browser's page
    // reports it); restarts the app.
    void SetContentArrived(std::function<float()> arrived);

  private:
    std::filesystem::path temp_, content_, settings_;
    std::uint32_t seed_;
    double asyncLoadSeconds_ = rt::RuntimeOptions{}.asyncLoadSeconds;
    bool asyncLoadByWork_ = false;
    std::function<float()> contentArrived_;
    rt::ComponentRegistry registry_;
    std::unique_ptr<rt::HeadlessHost> host_;
};

// The project's generated content (for tests of the real scenes).
std::filesystem::path ProjectContent();
