// Counting operator new and delete, for RoomWatch.
#include "support/room_watch.hpp"

#include <cstdlib>
#include <new>

namespace {

bool counting = false;
// Which watch counts now; blocks of an earlier one are not taken off this one's count.
std::size_t watch = 0;
std::size_t held = 0;
std::size_t most = 0;

// Every block starts with a header: its size and the watch that counted it (0 for none). Its
// size keeps the block aligned as operator new must.
struct Header {
    std::size_t size;
    std::size_t watch;
};
constexpr std::size_t HEADER = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
static_assert(sizeof(Header) <= HEADER);

} // namespace

namespace {

// A block of `size` bytes behind its header; null when there is no memory.
void* allocate(std::size_t size) noexcept {
    char* block = static_cast<char*>(std::malloc(size + HEADER));
    if (block == nullptr) return nullptr;
    auto* header = reinterpret_cast<Header*>(block);
    *header = Header{size, counting ? watch : 0};
    if (counting) {
        held += size;
        if (held > most) most = held;
    }
    return block + HEADER;
}

} // namespace

// The plain and the nothrow forms, whose blocks the plain delete frees. The array and aligned
// forms are left as they are, each freed by its own delete.
void* operator new(std::size_t size) {
    void* block = allocate(size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }

void operator delete(void* pointer) noexcept {
    if (pointer == nullptr) return;
    char* block = static_cast<char*>(pointer) - HEADER;
    const Header* header = reinterpret_cast<const Header*>(block);
    if (header->watch != 0 && header->watch == watch) held -= header->size;
    std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { operator delete(pointer); }

RoomWatch::RoomWatch() {
    ++watch;
    held = 0;
    most = 0;
    counting = true;
}

RoomWatch::~RoomWatch() { counting = false; }

std::size_t RoomWatch::peak() const { return most; }
