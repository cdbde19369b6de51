// Real FFTs on a half-length complex FFT (radix-4 and radix-8 decimation in frequency, one bit
// reversal), and the cosine transform on a real FFT of its own length. Twiddles are made on the fly,
// so nothing persists.
#include "Fft.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numbers>
#include <utility>

// The transforms work on two complex values per vector. On x86, 64- and 32-bit alike, their bodies
// are compiled three times, for SSE2 (the baseline of both builds), for AVX and for AVX2 with fused
// multiply-add, and each call takes the best copy the processor can run (as the compiler's runtime
// has detected it). A vector of two complex values needs two SSE2 registers but only one AVX
// register, which matters most in the 32-bit build with its eight of them. The SSE2 and AVX
// copies do the same IEEE operations in the same order, so their results are identical bit for bit;
// the FMA copy rounds some products together with the following sum, which changes results within
// their rounding error and saves about a tenth of the time.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
    #define VELVRA_FFT_X86_COPIES 1
#else
    #define VELVRA_FFT_X86_COPIES 0
#endif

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
    // (ten at π/4, three at 2π/4096); the roots come out within an ulp. The 32-bit maths library's
    // sine and cosine took a third of a 4096-point transform.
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

    template <typename Stages>
    void runLeaves (double* a, int m, const Stages& stages) noexcept
    {
        for (int leaf = 0; leaf < m; leaf += stages.leafLength())
            stages.run (a + 2 * leaf);
    }

    // Forward complex DFT (negative exponent) of m values in place.
    void complexFft (double* a, int m, const UnitRoots& roots) noexcept
    {
        if (m == 1)
            return;

        const int bits = log2Of (m);
        int finalLength = bits % 2 == 1 ? (m == 2 ? 2 : 8) : (m == 4 ? 4 : 16);

        // An odd number of bits above the leaves starts with one radix-8 stage over the whole array;
        // the rest then splits like an even size, into radix-4 stages and leaves of 256 values.
        // Of the stages a lone group needs, radix 8 rotates the fewest values per bit; its near and
        // far twiddles do not fit the 32-bit build's eight vector registers, which stays with radix 4.
        constexpr bool wideRegisterFile = sizeof (void*) == 8;
        int length = m;
        if (wideRegisterFile && bits % 2 == 1 && m > maxLeaf)
        {
            loneStage<8, 16> (a, m, roots);
            length = m / 8;
            finalLength = 16;
        }
        for (; length > maxLeaf; length /= 4)
        {
            if (length == m)
                loneStage<4, blockLength> (a, m, roots);
            else
                upperStage (a, m, length, roots);
        }

        // Leaves of 512 and 256 values take two radix-8 passes down to the 8- and the 4-point
        // kernel: one pass fewer than radix-4 stages down to the 8-point kernel, and fewer twiddle
        // rotations than radix-4 stages down to the 16-point one.
        if (length == 512 && finalLength == 8)
            runLeaves (a, m, LeafStages<8> (roots, 2 * m, length, finalLength));
        else if (length == 256 && finalLength == 16)
        {
            finalLength = 4;
            runLeaves (a, m, LeafStages<8> (roots, 2 * m, length, finalLength));
        }
        else if (length > finalLength)
            runLeaves (a, m, LeafStages<4> (roots, 2 * m, length, finalLength));

        if (finalLength == 2)
            finish<2> (a, m);
        else if (finalLength == 4)
            finish<4> (a, m);
        else if (finalLength == 8)
            finish<8> (a, m);
        else
        {
            const Triple twiddles[2] = { tripleOf (join (roots (0), roots (m / 8))), tripleOf (join (roots (m / 4), roots (3 * m / 8))) };
            finish<16> (a, m, twiddles);
        }
    }

    // Visits k = 1 … end − 1 two at a time (k and k + 1), the last one alone when their count is odd;
    // each visit gets the rotation by factor·e^(∓2πik/n) that the roots define, for a pair as the
    // offset within its block of k and the block's start.
    template <typename PairVisit, typename SingleVisit>
    void visitInPairs (int end, const UnitRoots& roots, bool conjugated, Single factor, PairVisit&& visitPair,
                       SingleVisit&& visitSingle) noexcept
    {
        const PhasorWalk walk (roots, 1, conjugated);
        for (int k0 = 1; k0 + 1 < end; k0 += blockLength)
        {
            const Single start = multiply (walk.exact (k0), factor);
            const Rotation<Pair> startRotation = rotationOf (join (start, start));
            for (int r = 0; r < blockLength && k0 + r + 1 < end; r += 2)
                visitPair (k0 + r, walk.offset (r), startRotation);
        }
        if ((end - 1) % 2 == 1)
            visitSingle (end - 1, rotationOf (multiply (walk.exact (end - 1), factor)));
    }

    // Visits bins k and n/2 − k together for k from 1 to n/4, two neighbouring k at a time where
    // it can, and stores what combine makes of Z[k], conj Z[n/2 − k] and the rotation of bin k.
    template <typename Combine>
    void combineMirroredBins (double* a, int n, const UnitRoots& roots, bool inverse, Single factor,
                              const Combine& combine) noexcept
    {
        const int half = n / 2;
        visitInPairs (
            n / 4, roots, inverse, factor,
            [&] (int k, const Rotation<Pair>& offset, const Rotation<Pair>& start)
            {
                double* lower = a + 2 * k;
                double* upper = a + 2 * (half - k - 1);
                const auto [low, high] = combine (load<Pair> (lower), conjugate (loadReversed (upper)),
                                                  [&] (Pair d) { return rotate (rotate (d, offset), start); });
                store (lower, low);
                storeReversed (upper, high);
            },
            [&] (int k, const Rotation<Single>& twiddle)
            {
                double* lower = a + 2 * k;
                double* upper = a + 2 * (half - k);
                const auto [low, high] = combine (load<Single> (lower), conjugate (load<Single> (upper)),
                                                  [&] (Single d) { return rotate (d, twiddle); });
                store (lower, low);
                store (upper, high);
            });
    }

    // Turns the spectrum Z of the n/2 complex values (x[2j], x[2j + 1]) into the packed spectrum of x.
    // Bins k and n/2 − k are made together from Z[k] and Z[n/2 − k]:
    // X[k] = E + D, X[n/2 − k] = conj (E − D), E = (Z[k] + conj Z[n/2 − k]) / 2,
    // D = (Z[k] − conj Z[n/2 − k]) · (−i/2)·e^(−2πik/n).
    void splitSpectrum (double* a, int n, const UnitRoots& roots) noexcept
    {
        const int half = n / 2;
        const double z0 = a[0], z1 = a[1];
        a[0] = z0 + z1;
        a[1] = z0 - z1;
        if (half >= 2)
            a[half + 1] = -a[half + 1];

        const auto combine = [] (auto x, auto y, auto rotateOdd)
        {
            using V = decltype (x);
            const V even = (x + y) * perComplex<V> (0.5, 0.5);
            const V odd = rotateOdd (x - y);
            return std::pair { even + odd, conjugate (even - odd) };
        };
        combineMirroredBins (a, n, roots, false, Single { 0.0, -0.5 }, combine);
    }

    // The inverse of splitSpectrum, with the inverse transform's factor 2/n folded in:
    // Z[k] = E + D, Z[n/2 − k] = conj (E − D), E = (X[k] + conj X[n/2 − k]) / n,
    // D = (X[k] − conj X[n/2 − k]) · (i/n)·e^(2πik/n). Each result is stored at its mirror index
    // (Z[k] at n/2 − k and Z[n/2 − k] at k), as the forward complex FFT of the mirrored spectrum is
    // the inverse one of the spectrum.
    void mergeSpectrum (double* a, int n, const UnitRoots& roots) noexcept
    {
        const int half = n / 2;
        const double h = 1.0 / n;
        const double x0 = a[0], xHalf = a[1];
        a[0] = (x0 + xHalf) * h;
        a[1] = (x0 - xHalf) * h;
        if (half >= 2)
        {
            a[half] *= 2.0 * h;
            a[half + 1] *= -2.0 * h;
        }

        const auto combine = [h] (auto x, auto y, auto rotateOdd)
        {
            using V = decltype (x);
            const V even = (x + y) * perComplex<V> (h, h);
            const V odd = rotateOdd (x - y);
            return std::pair { conjugate (even - odd), even + odd };
        };
        combineMirroredBins (a, n, roots, true, Single { 0.0, h }, combine);
    }

    void forwardTransform (double* a, int n) noexcept
    {
        const UnitRoots roots (n);
        complexFft (a, n / 2, roots);
        splitSpectrum (a, n, roots);
    }

    void inverseTransform (double* a, int n) noexcept
    {
        const UnitRoots roots (n);
        mergeSpectrum (a, n, roots);
        complexFft (a, n / 2, roots);
    }

    // y[j] = ½(a[j] + a[n − j]) − sin(πj/n)·(a[j] − a[n − j]) for j = 0 … n − 1, scaled, in place; returns
    // the first odd output (a[0] − a[n])/2 + Σ_{j=1}^{n/2−1} cos(πj/n)·(a[j] − a[n − j]), unscaled.
    double foldForCosine (double* a, int n, double scale) noexcept
    {
        double firstOdd = 0.5 * (a[0] - a[n]);
        Single oddSums { 0.0, 0.0 };
        a[0] = 0.5 * (a[0] + a[n]) * scale;
        a[n / 2] *= scale;

        const auto fold = [scale] (auto lower, auto upper, auto c, auto s, auto& sum)
        {
            using V = decltype (lower);
            const V mean = (lower + upper) * 0.5, difference = lower - upper;
            sum += c * difference;
            return std::pair { (mean - s * difference) * scale, (mean + s * difference) * scale };
        };
        const UnitRoots roots (2 * n);
        visitInPairs (
            n / 2, roots, true, Single { 1.0, 0.0 },
            [&] (int j, const Rotation<Pair>& offset, const Rotation<Pair>& start)
            {
                const Pair w = rotate (rotate (Pair { 1.0, 0.0, 1.0, 0.0 }, offset), start);
                const Single c = __builtin_shufflevector (w, w, 0, 2), s = __builtin_shufflevector (w, w, 1, 3);
                // a[n − j] and a[n − j − 1] are read and written in reverse order.
                const auto [lower, upper] = fold (load<Single> (a + j), swapParts (load<Single> (a + n - j - 1)), c, s, oddSums);
                store (a + j, lower);
                store (a + n - j - 1, swapParts (upper));
            },
            [&] (int j, const Rotation<Single>& twiddle)
            {
                const Single w = rotate (Single { 1.0, 0.0 }, twiddle);
                const auto [lower, upper] = fold (a[j], a[n - j], w[0], w[1], firstOdd);
                a[j] = lower;
                a[n - j] = upper;
            });
        return firstOdd + oddSums[0] + oddSums[1];
    }

    // The odd outputs c[2t + 1] = c[2t − 1] − a[2t + 1] for t = 1 … n/2 − 1, from c[1] = first. The
    // running sum goes as four independent chains over four stretches, joined up afterwards, so that
    // it does not wait on one addition after the other.
    void resolveOddOutputs (double* a, int n, double first) noexcept
    {
        constexpr int chains = 4;
        const int count = n / 2 - 1;
        const int stretch = (count + chains - 1) / chains;
        const auto at = [a] (int t) -> double& { return a[2 * t + 1]; };

        double sums[chains] = {};
        for (int i = 1; i <= stretch; ++i)
            for (int c = 0; c < chains; ++c)
                if (const int t = c * stretch + i; t <= count)
                {
                    sums[c] -= at (t);
                    at (t) = sums[c];
                }

        a[1] = first;
        double offset = first;
        for (int c = 0; c < chains; ++c)
        {
            for (int t = c * stretch + 1; t <= std::min (count, (c + 1) * stretch); ++t)
                at (t) += offset;
            offset += sums[c];
        }
    }

    // The even outputs come straight out of one real FFT of the folded values; its imaginary parts
    // are the differences of neighbouring odd outputs.
    void cosineTransformInPlace (double* a, int n) noexcept
    {
        const double scale = 1.0 / n;
        const double firstOdd = foldForCosine (a, n, scale);
        forwardTransform (a, n);
        a[n] = a[1];
        resolveOddOutputs (a, n, firstOdd * scale);
    }

    // The compiled copies of each transform. Everything they call is inlined into them, so the
    // 32-byte vectors never cross a call between code compiled for different processors.
    template <void (*transform) (double*, int) noexcept>
    [[gnu::flatten]] void plainCopy (double* a, int n) noexcept
    {
        transform (a, n);
    }

