#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/bytes.h"

namespace gk::crypto {

/// Overwrites memory with zeros in a way that the optimiser cannot drop.
void Wipe(void* memory, std::size_t size);

/// Fills the bytes from the system's secure random source. Throws `std::runtime_error` when it has none to give.
void FillRandom(MutableByteSpan bytes);

/// Wipes what it frees, so that key material does not linger on the heap, not even after a vector has grown.
template <class T>
struct WipingAllocator {
    using value_type = T;

    WipingAllocator() = default;
    template <class Other>
    WipingAllocator(const WipingAllocator<Other>&) {}

    T* allocate(std::size_t count) { return std::allocator<T>().allocate(count); }

    void deallocate(T* memory, std::size_t count) {
        Wipe(memory, count * sizeof(T));
        std::allocator<T>().deallocate(memory, count);
    }

    bool operator==(const WipingAllocator&) const = default;
};

template <class T>
using SecretVector = std::vector<T, WipingAllocator<T>>;
using SecretBytes = SecretVector<std::uint8_t>;

}  // namespace gk::crypto
