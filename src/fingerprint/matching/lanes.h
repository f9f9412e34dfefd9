#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>

namespace gk::fingerprint {

// One number of each of several minutiae, for the loops that treat them alike. The compiler applies the operators
// lane by lane, so a kernel is written once and compiled for several processors: four lanes, which every processor
// holds in one register, and eight for AVX. Each lane sees the operations of one minutia in the order written, so its
// result is the same to the bit as that of plain numbers, whichever instructions compute it; no kernel may use fused
// multiplication and addition, which rounds once for two operations, and the engine is built so that the compiler
// fuses none.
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

/// The instructions that a kernel can be compiled for: those that every processor has, and more.
enum class Instructions { Portable, Popcount, Avx2 };

/// The lanes that a kernel compiled for the instructions holds in one register.
template <Instructions kInstructions>
using LanesFor = std::conditional_t<kInstructions == Instructions::Avx2, WideLanes, NarrowLanes>;

/// A kernel in one form for each of the instructions that it is compiled for, run in the best form that the processor
/// can run. `Kernel` is a plain record of
///
///     using Arguments = ...;
///     using Result = ...;
///     static constexpr Instructions kCompiledFor[] = {...};  // the forms besides the portable one
///     template <Instructions> static Result Run(const Arguments&);
///
/// where `Run`, and all that it calls, is always inlined. Each form is one function into which the kernel is
/// flattened and so compiled for its instructions; not every processor has them, so nothing else uses them.
template <class Kernel>
class CKernel {
public:
    using Arguments = typename Kernel::Arguments;
    using Result = typename Kernel::Result;

    static Result Run(const Arguments& arguments) {
        // Chosen on the first run, so that no kernel runs before the choice, even from another file's initialiser.
        static const Form chosen = Choose();
        return chosen(arguments);
    }

    /// With only the instructions that every processor has, which `Run` uses where it has no better.
    [[gnu::flatten]] static Result RunPortably(const Arguments& arguments) {
        return Kernel::template Run<Instructions::Portable>(arguments);
    }

private:
    using Form = Result (*)(const Arguments&);

    static constexpr bool IsCompiledFor(Instructions instructions) {
        return std::ranges::find(Kernel::kCompiledFor, instructions) != std::end(Kernel::kCompiledFor);
    }

#ifdef __x86_64__
    [[gnu::target("popcnt"), gnu::flatten]] static Result RunWithPopcount(const Arguments& arguments) {
        return Kernel::template Run<Instructions::Popcount>(arguments);
    }

    [[gnu::target("avx2"), gnu::flatten]] static Result RunWithAvx2(const Arguments& arguments) {
        return Kernel::template Run<Instructions::Avx2>(arguments);
    }
#endif

    static Form Choose() {
#ifdef __x86_64__
        __builtin_cpu_init();
        if constexpr (IsCompiledFor(Instructions::Avx2)) {
            if (__builtin_cpu_supports("avx2")) return RunWithAvx2;
        }
        if constexpr (IsCompiledFor(Instructions::Popcount)) {
            if (__builtin_cpu_supports("popcnt")) return RunWithPopcount;
        }
#endif
        return RunPortably;
    }
};

}  // namespace gk::fingerprint
