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

// A link is followed, so that the file it names gets the new bytes and the
// link stays a link.
std::filesystem::path linkTarget(const std::string& path) {
    std::error_code fsError;
    std::filesystem::path target(path);
    if (std::filesystem::is_symlink(target, fsError)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, fsError);
        if (!fsError) target = resolved;
    }
    return target;
}

}  // namespace

std::optional<std::string> whyNotWritable(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        if (S_ISDIR(info.st_mode)) return reason(EISDIR);
        if (::access(path.c_str(), W_OK) != 0) return reason(errno);
        return std::nullopt;
    }
    // A new file or a replaced one is made in the folder first.
    const std::filesystem::path target = linkTarget(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    if (::stat(folder.c_str(), &info) != 0) return reason(errno);
    if (!S_ISDIR(info.st_mode)) return reason(ENOTDIR);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return reason(errno);
    return std::nullopt;
}

bool isReadOnlyFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    if (::access(path.c_str(), W_OK) != 0) return true;
    // access() grants root everything; the bits still say what the owner
    // meant, and a file dialog would ask before replacing such a file.
    if (info.st_uid == ::geteuid()) return (info.st_mode & S_IWUSR) == 0;
    if (info.st_gid == ::getegid()) return (info.st_mode & S_IWGRP) == 0;
    return (info.st_mode & S_IWOTH) == 0;
}

bool writeAllBytes(int fd, std::span<const std::uint8_t> bytes, std::string& error) {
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

namespace {

// A device, a pipe or a socket already at the path: opened without waiting
// for a reader, so a pipe nobody reads fails ("No such device or address")
// instead of hanging, then switched back to blocking writes. -1 with
// errno when it cannot be opened; -2 when what the path names turned into a
// regular file or a folder between the look and the open.
int openInPlace(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return -2;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// Writing into what is there: all of it or an error, with nothing to roll
// back, since bytes that reached a pipe or a terminal cannot be taken back.
bool writeInPlace(int fd, const std::function<bool(const PieceWriter& write)>& produce, std::string& error) {
    bool written = true;
    const PieceWriter write = [&](std::span<const std::uint8_t> piece) {
        written = written && writeAllBytes(fd, piece, error);
        return written;
    };
    bool ok = produce(write) && written;
    if (::close(fd) != 0 && ok) {
        error = reason(errno);
        ok = false;
    }
    return ok;
}

}  // namespace

bool writeFileAtomically(const std::string& path,
                         const std::function<bool(const PieceWriter& write)>& produce, std::string& error) {
    // Only a regular file can be replaced by a rename. Anything else at the
    // path (/dev/stdout, /dev/null, a named pipe, a terminal) is the place
    // the user wants the bytes written to, and renaming a file over it would
    // destroy it, for root even in /dev.
    if (struct stat existing{};
        ::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode)) {
        const int fd = openInPlace(path);
        if (fd >= 0) return writeInPlace(fd, produce, error);
        if (fd == -1) {
            error = reason(errno);
            return false;
        }
    }
    std::error_code fsError;
    const std::filesystem::path target = linkTarget(path);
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
        written = written && writeAllBytes(fd, piece, error);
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
