#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace gk::fingerprint::lanes {

// One number of each of several minutiae, for the loops that treat them alike. The compiler applies the operators
// lane by lane with the widest instructions of the function that it compiles them in, so a kernel is written once and
// compiled for several processors. Each lane sees the operations of one minutia in the order written, so its result
// is the same to the bit as that of plain numbers, whichever instructions compute it; no kernel may use fused
// multiplication and addition, which rounds once for two operations.
//
// Every function that takes or returns lanes is inlined into its kernel, so no call passes them, and the ABI of
// passing them, which differs with AVX, does not matter.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

/// As many as one AVX register holds.
inline constexpr std::size_t kLanes = 8;

using Numbers = float __attribute__((vector_size(kLanes * sizeof(float))));

/// Also what a comparison gives: all ones in a lane where it holds, zeros where not.
using Integers = std::int32_t __attribute__((vector_size(kLanes * sizeof(std::int32_t))));

[[gnu::always_inline]] inline Numbers Same(float number) {
    Numbers numbers;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        numbers[lane] = number;
    }
    return numbers;
}

[[gnu::always_inline]] inline Integers SameInteger(std::int32_t integer) {
    Integers integers;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        integers[lane] = integer;
    }
    return integers;
}

[[gnu::always_inline]] inline Numbers Select(Integers where, Numbers then, Numbers otherwise) {
    return std::bit_cast<Numbers>((std::bit_cast<Integers>(then) & where) |
                                  (std::bit_cast<Integers>(otherwise) & ~where));
}

[[gnu::always_inline]] inline Integers Select(Integers where, Integers then, Integers otherwise) {
    return (then & where) | (otherwise & ~where);
}

/// As `std::min`: the first unless the second is smaller.
[[gnu::always_inline]] inline Numbers Min(Numbers first, Numbers second) {
    return Select(second < first, second, first);
}

[[gnu::always_inline]] inline Numbers Root(Numbers numbers) {
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        numbers[lane] = __builtin_sqrtf(numbers[lane]);
    }
    return numbers;
}

#pragma GCC diagnostic pop

}  // namespace gk::fingerprint::lanes
