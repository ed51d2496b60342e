#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace engine {

namespace {

int ReadInto(int fd, std::string& out) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    // A pipe or a device could block or never end.
    if (!S_ISREG(st.st_mode)) return EINVAL;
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
            out.append(buffer, static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, int* error) {
    int err = 0;
    std::string text;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        err = errno;
    } else {
        err = ReadInto(fd, text);
        ::close(fd);
    }
    if (error) *error = err;
    if (err) return std::nullopt;
    return text;
}

}  // namespace engine
