// The vector primitives of the transforms: one complex value (Single) or two (Pair) per vector,
// as GCC's generic vectors, so that each compiled copy of the transforms maps them onto its own
// registers (two SSE2 registers or one AVX register per Pair).
#pragma once

#include <cstring>

namespace velvra
{
namespace
{
    using Single = double __attribute__ ((vector_size (16))); // one complex value (re, im)
    using Pair = double __attribute__ ((vector_size (32)));   // two complex values

    template <typename V>
    V load (const double* p) noexcept
    {
        V v;
        std::memcpy (&v, p, sizeof v);
        return v;
    }

    template <typename V>
    void store (double* p, V v) noexcept
    {
        std::memcpy (p, &v, sizeof v);
    }

    // (a, b) for every complex value of the vector.
    template <typename V>
    V perComplex (double a, double b) noexcept
    {
        if constexpr (sizeof (V) == sizeof (Single))
            return V { a, b };
        else
            return V { a, b, a, b };
    }

    Single swapParts (Single v) noexcept { return __builtin_shufflevector (v, v, 1, 0); }
    Pair swapParts (Pair v) noexcept { return __builtin_shufflevector (v, v, 1, 0, 3, 2); }

    template <typename V>
    V conjugate (V v) noexcept
    {
        return v * perComplex<V> (1.0, -1.0);
    }

    template <typename V>
    V timesMinusI (V v) noexcept
    {
        return swapParts (v) * perComplex<V> (1.0, -1.0);
    }

    Pair join (Single low, Single high) noexcept { return __builtin_shufflevector (low, high, 0, 1, 2, 3); }

    // The lower complex value of each of two pairs.
    Pair joinLowerHalves (Pair low, Pair high) noexcept { return __builtin_shufflevector (low, high, 0, 1, 4, 5); }

    // The two complex values at p in reverse order, and back, for the stream that runs downwards.
    Pair loadReversed (const double* p) noexcept { return join (load<Single> (p + 2), load<Single> (p)); }

    void storeReversed (double* p, Pair v) noexcept
    {
        store (p + 2, __builtin_shufflevector (v, v, 0, 1));
        store (p, __builtin_shufflevector (v, v, 2, 3));
    }

    // Unit phasors (c, s) laid out for multiplication: (c, c) and (−s, s) per complex value.
    template <typename V>
    struct Rotation
    {
        V re, im;
    };

    Rotation<Single> rotationOf (Single w) noexcept
    {
        return { __builtin_shufflevector (w, w, 0, 0), __builtin_shufflevector (w, w, 1, 1) * Single { -1.0, 1.0 } };
    }

    Rotation<Pair> rotationOf (Pair w) noexcept
    {
        return { __builtin_shufflevector (w, w, 0, 0, 2, 2),
                 __builtin_shufflevector (w, w, 1, 1, 3, 3) * Pair { -1.0, 1.0, -1.0, 1.0 } };
    }

    template <typename V>
    V rotate (V x, const Rotation<V>& w) noexcept
    {
        return x * w.re + swapParts (x) * w.im;
    }

    template <typename V>
    V multiply (V x, V w) noexcept
    {
        return rotate (x, rotationOf (w));
    }

    Rotation<Pair> joinLowerHalves (const Rotation<Pair>& low, const Rotation<Pair>& high) noexcept
    {
        return { joinLowerHalves (low.re, high.re), joinLowerHalves (low.im, high.im) };
    }
} // namespace
} // namespace velvra
