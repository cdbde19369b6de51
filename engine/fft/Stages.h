// The radix-4 and radix-8 decimation-in-frequency butterflies, and the stages built on them:
// over the whole array, as one lone group, and within the leaves that fit the first-level cache.
#pragma once

#include "Twiddles.h"

#include <numbers>

namespace velvra
{
namespace
{
    // Two neighbouring radix-4 decimation-in-frequency butterflies, on x[0], x[q], x[2q], x[3q] and
    // the values after them (stride = 2q doubles). The outputs y0 … y3 are stored in bit-reversed
    // order (0, 2, 1, 3) of their sub-transforms, so that the whole transform ends in plain
    // bit-reversed order whatever kernel finishes it. y1, y2, y3 are rotated by w, w², w³.
    struct Quad
    {
        Pair p0, p1, p2, p3;
    };

    template <typename Twist>
    Quad radix4 (Pair x0, Pair x1, Pair x2, Pair x3, Twist&& twist) noexcept
    {
        const Pair t0 = x0 + x2, t1 = x0 - x2, t2 = x1 + x3, t3 = timesMinusI (x1 - x3);
        return { t0 + t2, twist (t0 - t2, 2), twist (t1 + t3, 1), twist (t1 - t3, 3) };
    }

    template <typename Twist>
    void twistedButterfly4 (double* x, int stride, Twist&& twist) noexcept
    {
        const Quad y = radix4 (load<Pair> (x), load<Pair> (x + stride), load<Pair> (x + 2 * stride), load<Pair> (x + 3 * stride),
                               twist);
        store (x, y.p0);
        store (x + stride, y.p1);
        store (x + 2 * stride, y.p2);
        store (x + 3 * stride, y.p3);
    }

    const Rotation<Pair>& power (const Triple& w, int k) noexcept { return k == 1 ? w.w1 : k == 2 ? w.w2 : w.w3; }

    void butterfly4 (double* x, int stride, const Triple& w) noexcept
    {
        twistedButterfly4 (x, stride, [&w] (Pair y, int k) { return rotate (y, power (w, k)); });
    }

    // Twiddles given as a product of two triples, applied one after the other.
    void butterfly4 (double* x, int stride, const Triple& near, const Triple& far) noexcept
    {
        twistedButterfly4 (x, stride, [&] (Pair y, int k) { return rotate (rotate (y, power (near, k)), power (far, k)); });
    }

    // Stages on sub-transforms longer than this many complex values run over the whole array; the
    // shorter ones run leaf by leaf while a leaf sits in the first-level cache, with twiddles from
    // one small local table that all leaves share.
    constexpr int maxLeaf = 512;

    // A radix-4 stage of length m over the whole array (count values) in several groups: each block
    // of twiddle triples is made once and serves every group.
    void upperStage (double* a, int count, int m, const UnitRoots& roots) noexcept
    {
        const int stride = m / 2;
        const PhasorWalk walk (roots, 2 * count / m);
        Triple twiddles[blockLength / 2];
        for (int j0 = 0; j0 < m / 4; j0 += blockLength)
        {
            const Single start = walk.exact (j0);
            for (int r = 0; r < blockLength; r += 2)
                twiddles[r / 2] = tripleOf (walk.at (start, r));
            for (int g = 0; g < count; g += m)
            {
                double* x = a + 2 * (g + j0);
                for (int r = 0; r < blockLength; r += 2, x += 4)
                    butterfly4 (x, stride, twiddles[r / 2]);
            }
        }
    }

    // Two neighbouring radix-8 decimation-in-frequency butterflies on x[0], x[q], …, x[7q] and the
    // values after them (stride = 2q doubles): a radix-2 step, the eighth roots of unity on the
    // differences, then radix-4 butterflies on the sums (outputs 0, 2, 4, 6) and on the differences
    // (1, 3, 5, 7). Output s is rotated by w^s and stored in bit-reversed order (0, 4, 2, 6, 1, 5,
    // 3, 7), like the radix-4 butterfly's.
    template <typename Twist>
    void twistedButterfly8 (double* x, int stride, Twist&& twist) noexcept
    {
        constexpr double h = std::numbers::sqrt2 / 2;
        Pair u[4], v[4];
        for (int t = 0; t < 4; ++t)
        {
            const Pair low = load<Pair> (x + t * stride), high = load<Pair> (x + (t + 4) * stride);
            u[t] = low + high;
            v[t] = low - high;
        }
        // v1·(1 − i)/√2, v2·(−i), v3·(−1 − i)/√2
        v[1] = swapParts (v[1]) * Pair { h, -h, h, -h } + v[1] * h;
        v[2] = timesMinusI (v[2]);
        v[3] = swapParts (v[3]) * Pair { h, -h, h, -h } - v[3] * h;

        const Quad even = radix4 (u[0], u[1], u[2], u[3], [&] (Pair y, int k) { return twist (y, 2 * k); });
        const Quad odd = radix4 (v[0], v[1], v[2], v[3], [&] (Pair y, int k) { return twist (y, 2 * k + 1); });
        store (x, even.p0);
        store (x + stride, even.p1);
        store (x + 2 * stride, even.p2);
        store (x + 3 * stride, even.p3);
        store (x + 4 * stride, twist (odd.p0, 1));
        store (x + 5 * stride, odd.p1);
        store (x + 6 * stride, odd.p2);
        store (x + 7 * stride, odd.p3);
    }

