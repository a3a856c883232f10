// How much memory a piece of the program sets aside: the most bytes it holds at once in blocks
// from operator new. The binary that links room_watch.cpp has its operator new and delete
// replaced by counting ones (over malloc and free) for that.
#pragma once

#include <cstddef>

// While one exists, blocks allocated with operator new are counted; `peak` is the most bytes
// held at once in them since it was made (blocks freed meanwhile included, blocks allocated
// before it not). One at a time.
class RoomWatch {
public:
    RoomWatch();
    ~RoomWatch();
    RoomWatch(const RoomWatch&) = delete;
    RoomWatch& operator=(const RoomWatch&) = delete;

    std::size_t peak() const;
};
