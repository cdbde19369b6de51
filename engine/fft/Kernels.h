// The final kernels of the complex FFT (2, 4, 8 and 16 points on consecutive values) and the
// bit-reversal permutation that follows them, fused with them into tiles on the longer arrays.
#pragma once

#include "Stages.h"

#include <numbers>

namespace velvra
{
namespace
{
    // Final kernels: the last stage (2 and 4 points), the last two (8 and 16 points) on consecutive
    // values, read from in and written to out (which may be the same place).
    Pair radix2WithinPair (Pair v) noexcept
    {
        const Pair low = __builtin_shufflevector (v, v, 0, 1, 0, 1), high = __builtin_shufflevector (v, v, 2, 3, 2, 3);
        return low + high * Pair { 1.0, 1.0, -1.0, -1.0 };
    }

    void kernel2 (const double* in, double* out) noexcept
    {
        store (out, radix2WithinPair (load<Pair> (in)));
    }

    // The 4-point stage on (x0, x1), (x2, x3), in place.
    void radix4WithinPairs (Pair& x01, Pair& x23) noexcept
    {
        const Pair sum = x01 + x23, difference = x01 - x23;
        // The upper half of the difference, x1 − x3, is turned by −i.
        const Pair turned = __builtin_shufflevector (difference, difference, 0, 1, 3, 2) * Pair { 1.0, 1.0, 1.0, -1.0 };
        x01 = radix2WithinPair (sum);
        x23 = radix2WithinPair (turned);
    }

    void kernel4 (const double* in, double* out) noexcept
    {
        Pair x01 = load<Pair> (in), x23 = load<Pair> (in + 4);
        radix4WithinPairs (x01, x23);
        store (out, x01);
        store (out + 4, x23);
    }

    // The radix-4 stage of length 8 on the pairs (x0, x1) … (x6, x7), with the twiddles 1 and
    // e^(−iπ/4)^k of its two butterflies, then the radix-2 stage within each pair.
    void kernel8 (const double* in, double* out) noexcept
    {
        constexpr double h = std::numbers::sqrt2 / 2;
        constexpr Rotation<Pair> w1 { { 1.0, 1.0, h, h }, { 0.0, 0.0, h, -h } };
        constexpr Rotation<Pair> w2 { { 1.0, 1.0, 0.0, 0.0 }, { 0.0, 0.0, 1.0, -1.0 } };
        constexpr Rotation<Pair> w3 { { 1.0, 1.0, -h, -h }, { 0.0, 0.0, h, -h } };
        const Quad y = radix4 (load<Pair> (in), load<Pair> (in + 4), load<Pair> (in + 8), load<Pair> (in + 12),
                               [&] (Pair v, int k) { return rotate (v, k == 1 ? w1 : k == 2 ? w2 : w3); });
        store (out, radix2WithinPair (y.p0));
        store (out + 4, radix2WithinPair (y.p1));
        store (out + 8, radix2WithinPair (y.p2));
        store (out + 12, radix2WithinPair (y.p3));
    }

    // The radix-4 stage of length 16 (its twiddle triples for j = 0, 1 and j = 2, 3 given), then
    // the 4-point stage on each group of four.
    void kernel16 (const double* in, double* out, const Triple* twiddles) noexcept
    {
        Pair x[8];
        for (int i = 0; i < 8; ++i)
            x[i] = load<Pair> (in + 4 * i);
        for (int j = 0; j < 2; ++j)
        {
            const Quad y = radix4 (x[j], x[j + 2], x[j + 4], x[j + 6], [&] (Pair v, int k) { return rotate (v, power (twiddles[j], k)); });
            x[j] = y.p0;
            x[j + 2] = y.p1;
            x[j + 4] = y.p2;
            x[j + 6] = y.p3;
        }
        for (int g = 0; g < 8; g += 2)
        {
            radix4WithinPairs (x[g], x[g + 1]);
            store (out + 4 * g, x[g]);
            store (out + 4 * g + 4, x[g + 1]);
        }
    }

