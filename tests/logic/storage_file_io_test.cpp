#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "storage/file_io.h"

namespace lattirune {
namespace {

namespace fs = std::filesystem;

// The injected write: passes through `allowance` bytes in total, at most
// `chunk` per call, then fails as `failure` says (0: the call returns 0).
struct WriteFault {
    long allowance = 0;
    long chunk = 1 << 20;
    int failure = ENOSPC;
    int interruptions = 0;  // EINTR answers before anything is written
};
WriteFault g_fault;

long faultyWrite(int fd, const void* data, std::size_t size) {
    if (g_fault.interruptions > 0) {
        --g_fault.interruptions;
        errno = EINTR;
        return -1;
    }
    if (g_fault.allowance <= 0) {
        if (g_fault.failure == 0) return 0;
        errno = g_fault.failure;
        return -1;
    }
    const long n = std::min<long>({long(size), g_fault.allowance, g_fault.chunk});
    g_fault.allowance -= n;
    return ::write(fd, data, std::size_t(n));
}

class FileIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lattirune-io-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        setWriteCallForTesting(nullptr);
        fs::remove_all(dir);
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    static void put(const std::string& name, const std::string& text) {
        std::ofstream(name, std::ios::binary) << text;
    }
    static std::string get(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST_F(FileIoTest, AFailedWriteLeavesTheOldFileByteForByteAndNoTrace) {
    const std::string fresh(100000, 'n');
    struct Row {
        const char* what;
        WriteFault fault;
        const char* reason;
    } rows[] = {
        {"full at once", {0, 1 << 20, ENOSPC, 0}, "No space left on device"},
        {"short writes, then full", {70000, 4096, ENOSPC, 0}, "No space left on device"},
        {"a write that takes nothing", {3000, 1000, 0, 0}, "No space left on device"},
        {"a device error", {50, 1 << 20, EIO, 0}, "Input/output error"},
        {"over quota", {99999, 1 << 20, EDQUOT, 0}, std::strerror(EDQUOT)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string target = path("data.cfg");
        put(target, "the old settings, 61 bytes long or so");
        g_fault = row.fault;
        setWriteCallForTesting(faultyWrite);
        std::string error;
        EXPECT_FALSE(writeFileAtomically(target, bytesOf(fresh), error));
        setWriteCallForTesting(nullptr);
        EXPECT_EQ(error, row.reason);
        EXPECT_EQ(get(target), "the old settings, 61 bytes long or so");
        EXPECT_EQ(entries(), std::vector<std::string>{"data.cfg"}) << "the temporary file is gone";
    }
}

TEST_F(FileIoTest, AFileWrittenInPiecesLandsWholeOrNotAtAll) {
    const std::string target = path("spacetime.csv");
    const std::vector<std::string> pieces = {std::string(3000, 'a'), std::string(3000, 'b'), "end\n"};
    int handed = 0;
    const auto produce = [&](const PieceWriter& write) {
        for (const std::string& piece : pieces) {
            ++handed;
            if (!write(bytesOf(piece))) return false;
        }
        return true;
    };
    std::string error;
    ASSERT_TRUE(writeFileAtomically(target, produce, error)) << error;
    EXPECT_EQ(get(target), pieces[0] + pieces[1] + pieces[2]);

    // The disk fills up during the second piece: the producer hears of it and
    // stops, and the file keeps what it held.
    handed = 0;
    g_fault = {4500, 1 << 20, ENOSPC, 0};
    setWriteCallForTesting(faultyWrite);
    EXPECT_FALSE(writeFileAtomically(target, produce, error));
    setWriteCallForTesting(nullptr);
    EXPECT_EQ(handed, 2);
    EXPECT_EQ(error, "No space left on device");
    EXPECT_EQ(get(target), pieces[0] + pieces[1] + pieces[2]);
    EXPECT_EQ(entries(), std::vector<std::string>{"spacetime.csv"}) << "the temporary file is gone";

    // A producer that gives up lands nothing either.
    EXPECT_FALSE(writeFileAtomically(
        target, [&](const PieceWriter& write) { return write(bytesOf("x")) && false; }, error));
    EXPECT_EQ(get(target), pieces[0] + pieces[1] + pieces[2]);
    EXPECT_EQ(entries(), std::vector<std::string>{"spacetime.csv"});
}

TEST_F(FileIoTest, ShortAndInterruptedWritesStillWriteEverything) {
    const std::string target = path("profile.csv");
    put(target, "old");
    std::string fresh;
    for (int i = 0; i < 20000; ++i) fresh += std::to_string(i) + ",";
    g_fault = {long(fresh.size()), 777, ENOSPC, 3};
    setWriteCallForTesting(faultyWrite);
    std::string error;
    EXPECT_TRUE(writeFileAtomically(target, bytesOf(fresh), error)) << error;
    setWriteCallForTesting(nullptr);
    EXPECT_EQ(get(target), fresh);
    EXPECT_EQ(entries(), std::vector<std::string>{"profile.csv"});
}

TEST_F(FileIoTest, AReplacedFileKeepsItsPermissionsAndALinkStaysALink) {
    const std::string target = path("sums.csv");
    put(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    fs::create_symlink("sums.csv", dir / "latest.csv");
    std::string error;
    ASSERT_TRUE(writeFileAtomically(path("latest.csv"), bytesOf("new"), error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "latest.csv"));
    EXPECT_EQ(get(target), "new");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    // Nothing can replace a folder, and nothing goes into a missing one.
    fs::create_directory(dir / "folder");
    EXPECT_FALSE(writeFileAtomically(path("folder"), bytesOf("x"), error));
    EXPECT_EQ(error, "Is a directory");
    EXPECT_FALSE(writeFileAtomically(path("missing/file.csv"), bytesOf("x"), error));
    EXPECT_EQ(error, "No such file or directory");
}

TEST_F(FileIoTest, OnlyRegularFilesAreReadAndNothingElseWaits) {
    put(path("data.cfg"), "0123456789");
    std::string error;
    const auto whole = readRegularFile(path("data.cfg"), 100, error);
    ASSERT_TRUE(whole.has_value()) << error;
    EXPECT_EQ(*whole, bytesOf("0123456789"));
    const auto head = readRegularFile(path("data.cfg"), 4, error);
    ASSERT_TRUE(head.has_value()) << error;
    EXPECT_EQ(*head, bytesOf("0123"));

    // A pipe without a writer would block an ordinary open for ever, a
    // device would hand out bytes for ever: each reads as no file at all,
    // in the words of a missing one.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink("/dev/zero", dir / "device");
    fs::create_symlink("pipe", dir / "link-to-pipe");
    put(path("plain"), "x");
    for (const char* name : {"missing", "pipe", "folder", "device", "link-to-pipe", "plain/below"}) {
        SCOPED_TRACE(name);
        error.clear();
        EXPECT_FALSE(readRegularFile(path(name), 100, error).has_value());
        EXPECT_EQ(error, "there is no file of that name");
    }
}

// What is at the path after a write: its kind, which must not change.
mode_t kindOf(const std::string& name) {
    struct stat info {};
    return ::lstat(name.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// Copies of /dev/null and /dev/full in the test's own folder: as root a
// rename in /dev would replace the machine's devices, which is the fault.
TEST_F(FileIoTest, ADeviceIsWrittenInPlaceAndNeverReplaced) {
    const struct Row {
        const char* name;
        unsigned minor;
        bool written;
        const char* error;
    } rows[] = {
        {"null", 3, true, ""},
        {"full", 7, false, "No space left on device"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (::mknod(path(row.name).c_str(), S_IFCHR | 0666, makedev(1, row.minor)) != 0)
            GTEST_SKIP() << "no device node can be made here: " << std::strerror(errno);
        if (const int fd = ::open(path(row.name).c_str(), O_WRONLY); fd < 0) {
            GTEST_SKIP() << "devices cannot be opened in " << dir << ": " << std::strerror(errno);
        } else {
            ::close(fd);
        }
        std::string error;
        EXPECT_EQ(writeFileAtomically(path(row.name), bytesOf("476 bytes of a sweep"), error), row.written);
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(kindOf(path(row.name)), mode_t(S_IFCHR)) << "the device was replaced";
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"full", "null"})) << "a temporary file was left";
}

// Standard output through a pipe, as a shell's "|" gives it: /dev/fd/N is a
// link to the pipe, which cannot be renamed over and must get the bytes.
TEST_F(FileIoTest, APipeGetsTheBytesWhetherNamedOrNot) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::string error;
    const std::string text = "value,steps,end\n195,4962,arrival\n";
    EXPECT_TRUE(writeFileAtomically("/dev/fd/" + std::to_string(ends[1]), bytesOf(text), error)) << error;
    ::close(ends[1]);
    std::string got;
    char buffer[256];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) got.append(buffer, std::size_t(n));
    ::close(ends[0]);
    EXPECT_EQ(got, text);

    // A named pipe with a reader gets every byte, in pieces too.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    std::string read;
    std::thread reader([&] {
        std::ifstream in(path("pipe"), std::ios::binary);
        read.assign(std::istreambuf_iterator<char>(in), {});
    });
    const std::string big(200000, 'y');  // more than a pipe holds at once
    bool ok = false;
    // The reader may not have opened its end yet: the writer does not wait
    // for one, so it tries until it is there.
    for (int attempt = 0; attempt < 1000 && !ok; ++attempt) {
        ok = writeFileAtomically(
            path("pipe"),
            [&](const PieceWriter& write) {
                return write({reinterpret_cast<const std::uint8_t*>(big.data()), 100000}) &&
                       write({reinterpret_cast<const std::uint8_t*>(big.data()) + 100000, 100000});
            },
            error);
        if (!ok) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    reader.join();
    EXPECT_TRUE(ok) << error;
    EXPECT_EQ(read, big);
    EXPECT_EQ(kindOf(path("pipe")), mode_t(S_IFIFO));

    // Without a reader it fails at once instead of waiting for ever, and
    // stays a pipe.
    error.clear();
    EXPECT_FALSE(writeFileAtomically(path("pipe"), bytesOf(text), error));
    EXPECT_EQ(error, "No such device or address");
    EXPECT_EQ(kindOf(path("pipe")), mode_t(S_IFIFO));
    EXPECT_EQ(entries(), (std::vector<std::string>{"pipe"}));
}

TEST_F(FileIoTest, APathIsKnownUnwritableBeforeAnythingIsComputed) {
    put(path("old.csv"), "x");
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    const struct Row {
        std::string path;
        std::optional<std::string> problem;
    } rows[] = {
        {path("new.csv"), std::nullopt},
        {path("old.csv"), std::nullopt},
        {path("pipe"), std::nullopt},  // a reader may come by the time it is written
        {path("folder"), "Is a directory"},
        {path("nowhere/x.csv"), "No such file or directory"},
        {path("old.csv/x.csv"), "Not a directory"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(whyNotWritable(row.path), row.problem);
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"folder", "old.csv", "pipe"}))
        << "the look wrote something";
}

}  // namespace
}  // namespace lattirune
