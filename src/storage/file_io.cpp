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

// Missing, or something that is not a file at all (a folder, a pipe, a
// device): to the user both mean the file is not there.
constexpr const char* kNoFile = "there is no file of that name";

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
    // Looked at before opening, so that a device is never opened at all;
    // opened without blocking, so that a pipe put in the file's place
    // between the look and the open cannot hang the read either; and looked
    // at again through the descriptor, which is the file actually read.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = errno == ENOENT || errno == ENOTDIR ? kNoFile : reason(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = kNoFile;
        return std::nullopt;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = errno == ENOENT || errno == ENOTDIR ? kNoFile : reason(errno);
        return std::nullopt;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = kNoFile;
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
    return writeFileAtomically(
        path, [bytes](const PieceWriter& write) { return write(bytes); }, error);
}

bool writeFileAtomically(const std::string& path,
                         const std::function<bool(const PieceWriter& write)>& produce, std::string& error) {
    std::error_code fsError;
    // A link is followed, so that the file it names gets the new bytes and
    // the link stays a link.
    std::filesystem::path target(path);
    if (std::filesystem::is_symlink(target, fsError)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, fsError);
        if (!fsError) target = resolved;
    }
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
    // mkstemp makes the file private; a replaced file keeps its permissions,
    // a new one gets the usual ones.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }

    bool written = true;  // until a piece fails, when produce may not have said so
    const PieceWriter write = [&](std::span<const std::uint8_t> piece) {
        written = written && writeAll(fd, piece, error);
        return written;
    };
    bool ok = produce(write) && written;
    if (ok && ::fsync(fd) != 0) {
        error = reason(errno);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = reason(errno);
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = reason(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder's entry.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace lattirune
