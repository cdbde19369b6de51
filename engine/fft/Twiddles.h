// The twiddle factors, made on the fly: the roots of unity of a transform length from a few
// per-call tables, the phasors a stage walks through in blocks, and the powers of a twiddle that
// one radix-4 or radix-8 butterfly takes.
#pragma once

#include "Vectors.h"

#include <algorithm>
#include <array>
#include <numbers>

namespace velvra
{
namespace
{
    constexpr double pi = std::numbers::pi;

    int log2Of (int n) noexcept
    {
        int bits = 0;
        while ((1 << bits) < n)
            ++bits;
        return bits;
    }

    // e^(−2πi/2^e): exact for e = 1 and 2, beyond them (|x| = 2π/2^e ≤ π/4) the Taylor sums of
    // cosine and sine, each with as many terms as keep the first dropped one below 1e-22 at that x
    // (ten at π/4, three at 2π/4096); the roots come out within an ulp. The sums stand in for the
    // maths library's sine and cosine, which the 32-bit build runs on the x87 unit at a cost that
    // would weigh on a whole short transform (bench/FftBench times the transforms).
    Single rootAtPowerOfTwo (int e) noexcept
    {
        if (e == 1)
            return Single { -1.0, 0.0 };
        if (e == 2)
            return Single { 0.0, -1.0 };
        constexpr int termsAt[] = { 0, 0, 0, 10, 8, 7, 6, 5, 4, 4, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 1 };
        constexpr auto coefficients = [] (int offset)
        {
            std::array<double, 11> c {};
            for (int k = 1; k <= 10; ++k)
                c[(std::size_t) k] = 1.0 / ((2 * k + offset - 1) * (2 * k + offset));
            return c;
        };
        static constexpr std::array<double, 11> cosine = coefficients (0), sine = coefficients (1);

        const double x = 2.0 * pi / (double) (1u << e), x2 = x * x;
        double c = 1.0, s = 1.0;
        for (int k = termsAt[std::min (e, 20)]; k >= 1; --k)
        {
            c = 1.0 - x2 * cosine[(std::size_t) k] * c;
            s = 1.0 - x2 * sine[(std::size_t) k] * s;
        }
        return Single { c, -x * s };
    }

    // The roots of unity e^(−2πi·J/n), as the product of one entry per six bits of J. Each table is
    // filled by doubling from the roots at powers of two, so every root stays within a few ulps.
    class UnitRoots
    {
    public:
        explicit UnitRoots (int size) noexcept : n (size)
        {
            const int bits = std::max (log2Of (n), 1);
            for (int level = 0; level * levelBits < bits; ++level)
            {
                Single* table = tables[level];
                table[0] = Single { 1.0, 0.0 };
                for (int b = 0; b < levelBits && level * levelBits + b < bits; ++b)
                {
                    const int p = 1 << b;
                    table[p] = rootAtPowerOfTwo (bits - level * levelBits - b);
                    // Two entries at a time; the one at p + 0 is recomputed as itself times 1, exactly.
                    const Pair w = join (table[p], table[p]);
                    for (int r = 0; p >= 2 && r < p; r += 2)
                        store (entry (level, p + r), multiply (w, load<Pair> (entry (level, r))));
                }
            }
        }

        Single operator() (int j) const noexcept
        {
            j &= n - 1;
            Single w = tables[0][j & (levelSize - 1)];
            for (int level = 1; (j >>= levelBits) != 0; ++level)
                w = multiply (w, tables[level][j & (levelSize - 1)]);
            return w;
        }

    private:
        double* entry (int level, int index) noexcept { return reinterpret_cast<double*> (&tables[level][index]); }

        static constexpr int levelBits = 6;
        static constexpr int levelSize = 1 << levelBits;
        static constexpr int maxLevels = 31 / levelBits + 1;

        int n;
        Single tables[maxLevels][levelSize];
    };

    // The phasors e^(∓2πi·j·stride/n) for j = 0, 1, 2, … in blocks: the phasor at a block's start
    // times the offset phasor of the position in the block (offsets paired up for two neighbours).
    constexpr int blockLength = 64;

    class PhasorWalk
    {
    public:
        PhasorWalk (const UnitRoots& unitRoots, int jStride, bool conjugated = false) noexcept
            : roots (unitRoots), stride (jStride), sign (conjugated ? -1.0 : 1.0)
        {
            for (int r = 0; r < blockLength; r += 2)
                offsets[r / 2] = rotationOf (join (exact (r), exact (r + 1)));
        }

        Single exact (int j) const noexcept { return roots (j * stride) * Single { 1.0, sign }; }

        // The phasors at blockStart + r and blockStart + r + 1 (r even), given the one at blockStart.
        Pair at (Single blockStartPhasor, int r) const noexcept { return rotate (join (blockStartPhasor, blockStartPhasor), offset (r)); }
        const Rotation<Pair>& offset (int r) const noexcept { return offsets[r / 2]; }

    private:
        const UnitRoots& roots;
        int stride;
        double sign;
        Rotation<Pair> offsets[blockLength / 2];
    };

    // The twiddles w, w², w³ of a radix-4 butterfly, for two neighbouring butterflies.
    struct Triple
    {
        Rotation<Pair> w1, w2, w3;
    };

    Triple tripleOf (Pair w) noexcept
    {
        const Pair w2 = multiply (w, w);
        return { rotationOf (w), rotationOf (w2), rotationOf (multiply (w2, w)) };
    }

    Triple joinLowerHalves (const Triple& low, const Triple& high) noexcept
    {
        return { joinLowerHalves (low.w1, high.w1), joinLowerHalves (low.w2, high.w2), joinLowerHalves (low.w3, high.w3) };
    }

    // The twiddles w, w², …, w⁷ of a radix-8 butterfly, for two neighbouring butterflies.
    struct Septuple
    {
        Rotation<Pair> w[7]; // w[s − 1] for the power s
    };

    Septuple septupleOf (Pair w) noexcept
    {
        const Pair w2 = multiply (w, w), w3 = multiply (w2, w), w4 = multiply (w2, w2);
        return { { rotationOf (w), rotationOf (w2), rotationOf (w3), rotationOf (w4), rotationOf (multiply (w4, w)),
                   rotationOf (multiply (w3, w3)), rotationOf (multiply (w4, w3)) } };
    }

    Septuple joinLowerHalves (const Septuple& low, const Septuple& high) noexcept
    {
        Septuple joined;
        for (int s = 0; s < 7; ++s)
            joined.w[s] = joinLowerHalves (low.w[s], high.w[s]);
        return joined;
    }
} // namespace
} // namespace velvra