    template <int finalLength>
    void finalKernel (const double* in, double* out, const Triple* twiddles) noexcept
    {
        if constexpr (finalLength == 2)
            kernel2 (in, out);
        else if constexpr (finalLength == 4)
            kernel4 (in, out);
        else if constexpr (finalLength == 8)
            kernel8 (in, out);
        else
            kernel16 (in, out, twiddles);
    }

    int reverseBits (int x, int bits) noexcept
    {
        int r = 0;
        for (int i = 0; i < bits; ++i, x >>= 1)
            r = (r << 1) | (x & 1);
        return r;
    }

    // Runs the final kernel on every group and sorts the bit-reversed result, for arrays too short
    // for the tiled version below.
    template <int finalLength>
    void finishSmall (double* a, int m, const Triple* twiddles) noexcept
    {
        for (int g = 0; g < m; g += finalLength)
            finalKernel<finalLength> (a + 2 * g, a + 2 * g, twiddles);
        const int bits = log2Of (m);
        for (int i = 0; i < m; ++i)
        {
            const int j = reverseBits (i, bits);
            if (i <= j)
            {
                const Single x = load<Single> (a + 2 * i), y = load<Single> (a + 2 * j);
                store (a + 2 * i, y);
                store (a + 2 * j, x);
            }
        }
    }

    // The final kernel fused with the bit-reversal permutation. An index splits into top, middle
    // and bottom parts of tileBits, middleBits and tileBits bits; the values that share a middle part
    // form a tile whose rows are whole groups of the kernel. Each tile is transformed into a local
    // copy, then written, transposed and reversed, over the tile of the reversed middle part and
    // vice versa.
    constexpr int tileBits = 4;

    template <int finalLength>
    void finishTiled (double* a, int m, const Triple* twiddles) noexcept
    {
        constexpr int tile = 1 << tileBits;
        const int middleBits = log2Of (m) - 2 * tileBits;
        const int topShift = middleBits + tileBits;
        int reversed[tile];
        for (int i = 0; i < tile; ++i)
            reversed[i] = reverseBits (i, tileBits);

        double first[2 * tile * tile], second[2 * tile * tile];
        const auto gather = [&] (double* buffer, int middle)
        {
            for (int top = 0; top < tile; ++top)
            {
                const double* row = a + 2 * ((top << topShift) | (middle << tileBits));
                for (int g = 0; g < tile; g += finalLength)
                    finalKernel<finalLength> (row + 2 * g, buffer + 2 * (tile * top + g), twiddles);
            }
        };
        // Rows top and top + tile/2 land next to each other, as the reversal turns the top bit into
        // the bottom one, so each store writes two values.
        const auto scatter = [&] (const double* buffer, int middle)
        {
            for (int bottom = 0; bottom < tile; ++bottom)
            {
                double* row = a + 2 * ((reversed[bottom] << topShift) | (middle << tileBits));
                for (int top = 0; top < tile / 2; ++top)
                {
                    const Single low = load<Single> (buffer + 2 * (tile * top + bottom));
                    const Single high = load<Single> (buffer + 2 * (tile * (top + tile / 2) + bottom));
                    store (row + 2 * reversed[top], join (low, high));
                }
            }
        };

        for (int middle = 0; middle < (1 << middleBits); ++middle)
        {
            const int reversedMiddle = reverseBits (middle, middleBits);
            if (reversedMiddle < middle)
                continue;
            gather (first, middle);
            if (reversedMiddle != middle)
            {
                gather (second, reversedMiddle);
                scatter (second, middle);
            }
            scatter (first, reversedMiddle);
        }
    }

    template <int finalLength>
    void finish (double* a, int m, const Triple* twiddles = nullptr) noexcept
    {
        if (m >= 1 << (2 * tileBits))
            finishTiled<finalLength> (a, m, twiddles);
        else
            finishSmall<finalLength> (a, m, twiddles);
    }
} // namespace
} // namespace velvra
