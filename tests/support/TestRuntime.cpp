/*
 * Owns a headless host together with the temporary directory its settings live in. Every change of
 * an option is stored in a member and then applied by Restart, which builds a new host from all of
 * them. References and pointers into the old runtime are dead after that.
 */
#include "support/TestRuntime.h"

#include <fstream>
#include <random>

#include "app/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneTree.h"

namespace {
std::filesystem::path MakeTempDir() {
    // The random name keeps tests that run at the same time out of each other's directories.
    std::random_device device;
    auto dir = std::filesystem::temp_directory_path() /
               ("animals-test-" + std::to_string(device()) + std::to_string(device()));
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

std::filesystem::path ProjectContent() {
    return ANIMALS_CONTENT;
}

TestRuntime::TestRuntime(std::filesystem::path content, std::uint32_t seed) : seed_(seed) {
    temp_ = MakeTempDir();
    content_ = content.empty() ? temp_ / "content" : content;
    settings_ = temp_ / "settings";
    std::filesystem::create_directories(content_);
    // Must come before Restart, which hands the registry to the host.
    RegisterComponents(registry_);
    Restart();
}

TestRuntime::~TestRuntime() {
    // The host goes before the directory it works in. Only `temp_` is removed, so a content root
    // given by the caller stays, and the error code keeps a failed removal from throwing out of
    // the destructor.
    host_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(temp_, ignored);
}

void TestRuntime::Restart() {
    // The old host is gone before a new one opens the same settings directory.
    host_.reset();
    rt::RuntimeOptions options;
    options.contentRoot = content_;
    options.settingsDirectory = settings_;
    options.seed = seed_;
    options.asyncLoadSeconds = asyncLoadSeconds_;
    options.asyncLoadByWork = asyncLoadByWork_;
    options.contentArrived = contentArrived_;
    options.echoLog = false;
    host_ = std::make_unique<rt::HeadlessHost>(options, registry_);
}

void TestRuntime::SetAsyncLoadSeconds(double seconds) {
    asyncLoadSeconds_ = seconds;
    Restart();
}

void TestRuntime::SetAsyncLoadByWork(bool byWork) {
    asyncLoadByWork_ = byWork;
    Restart();
}

// Writes into the caller's own directory if the constructor was given one. An existing file is
// replaced.
void TestRuntime::WriteContent(const std::string& relativePath, const std::string& text) {
    auto path = content_ / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void TestRuntime::BuildLayout(const std::string& jsonText, const std::string& file) {
    rt::Template layout;
    layout.path = file;
    // Malformed JSON throws here, before the tree is touched.
    layout.document = nlohmann::json::parse(jsonText);
    runtime().loader().BuildScene(layout);
}

rt::SceneObject* TestRuntime::Find(const std::string& path) {
    return runtime().tree().Find(path);
}

bool TestRuntime::LoggedError(const std::string& part) {
    for (const rt::LogLine& line : runtime().log().lines())
        if (line.level == rt::LogLevel::Error && line.text.find(part) != std::string::npos)
            return true;
    return false;
}

void TestRuntime::SetContentArrived(std::function<float()> arrived) {
    contentArrived_ = std::move(arrived);
    Restart();
}
