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
// Only a regular file or a new name is written so. A device, a pipe or a
// socket at path (/dev/stdout, /dev/null, a named pipe) is never renamed
// over: the bytes are written into it in place, a write error such as
// /dev/full's "No space left on device" is reported, and a named pipe
// without a reader fails at once rather than waiting for one.
bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

// The same for a file made while it is written, a piece at a time, so that
// a large one is never whole in memory. produce hands each piece to write,
// which returns false once writing failed; produce then stops and returns
// false. The file lands only when produce returns true.
using PieceWriter = std::function<bool(std::span<const std::uint8_t> piece)>;
bool writeFileAtomically(const std::string& path,
                         const std::function<bool(const PieceWriter& write)>& produce, std::string& error);

// Why writeFileAtomically(path, ...) could not even start, if it could not:
// a folder at path, a folder that is missing or not writable, a device
// that cannot be opened for writing. Cheap enough to ask before a long
// computation whose result goes there; a full disk still shows only when
// writing.
std::optional<std::string> whyNotWritable(const std::string& path);

// Whether path is a regular file its permissions keep the caller from
// writing, by the bits even where root's access would be granted. The
// atomic writer replaces such a file if its folder allows it; a user saving
// by hand is told instead.
bool isReadOnlyFile(const std::string& path);

// Every byte to the open file fd, through the write path that tests can
// replace (see setWriteCallForTesting); false with the reason in error
// (a write that takes nothing counts as a full disk).
bool writeAllBytes(int fd, std::span<const std::uint8_t> bytes, std::string& error);

// The fault-injection point of the write path, for tests: when set, each
// write(2) call is replaced by it (it returns what write would).
using WriteCall = long (*)(int fd, const void* data, std::size_t size);
void setWriteCallForTesting(WriteCall call);

}  // namespace lattirune
