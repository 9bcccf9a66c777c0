#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "storage/file_io.h"

namespace lattirune::testing {

// A disk with room for a given number of bytes more, put in place of
// write(2) for one test: writes past the room fail with ENOSPC, and the
// write that reaches it is cut short, as on a disk that fills up.
class DiskWithRoom {
public:
    explicit DiskWithRoom(long room) {
        s_room = room;
        setWriteCallForTesting(write);
    }
    ~DiskWithRoom() { setWriteCallForTesting(nullptr); }
    DiskWithRoom(const DiskWithRoom&) = delete;
    DiskWithRoom& operator=(const DiskWithRoom&) = delete;

private:
    static long write(int fd, const void* data, std::size_t size) {
        if (s_room <= 0) {
            errno = ENOSPC;
            return -1;
        }
        const long n = std::min<long>(long(size), s_room);
        s_room -= n;
        return ::write(fd, data, std::size_t(n));
    }
    static inline long s_room = 0;
};

}  // namespace lattirune::testing
