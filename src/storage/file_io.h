#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Reading and writing whole files so that nothing is lost and nothing hangs:
// a write lands completely or leaves the old file as it was, and a read
// touches regular files only, so a named pipe or a device cannot block it.
namespace lattirune {

// The file as the user would look for it: its absolute path.
std::string shownPath(const std::string& name);

// Up to maxBytes from the start of a regular file. Anything else gives no
// bytes and the reason in words: missing, a folder, a pipe or a device all
// read "there is no file of that name"; a pipe or a device is never read
// and never waited for.
std::optional<std::vector<std::uint8_t>> readRegularFile(const std::string& path, std::size_t maxBytes,
                                                         std::string& error);

// Writes bytes to path completely or not at all: into a new file beside it,
// every write and the flush to the disk checked, then renamed over path
// (over the file a link at path names). A replaced file keeps its permissions.
// On failure the temporary file is removed, path keeps what it held, and
// error says why ("No space left on device").
bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

// The same for a file made while it is written, a piece at a time, so that
// a large one is never whole in memory. produce hands each piece to write,
// which returns false once writing failed; produce then stops and returns
// false. The file lands only when produce returns true.
using PieceWriter = std::function<bool(std::span<const std::uint8_t> piece)>;
bool writeFileAtomically(const std::string& path,
                         const std::function<bool(const PieceWriter& write)>& produce, std::string& error);

// The fault-injection point of the write path, for tests: when set, each
// write(2) call is replaced by it (it returns what write would).
using WriteCall = long (*)(int fd, const void* data, std::size_t size);
void setWriteCallForTesting(WriteCall call);

}  // namespace lattirune
