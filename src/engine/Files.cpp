/*
 * Opens, reads and replaces files through POSIX descriptors and reports failures as errno values.
 * Both file-opening functions build their flags in Flags and pass the result through Checked,
 * which accepts regular files only. ReplaceFile fills a temporary in the target's own folder and
 * renames it over the target, so whoever opens that name finds the old content or the new, not a
 * half-written mix. Work inside a folder goes through its open handle, so it stays in that folder
 * even if the path is renamed meanwhile.
 */
#include "engine/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>

namespace engine {

namespace {

int Flags(FileUse use, Links links) {
    // O_NONBLOCK: opening a FIFO would otherwise wait for its other end, deaf to signals.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    switch (use) {
        case FileUse::Read: flags |= O_RDONLY; break;
        case FileUse::Append: flags |= O_WRONLY | O_APPEND | O_CREAT; break;
        // O_EXCL fails with EEXIST when the name is taken, even by a link; ReplaceFile relies on
        // that to try another name.
        case FileUse::CreateNew: flags |= O_WRONLY | O_CREAT | O_EXCL; break;
    }
    // Covers only the last part of the path; links among the parent folders are still followed.
    if (links == Links::Refuse) flags |= O_NOFOLLOW;
    return flags;
}

// Keeps fd only when it is a regular file, then blocking as usual.
FileHandle Checked(int fd, int* error) {
    int err = 0;
    // Takes ownership before the checks, so a rejected descriptor is closed on return.
    FileHandle file(fd);
    // Asks the open descriptor rather than the path, so the file judged is the file that will be
    // used. A folder gives EISDIR, a FIFO or device EINVAL.
    struct stat st {};
    if (fd < 0)
        err = errno;
    else if (::fstat(fd, &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        err = EISDIR;
    else if (!S_ISREG(st.st_mode))
        err = EINVAL;
    else if (int fl = ::fcntl(fd, F_GETFL); fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0)
        err = errno;
    if (error) *error = err;
    if (err) return {};
    return file;
}

// Expects out to be empty. Reads until end of file instead of trusting st_size, which serves only
// for an early refusal and to reserve memory.
int ReadInto(int fd, std::string& out, std::size_t maxBytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    // A file of exactly maxBytes passes. With a limit of 100, a file of 90 bytes that grows by 15
    // during the read is refused in the loop, as 15 exceeds the 10 left.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return EFBIG;
    try {
        out.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[65536];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            if (n == 0) return 0;
            // A file may grow while it is read.
            if (static_cast<std::size_t>(n) > maxBytes - out.size()) return EFBIG;
            out.append(buffer, static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
}

// Takes the open error as well, so callers have one path for both failures; when it is set, the
// file is not touched. An empty file gives an empty string, and a read that fails midway gives
// nullopt, not the part read.
std::optional<std::string> ReadAllOf(const FileHandle& file, int openError, int* error,
                                     std::size_t maxBytes = SIZE_MAX) {
    int err = openError;
    std::string text;
    if (!err) err = ReadInto(file.get(), text, maxBytes);
    if (error) *error = err;
    if (err) return std::nullopt;
    return text;
}

int FsyncRetry(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

}  // namespace

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    // Without this test, a self-move would close the descriptor it is meant to keep.
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

int FileHandle::Close() {
    if (fd_ < 0) return 0;
    int rc = ::close(fd_);
    // Forgotten even when close fails, and not retried on EINTR: Linux has already freed the
    // number, and another thread may have been given it. A second Close does nothing and returns
    // 0.
    fd_ = -1;
    return rc == 0 ? 0 : errno;
}

FileHandle OpenFile(const std::filesystem::path& path, FileUse use, Links links, int* error) {
    return Checked(::open(path.c_str(), Flags(use, links), 0644), error);
}

FileHandle OpenFileIn(const FileHandle& folder, const std::string& name, FileUse use, int* error) {
    return Checked(::openat(folder.get(), name.c_str(), Flags(use, Links::Refuse), 0644), error);
}

FileHandle OpenOwnFolder(const std::filesystem::path& path, bool create, int* error) {
    if (create) {
        std::error_code ec;
        // The error code is left unread, since a missing parent makes the mkdir below fail with
        // its own reason.
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
        // EEXIST may also mean a file or a link of that name; the open below refuses both.
        if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
            if (error) *error = errno;
            return {};
        }
    }
    FileHandle folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (error) {
        *error = folder ? 0 : errno;
        struct stat st {};
        // Linux reports ENOTDIR for a link opened with these flags. The lstat turns that into
        // ELOOP, so OpenErrorText can name the link as the cause.
        if (*error == ENOTDIR && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) *error = ELOOP;
    }
    return folder;
}

std::string OpenErrorText(int error) {
    return error == ELOOP ? "it is a link, which is not followed" : std::strerror(error);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, int* error, Links links,
                                         std::size_t maxBytes) {
    // A local error, so an open failure is seen even when the caller passes null.
    int err = 0;
    FileHandle file = OpenFile(path, FileUse::Read, links, &err);
    return ReadAllOf(file, err, error, maxBytes);
}

std::optional<std::string> ReadWholeFileIn(const FileHandle& folder, const std::string& name, int* error) {
    int err = 0;
    FileHandle file = OpenFileIn(folder, name, FileUse::Read, &err);
    return ReadAllOf(file, err, error);
}

void FileWriter::Reserve(std::uint64_t size) {
    // Only a help: a file that cannot be sized is written as it is.
    if (!error_) (void)::ftruncate(fd_, static_cast<off_t>(size));
}

// A write may take only part: if 600 of 1000 bytes go through, the next round starts at byte 600
// with 400 left.
int WriteAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;  // nothing taken and no reason given: it would never end
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// A WriteFailure left at its default means success; otherwise it holds the failed step, the
// temporary's name and the errno. Until the rename succeeds, the file called name is untouched.
WriteFailure ReplaceFile(const FileHandle& folder, const std::string& name,
                         const std::function<std::string()>& temporary,
                         const std::function<void(FileWriter&)>& fill, Sync sync) {
    std::string temp;
    int err = 0;
    FileHandle out;
    for (int attempt = 0; attempt < 8 && !out; ++attempt) {
        temp = temporary();
        out = OpenFileIn(folder, temp, FileUse::CreateNew, &err);
        // Only a taken name is worth another try; an error such as a missing permission would come
        // back for each of the eight.
        if (!out && err != EEXIST) break;
    }
    if (!out) return {"create", temp, err};
    // Held while it is filled: a pruner of the folder tells a live writer's temporary from
    // one a dead writer left by whether it can take the lock.
    ::flock(out.get(), LOCK_EX | LOCK_NB);

    WriteFailure failure;
    FileWriter writer(out.get());
    // fill returns nothing, so its write errors are read from the writer afterwards.
    fill(writer);
    if ((err = writer.error()))
        failure = {"write", temp, err};
    else if (sync == Sync::Durable && (err = FsyncRetry(out.get())))
        failure = {"fsync", temp, err};
    // Closed before the rename because close can still report a failed write. An earlier failure
    // is kept, as it is nearer the cause.
    if (int closed = out.Close(); closed && !failure) failure = {"close", temp, closed};
    // Comes after the file's fsync, so with Sync::Durable the name does not move to data that a
    // crash could still lose.
    if (!failure && ::renameat(folder.get(), temp.c_str(), folder.get(), name.c_str()) != 0)
        failure = {"rename", temp, errno};
    if (failure) {
        ::unlinkat(folder.get(), temp.c_str(), 0);
        return failure;
    }
    if (sync == Sync::Durable) {
        // Makes the rename itself durable. Some file systems cannot sync a folder at all;
        // retrying would never help there.
        err = FsyncRetry(folder.get());
        // By now the new content is already in place under its name; this failure says only that
        // the rename may not survive a crash.
        if (err && err != EINVAL) return {"fsync folder", {}, err};
    }
    return {};
}

}  // namespace engine
