#pragma once
// Files the app keeps between runs (the settings, a drawing). They are read
// only when they are regular files of a bounded size, so a link, a pipe
// (which would block for ever) or a device (/dev/zero, endless) planted at
// their name is refused without being read. They are replaced atomically
// and durably: the bytes go to a fresh temporary file beside the target,
// created exclusively (nothing planted at its name is written through), are
// forced to the disk and renamed over the old file, and the rename is made
// durable too. A file that cannot be used is moved aside, never deleted.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace rt {

class Workers;

// Reads the whole of `file` into `bytes`. Returns an empty text on success,
// else what is wrong ("is a link, not a file", "is larger than N bytes", ...).
// `missing` tells apart a file that is not there at all (nor the folder it
// would be in); the returned text then says so too.
std::string ReadStoredFile(const std::filesystem::path& file, std::uint64_t maxBytes,
                           std::string& bytes, bool& missing);

// Replaces `file` (creating its folder) with `bytes`. Returns an empty text
// on success, else what went wrong; the old file is then as it was and no
// temporary file is left behind.
std::string ReplaceStoredFile(const std::filesystem::path& file, const std::string& bytes);

// Moves `file` aside as FILE.broken-N, the first N whose name is free, so an
// earlier broken copy is never overwritten. The new name, or an empty path
// with `error` set when it could not be moved.
std::filesystem::path SetStoredFileAside(const std::filesystem::path& file, std::string& error);

// Keeps one stored file up to date from the frame loop without waiting for
// the disk. Write hands a way to make the file's new bytes to a worker,
// which makes them and replaces the file; writes run one at a time, and one
// asked for while another is under way replaces any still waiting, so the
// file always ends as the last Write said. Flush waits for all of it (when
// a screen or the app ends). In a build without threads the write happens
// at once, in Write.
class StoredFileWriter {
  public:
    StoredFileWriter(Workers& workers, std::filesystem::path file);
    ~StoredFileWriter();
    StoredFileWriter(const StoredFileWriter&) = delete;
    StoredFileWriter& operator=(const StoredFileWriter&) = delete;

    void Write(std::function<std::string()> makeBytes);
    // Waits until every write asked for so far is done.
    void Flush();
    // What went wrong in the writes done since the last call ("" when nothing).
    std::string TakeError();

  private:
    struct State {
        std::filesystem::path file;
        std::mutex mutex;
        std::condition_variable done;
        std::function<std::string()> waiting;  // the latest write not begun
        bool posted = false;                   // a worker task is on its way
        bool writing = false;                  // a thread is writing now
        std::string error;
    };
    // Makes the waiting writes on this thread, unless another is at it.
    static void WriteWaiting(State& state);

    Workers& workers_;
    // Shared with the worker, so a write under way outlives this object's owner.
    std::shared_ptr<State> state_;
};

}  // namespace rt