#if VELVRA_FFT_X86_COPIES
    template <void (*transform) (double*, int) noexcept>
    [[gnu::target ("avx"), gnu::flatten]] void avxCopy (double* a, int n) noexcept
    {
        transform (a, n);
    }

    template <void (*transform) (double*, int) noexcept>
    [[gnu::target ("avx2,fma"), gnu::flatten]] void fmaCopy (double* a, int n) noexcept
    {
        transform (a, n);
    }
#endif

    template <void (*transform) (double*, int) noexcept>
    void runCopyForThisProcessor (double* a, int n) noexcept
    {
#if VELVRA_FFT_X86_COPIES
        if (__builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma"))
            return fmaCopy<transform> (a, n);
        if (__builtin_cpu_supports ("avx"))
            return avxCopy<transform> (a, n);
#endif
        plainCopy<transform> (a, n);
    }
} // namespace

void forwardRealFft (double* a, int n) noexcept
{
    runCopyForThisProcessor<forwardTransform> (a, n);
}

void inverseRealFft (double* a, int n) noexcept
{
    runCopyForThisProcessor<inverseTransform> (a, n);
}

void cosineTransform (double* a, int n) noexcept
{
    runCopyForThisProcessor<cosineTransformInPlace> (a, n);
}

} // namespace velvra
