#include "storage/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace lattirune {

namespace {

std::atomic<WriteCall> g_writeCall{nullptr};

long writeSome(int fd, const void* data, std::size_t size) {
    if (WriteCall call = g_writeCall.load()) return call(fd, data, size);
    return ::write(fd, data, size);
}

std::string reason(int error) { return std::strerror(error); }

bool writeAll(int fd, std::span<const std::uint8_t> bytes, std::string& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const long n = writeSome(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = reason(errno);
            return false;
        }
        // A write that takes nothing and names no error would loop forever;
        // a full disk is the usual reason.
        if (n == 0) {
            error = reason(ENOSPC);
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

}  // namespace

void setWriteCallForTesting(WriteCall call) { g_writeCall.store(call); }

std::string shownPath(const std::string& name) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(name, error);
    return error ? name : path.string();
}

std::optional<std::vector<std::uint8_t>> readRegularFile(const std::string& path, std::size_t maxBytes,
                                                         std::string& error) {
    // Non-blocking, so that opening a pipe with no writer returns at once;
    // the check after opening looks at the file actually opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = reason(errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int why = S_ISDIR(info.st_mode) ? EISDIR : ENOENT;
        ::close(fd);
        error = why == EISDIR ? reason(EISDIR) : "it is not a regular file";
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(std::min<std::size_t>(maxBytes, std::size_t(info.st_size)));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = reason(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;  // the file shrank while we read it
        done += std::size_t(n);
    }
    bytes.resize(done);
    ::close(fd);
    return bytes;
}

bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
    const std::filesystem::path target(path);
    std::error_code fsError;
    if (std::filesystem::is_directory(target, fsError)) {
        error = reason(EISDIR);
        return false;
    }
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    std::string temporary = (folder / hidden).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = reason(errno);
        return false;
    }
    // mkstemp makes the file private; a saved file gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);

    bool ok = writeAll(fd, bytes, error);
    if (ok && ::fsync(fd) != 0) {
        error = reason(errno);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = reason(errno);
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = reason(errno);
        ok = false;
    }
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

}  // namespace lattirune
