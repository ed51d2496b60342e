#pragma once
#include <filesystem>
#include <optional>
#include <string>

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
// the reason as an errno value in *error when one is given (as OpenFile, and ENOMEM when
// the text does not fit in memory).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, int* error = nullptr,
                                         Links links = Links::Follow);
// The same for a name inside an open folder, never through a link.
std::optional<std::string> ReadWholeFileIn(const FileHandle& folder, const std::string& name, int* error = nullptr);

// Writes all of it, through interruptions and short writes: 0 or the errno value.
int WriteAll(int fd, const void* data, std::size_t size);

}  // namespace engine