    const Rotation<Pair>& power (const Septuple& w, int s) noexcept { return w.w[s - 1]; }

    void butterfly8 (double* x, int stride, const Septuple& w) noexcept
    {
        twistedButterfly8 (x, stride, [&w] (Pair y, int s) { return rotate (y, power (w, s)); });
    }

    void butterfly8 (double* x, int stride, const Septuple& near, const Septuple& far) noexcept
    {
        twistedButterfly8 (x, stride, [&] (Pair y, int s) { return rotate (rotate (y, power (near, s)), power (far, s)); });
    }

    // A radix's butterfly and the twiddles it takes.
    template <int radix>
    struct Radix;

    template <>
    struct Radix<4>
    {
        using Twiddles = Triple;
        static Triple twiddlesOf (Pair w) noexcept { return tripleOf (w); }
        static void butterfly (double* x, int stride, const Triple& w) noexcept { butterfly4 (x, stride, w); }
        static void butterfly (double* x, int stride, const Triple& near, const Triple& far) noexcept { butterfly4 (x, stride, near, far); }
    };

    template <>
    struct Radix<8>
    {
        using Twiddles = Septuple;
        static Septuple twiddlesOf (Pair w) noexcept { return septupleOf (w); }
        static void butterfly (double* x, int stride, const Septuple& w) noexcept { butterfly8 (x, stride, w); }
        static void butterfly (double* x, int stride, const Septuple& near, const Septuple& far) noexcept { butterfly8 (x, stride, near, far); }
    };

    // A stage of one radix over the whole array as one group (m values). Made per block and used
    // once, its twiddles would cost as much as the butterflies, so they stay factored: one set per
    // block of nearLength butterflies times one of the block's short-range sets, made once.
    template <int radix, int nearLength>
    void loneStage (double* a, int m, const UnitRoots& roots) noexcept
    {
        using Twiddles = typename Radix<radix>::Twiddles;
        const int stride = 2 * (m / radix);
        const PhasorWalk walk (roots, 2);
        Twiddles near[nearLength / 2];
        for (int r = 0; r < nearLength; r += 2)
            near[r / 2] = Radix<radix>::twiddlesOf (walk.at (Single { 1.0, 0.0 }, r));
        for (int j0 = 0; j0 < m / radix; j0 += nearLength)
        {
            const Single start = walk.exact (j0);
            const Twiddles far = Radix<radix>::twiddlesOf (join (start, start));
            double* x = a + 2 * j0;
            for (int r = 0; r < nearLength; r += 2, x += 4)
                Radix<radix>::butterfly (x, stride, near[r / 2], far);
        }
    }

    // The stages of one radix of a leaf (length complex values) down to the final kernel's length,
    // with their twiddles made once for all leaves. The first stage's twiddles are read in order; a
    // later stage of length m needs every (length/m)-th of them, paired up once into its own table.
    template <int radix>
    class LeafStages
    {
    public:
        using Twiddles = typename Radix<radix>::Twiddles;

        LeafStages (const UnitRoots& roots, int n, int leafLength, int finalLength) noexcept
            : length (leafLength), last (finalLength)
        {
            const PhasorWalk walk (roots, n / length);
            for (int j0 = 0; j0 < length / radix; j0 += blockLength)
            {
                const Single start = walk.exact (j0);
                for (int r = 0; r < blockLength && j0 + r < length / radix; r += 2)
                    first[(j0 + r) / 2] = Radix<radix>::twiddlesOf (walk.at (start, r));
            }
            Twiddles* next = later;
            for (int m = length / radix; m > last; m /= radix)
            {
                const int s = length / m;
                for (int j = 0; j < m / radix; j += 2)
                    *next++ = joinLowerHalves (first[j * s / 2], first[(j + 1) * s / 2]);
            }
        }

        int leafLength() const noexcept { return length; }

        void run (double* leaf) const noexcept
        {
            // Pointer loops with the lengths in locals, which spares the 32-bit build's few integer
            // registers the index arithmetic.
            const int firstStride = 2 * (length / radix), end = 2 * length;
            const Twiddles* w = first;
            for (double* x = leaf; x < leaf + firstStride; x += 4, ++w)
                Radix<radix>::butterfly (x, firstStride, *w);

            w = later;
            for (int m = length / radix; m > last; m /= radix)
                for (int j = 0; j < m / radix; j += 2, ++w)
                    for (double* x = leaf + 2 * j; x < leaf + end; x += 2 * m)
                        Radix<radix>::butterfly (x, 2 * (m / radix), *w);
        }

    private:
        int length, last;
        Twiddles first[maxLeaf / (2 * radix)];
        Twiddles later[maxLeaf / (2 * radix * (radix - 1))];
    };
} // namespace
} // namespace velvra
