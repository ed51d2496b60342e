#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A file descriptor, closed with its owner.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(FileHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { Close(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Closes now: 0, or the errno value of a close that failed (a write not stored).
    int Close();
    // Hands the descriptor over to the caller, who closes it.
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

enum class FileUse {
    Read,       // an existing file
    Append,     // written at its end, made when missing
    CreateNew,  // made now under a name that nothing holds yet
};

enum class Links {
    Refuse,  // a file of our own folders: whoever made a link there is not us
    Follow,  // content, whose links the resource lookup confines on its own
};

// Opens a regular file that anyone may have put something else in the place of. A FIFO or a
// device is refused without waiting for its other end (EINVAL; ENXIO for a FIFO to write
// with no reader), a folder too (EISDIR), and a link unless links are followed (ELOOP).
// An empty handle on failure, with the errno value in *error when one is given.
FileHandle OpenFile(const std::filesystem::path& path, FileUse use, Links links = Links::Refuse,
                    int* error = nullptr);
// The same for a name inside an open folder; links are refused.
FileHandle OpenFileIn(const FileHandle& folder, const std::string& name, FileUse use, int* error = nullptr);
// One of our own folders, made first when `create` (its parents too). Its parents may be
// links (the player's choice of where it lies), the folder itself may not (ELOOP).
FileHandle OpenOwnFolder(const std::filesystem::path& path, bool create, int* error = nullptr);

// The reason of a failed open in words: a link says it is one, not "too many levels".
std::string OpenErrorText(int error);

// The whole content of a regular file, byte for byte; nullopt when it cannot be read, with
// the reason as an errno value in *error when one is given (as OpenFile, ENOMEM when the
// text does not fit in memory, EFBIG when it holds more than maxBytes).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, int* error = nullptr,
                                         Links links = Links::Follow, std::size_t maxBytes = SIZE_MAX);
// The same for a name inside an open folder, never through a link.
std::optional<std::string> ReadWholeFileIn(const FileHandle& folder, const std::string& name, int* error = nullptr);

// Writes all of it, through interruptions and short writes: 0 or the errno value.
int WriteAll(int fd, const void* data, std::size_t size);

// Fills a file through WriteAll; after the first failure it writes nothing more.
class FileWriter {
public:
    explicit FileWriter(int fd) : fd_(fd) {}
    void Write(const void* data, std::size_t size) {
        if (!error_) error_ = WriteAll(fd_, data, size);
    }
    void Write(std::string_view text) { Write(text.data(), text.size()); }
    // Sizes a new file to what will be written, before writing it: a file held in memory (the
    // browser's) then never grows, and copies itself, piece by piece.
    void Reserve(std::uint64_t size);
    int error() const { return error_; }

private:
    int fd_;
    int error_ = 0;
};

enum class Sync {
    None,     // a cache: an entry a crash tears or loses is only made again
    Durable,  // the file and then its new name reach the disk before the write counts as done
};

// What stopped a replacement: the step ("create", "write", "fsync", "close", "rename",
// "fsync folder"), the temporary's name in the folder (empty for the folder's own step) and
// the errno value; error 0 when the file is in place.
struct WriteFailure {
    std::string step;
    std::string name;
    int error = 0;
    explicit operator bool() const { return error != 0; }
};

// Puts `name` in `folder` whole or not at all: a temporary made anew beside it (never an
// old file, never through a link), filled by `fill`, renamed over `name`. `temporary` names
// one attempt; a name already taken is followed by the next, eight attempts in all. The
// temporary is held locked (flock) while it is filled. On a failure the temporary is gone
// and whatever lay at `name` is untouched.
WriteFailure ReplaceFile(const FileHandle& folder, const std::string& name,
                         const std::function<std::string()>& temporary,
                         const std::function<void(FileWriter&)>& fill, Sync sync);

}  // namespace engine
