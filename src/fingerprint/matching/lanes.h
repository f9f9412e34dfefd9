#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace gk::fingerprint {

// One number of each of several minutiae, for the loops that treat them alike. The compiler applies the operators
// lane by lane, so a kernel is written once and compiled for several processors: four lanes, which every processor
// holds in one register, and eight for AVX. Each lane sees the operations of one minutia in the order written, so its
// result is the same to the bit as that of plain numbers, whichever instructions compute it; no kernel may use fused
// multiplication and addition, which rounds once for two operations.
//
// Every function that takes or returns lanes is inlined into its kernel, so no call passes them, and the ABI of
// passing them, which differs with AVX, does not matter.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// The compilers take the size of a vector type only from a constant, not from a template's argument.
template <std::size_t kCount>
struct VectorTypes;

template <>
struct VectorTypes<4> {
    using Numbers = float __attribute__((vector_size(16)));
    using Integers = std::int32_t __attribute__((vector_size(16)));
};

template <>
struct VectorTypes<8> {
    using Numbers = float __attribute__((vector_size(32)));
    using Integers = std::int32_t __attribute__((vector_size(32)));
};

template <std::size_t kCount>
struct Lanes {
    static constexpr std::size_t kSize = kCount;

    using Numbers = typename VectorTypes<kCount>::Numbers;

    /// Also what a comparison gives: all ones in a lane where it holds, zeros where not.
    using Integers = typename VectorTypes<kCount>::Integers;

    [[gnu::always_inline]] static Numbers Same(float number) {
        Numbers numbers;
        for (std::size_t lane = 0; lane < kCount; ++lane) {
            numbers[lane] = number;
        }
        return numbers;
    }

    [[gnu::always_inline]] static Integers SameInteger(std::int32_t integer) {
        Integers integers;
        for (std::size_t lane = 0; lane < kCount; ++lane) {
            integers[lane] = integer;
        }
        return integers;
    }

    [[gnu::always_inline]] static Numbers Select(Integers where, Numbers then, Numbers otherwise) {
        return std::bit_cast<Numbers>((std::bit_cast<Integers>(then) & where) |
                                      (std::bit_cast<Integers>(otherwise) & ~where));
    }

    [[gnu::always_inline]] static Integers Select(Integers where, Integers then, Integers otherwise) {
        return (then & where) | (otherwise & ~where);
    }

    /// As `std::min`: the first unless the second is smaller.
    [[gnu::always_inline]] static Numbers Min(Numbers first, Numbers second) {
        return Select(second < first, second, first);
    }

    [[gnu::always_inline]] static Numbers Root(Numbers numbers) {
        for (std::size_t lane = 0; lane < kCount; ++lane) {
            numbers[lane] = __builtin_sqrtf(numbers[lane]);
        }
        return numbers;
    }
};

#pragma GCC diagnostic pop

using NarrowLanes = Lanes<4>;
using WideLanes = Lanes<8>;

}  // namespace gk::fingerprint
