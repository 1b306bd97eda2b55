// Writing a kept file beside the frames: the last write wins, a flush waits
// for it (and makes it itself when no worker is free), failures are told.

#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

#include "platform/StoredFile.h"
#include "platform/Workers.h"

namespace fs = std::filesystem;

namespace {

class StoredFileWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's files.
        directory_ = fs::temp_directory_path() /
                     ("stored-writer-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Only removed, not created: the writer has to make the missing folder itself.
        fs::remove_all(directory_);
    }
    void TearDown() override { fs::remove_all(directory_); }
    std::string Read(const fs::path& file) {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path directory_;
};

// Holds a worker until Open is called.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    void Wait() {
        std::unique_lock lock(mutex);
        // The condition makes a wait return at once if Open came first, and go on waiting after a
        // false wake-up.
        opened.wait(lock, [this] { return open; });
    }
    void Open() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
};

TEST_F(StoredFileWriterTest, TheLastWriteWinsAndAFlushWaitsForIt) {
    // With two workers, writes could overlap or finish out of order.
    rt::Workers workers(2);
    const fs::path file = directory_ / "board";
    rt::StoredFileWriter writer(workers, file);
    // The text is made later, perhaps on another thread, so i is captured by value.
    for (int i = 0; i < 50; ++i) writer.Write([i] { return "drawing " + std::to_string(i); });
    writer.Flush();
    EXPECT_EQ(Read(file), "drawing 49");
    EXPECT_EQ(writer.TakeError(), "");
    for (const auto& entry : fs::directory_iterator(directory_))
        EXPECT_EQ(entry.path().filename(), "board");  // no temporary left
}

TEST_F(StoredFileWriterTest, AFlushWritesWhatNoWorkerHasBegun) {
    // The only worker is busy elsewhere: the flush makes the write itself.
    rt::Workers workers(1);
    Gate gate;
    // With the only worker held here, a flush that merely waited would never return.
    workers.Post([&gate] { gate.Wait(); });
    const fs::path file = directory_ / "board";
    rt::StoredFileWriter writer(workers, file);
    writer.Write([] { return std::string("first"); });
    writer.Write([] { return std::string("second"); });
    writer.Flush();
    EXPECT_EQ(Read(file), "second");
    gate.Open();
    // Lets the worker leave the gate and finish anything still queued, before the file is read
    // again and the gate is destroyed.
    workers.WaitIdle();
    EXPECT_EQ(Read(file), "second");
}

TEST_F(StoredFileWriterTest, AWriteThatFailsIsToldOnce) {
    rt::Workers workers(1);
    fs::create_directories(directory_);
    // A plain file in the folder's place makes creating the folder fail.
    std::ofstream(directory_ / "in-the-way") << "a file where a folder should be";
    rt::StoredFileWriter writer(workers, directory_ / "in-the-way" / "board");
    writer.Write([] { return std::string("drawing"); });
    writer.Flush();
    EXPECT_NE(writer.TakeError().find("cannot create"), std::string::npos);
    // Taking the error clears it.
    EXPECT_EQ(writer.TakeError(), "");
}

}  // namespace
