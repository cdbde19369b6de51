// Real FFTs on a half-length complex FFT (radix-4 decimation in frequency, one bit reversal), and the
// cosine transform on a real FFT of its own length. Twiddles are made on the fly, so nothing persists.
#include "Fft.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace velvra
{
namespace
{
    // One complex value (re, im). The vector extension keeps each complex operation a single SSE2 op.
    using Vec = double __attribute__ ((vector_size (16)));

    Vec load (const double* p) noexcept
    {
        Vec v;
        std::memcpy (&v, p, sizeof v);
        return v;
    }

    void store (double* p, Vec v) noexcept { std::memcpy (p, &v, sizeof v); }

    Vec swapParts (Vec v) noexcept { return __builtin_shufflevector (v, v, 1, 0); }
    Vec conjugate (Vec v) noexcept { return v * Vec { 1.0, -1.0 }; }
    Vec timesMinusI (Vec v) noexcept { return swapParts (v) * Vec { 1.0, -1.0 }; }

    // A unit phasor (c, s) laid out for multiplication: (c, c) and (−s, s).
    struct Rotation
    {
        Vec re, im;
    };

    Rotation rotationOf (Vec w) noexcept
    {
        return { __builtin_shufflevector (w, w, 0, 0), __builtin_shufflevector (w, w, 1, 1) * Vec { -1.0, 1.0 } };
    }

    Vec rotate (Vec x, Rotation w) noexcept { return x * w.re + swapParts (x) * w.im; }
    Vec multiply (Vec x, Vec w) noexcept { return rotate (x, rotationOf (w)); }

    struct TwiddleTriple
    {
        Rotation w1, w2, w3;
    };

    // The phasors e^(i·step·j) for j = 0, 1, 2, … (fastest when j rises). Each one is an exactly
    // computed phasor at the last multiple of the block length times one of a block's worth of
    // short-range phasors, so the error stays at a few ulps however far the walk goes, while the
    // library's sine and cosine run only once per block.
    class PhasorWalk
    {
    public:
        explicit PhasorWalk (double stepAngle) noexcept : step (stepAngle)
        {
            Vec partial[blockLength];
            partial[0] = Vec { 1.0, 0.0 };
            for (int p = 1; p < blockLength; p *= 2)
            {
                partial[p] = exact (p);
                for (int r = 1; r < p; ++r)
                    partial[p + r] = multiply (partial[p], partial[r]);
            }
            for (int r = 0; r < blockLength; ++r)
                nearby[r] = rotationOf (partial[r]);
        }

        Vec at (int j) noexcept
        {
            const int block = j >> blockBits;
            if (block != currentBlock)
            {
                currentBlock = block;
                base = exact (block << blockBits);
            }
            return rotate (base, nearby[j & (blockLength - 1)]);
        }

    private:
        static constexpr int blockBits = 6;
        static constexpr int blockLength = 1 << blockBits;

        Vec exact (int j) const noexcept
        {
            const double angle = step * j;
            return Vec { std::cos (angle), std::sin (angle) };
        }

        double step;
        Rotation nearby[blockLength];
        Vec base { 1.0, 0.0 };
        int currentBlock = 0;
    };

    // The radix-4 decimation-in-frequency butterfly on x[0], x[q], x[2q], x[3q] (stride = 2q doubles).
    // The outputs are stored in bit-reversed order of their sub-transforms (0, 2, 1, 3), so that the
    // whole transform ends in plain bit-reversed order whether or not a radix-2 pass finishes it.
    void butterfly4 (double* x, int stride, const TwiddleTriple& w) noexcept
    {
        const Vec x0 = load (x), x1 = load (x + stride), x2 = load (x + 2 * stride), x3 = load (x + 3 * stride);
        const Vec t0 = x0 + x2, t1 = x0 - x2, t2 = x1 + x3, t3 = timesMinusI (x1 - x3);
        store (x, t0 + t2);
        store (x + stride, rotate (t0 - t2, w.w2));
        store (x + 2 * stride, rotate (t1 + t3, w.w1));
        store (x + 3 * stride, rotate (t1 - t3, w.w3));
    }

    void butterfly4 (double* x, int stride) noexcept
    {
        const Vec x0 = load (x), x1 = load (x + stride), x2 = load (x + 2 * stride), x3 = load (x + 3 * stride);
        const Vec t0 = x0 + x2, t1 = x0 - x2, t2 = x1 + x3, t3 = timesMinusI (x1 - x3);
        store (x, t0 + t2);
        store (x + stride, t0 - t2);
        store (x + 2 * stride, t1 + t3);
        store (x + 3 * stride, t1 - t3);
    }

    // One radix-4 stage of sub-transform length m (complex values) over consecutive groups. The
    // twiddle loop is the outer one, so each triple is made once and serves every group.
    template <typename Twiddles>
    void radix4Stage (double* a, int groups, int m, Twiddles&& twiddlesAt) noexcept
    {
        const int stride = m / 2;
        const int groupStride = 2 * m;
        for (int g = 0; g < groups; ++g)
            butterfly4 (a + g * groupStride, stride);
        for (int j = 1; j < m / 4; ++j)
        {
            const TwiddleTriple w = twiddlesAt (j);
            double* x = a + 2 * j;
            for (int g = 0; g < groups; ++g, x += groupStride)
                butterfly4 (x, stride, w);
        }
    }

    void radix2Pass (double* a, int pairs) noexcept
    {
        for (int p = 0; p < pairs; ++p, a += 4)
        {
            const Vec x0 = load (a), x1 = load (a + 2);
            store (a, x0 + x1);
            store (a + 2, x0 - x1);
        }
    }

    // Sub-transforms up to this many complex values run all their remaining stages while they sit in
    // the first-level cache, with twiddles from one small local table shared by all of them.
    constexpr int maxLeaf = 512;

    void leafStages (double* leaf, int length, const Rotation* table) noexcept
    {
        int m = length;
        for (; m >= 4; m /= 4)
        {
            const int s = length / m;
            radix4Stage (leaf, length / m, m, [table, s] (int j)
                         { return TwiddleTriple { table[j * s], table[2 * j * s], table[3 * j * s] }; });
        }
        if (m == 2)
            radix2Pass (leaf, length / 2);
    }

    int log2Of (int n) noexcept
    {
        int bits = 0;
        while ((1 << bits) < n)
            ++bits;
        return bits;
    }

    int reverseBits (int x, int bits) noexcept
    {
        int r = 0;
        for (int i = 0; i < bits; ++i, x >>= 1)
            r = (r << 1) | (x & 1);
        return r;
    }

    // Exchanges complex values i and j; with exchangeParts each also trades its real and imaginary part.
    template <bool exchangeParts>
    void exchange (double* a, int i, int j) noexcept
    {
        Vec x = load (a + 2 * i), y = load (a + 2 * j);
        if constexpr (exchangeParts)
        {
            x = swapParts (x);
            y = swapParts (y);
        }
        store (a + 2 * i, y);
        store (a + 2 * j, x);
    }

    template <bool exchangeParts>
    void visitReversedPair (double* a, int i, int j) noexcept
    {
        if (i < j)
            exchange<exchangeParts> (a, i, j);
        else if (exchangeParts && i == j)
            store (a + 2 * i, swapParts (load (a + 2 * i)));
    }

    // Bit-reversal permutation of m complex values. Indices are split into top, middle and bottom
    // bits; the values sharing a middle part form a small tile whose rows are whole cache lines, and
    // each tile is exchanged with the tile of the reversed middle part in one go.
    template <bool exchangeParts>
    void bitReverse (double* a, int m) noexcept
    {
        constexpr int tileBits = 2;
        constexpr int tile = 1 << tileBits;
        const int bits = log2Of (m);

        if (bits < 2 * tileBits)
        {
            for (int i = 0; i < m; ++i)
                visitReversedPair<exchangeParts> (a, i, reverseBits (i, bits));
            return;
        }

        const int middleBits = bits - 2 * tileBits;
        const int topShift = middleBits + tileBits;
        for (int middle = 0; middle < (1 << middleBits); ++middle)
        {
            const int reversedMiddle = reverseBits (middle, middleBits);
            if (reversedMiddle < middle)
                continue;
            for (int top = 0; top < tile; ++top)
                for (int bottom = 0; bottom < tile; ++bottom)
                {
                    const int i = (top << topShift) | (middle << tileBits) | bottom;
                    const int j = (reverseBits (bottom, tileBits) << topShift) | (reversedMiddle << tileBits)
                                  | reverseBits (top, tileBits);
                    if (middle != reversedMiddle)
                        exchange<exchangeParts> (a, i, j);
                    else
                        visitReversedPair<exchangeParts> (a, i, j);
                }
        }
    }

    // Forward complex DFT (negative exponent) of m values in place; with exchangeParts every output
    // has its parts traded, which turns a forward transform of part-traded input into an inverse one.
    template <bool exchangeParts>
    void complexFft (double* a, int m) noexcept
    {
        int length = m;
        for (; length > maxLeaf; length /= 4)
        {
            PhasorWalk walk (-2.0 * std::numbers::pi / length);
            radix4Stage (a, m / length, length, [&walk] (int j)
                         {
                             const Vec w1 = walk.at (j);
                             const Vec w2 = multiply (w1, w1);
                             const Vec w3 = multiply (w2, w1);
                             return TwiddleTriple { rotationOf (w1), rotationOf (w2), rotationOf (w3) };
                         });
        }

        Rotation table[3 * maxLeaf / 4];
        PhasorWalk walk (-2.0 * std::numbers::pi / length);
        for (int t = 0; t < 3 * length / 4; ++t)
            table[t] = rotationOf (walk.at (t));
        for (int leaf = 0; leaf < m; leaf += length)
            leafStages (a + 2 * leaf, length, table);

        bitReverse<exchangeParts> (a, m);
    }

    // Turns the spectrum Z of the n/2 complex values (x[2j], x[2j + 1]) into the packed spectrum of x.
    // Bins k and n/2 − k are made together from Z[k] and Z[n/2 − k].
    void splitSpectrum (double* a, int n) noexcept
    {
        const int half = n / 2;
        const double z0 = a[0], z1 = a[1];
        a[0] = z0 + z1;
        a[1] = z0 - z1;
        if (half >= 2)
            a[half + 1] = -a[half + 1];

        PhasorWalk walk (2.0 * std::numbers::pi / n);
        for (int k = 1; k < half / 2; ++k)
        {
            const Vec w = walk.at (k);
            const Vec twiddle = swapParts (w) * Vec { -0.5, -0.5 };
            double* lower = a + 2 * k;
            double* upper = a + 2 * (half - k);
            const Vec x = load (lower), y = conjugate (load (upper));
            const Vec even = (x + y) * Vec { 0.5, 0.5 };
            const Vec odd = multiply (x - y, twiddle);
            store (lower, even + odd);
            store (upper, conjugate (even - odd));
        }
    }

    // The inverse of splitSpectrum with the inverse transform's 1/(n/2) folded in. Each result is stored
    // with its parts traded, ready for the forward complex FFT to act as the inverse one.
    void mergeSpectrum (double* a, int n) noexcept
    {
        const int half = n / 2;
        const double h = 1.0 / n;
        const double x0 = a[0], xHalf = a[1];
        a[0] = (x0 - xHalf) * h;
        a[1] = (x0 + xHalf) * h;
        if (half >= 2)
        {
            const double re = a[half], im = a[half + 1];
            a[half] = -im * (2.0 * h);
            a[half + 1] = re * (2.0 * h);
        }

        PhasorWalk walk (2.0 * std::numbers::pi / n);
        for (int k = 1; k < half / 2; ++k)
        {
            const Vec w = walk.at (k);
            const Vec twiddle = swapParts (w) * Vec { -h, h };
            double* lower = a + 2 * k;
            double* upper = a + 2 * (half - k);
            const Vec x = load (lower), y = conjugate (load (upper));
            const Vec even = (x + y) * Vec { h, h };
            const Vec odd = multiply (x - y, twiddle);
            store (lower, swapParts (even + odd));
            store (upper, swapParts (conjugate (even - odd)));
        }
    }
} // namespace

void forwardRealFft (double* a, int n) noexcept
{
    complexFft<false> (a, n / 2);
    splitSpectrum (a, n);
}

void inverseRealFft (double* a, int n) noexcept
{
    mergeSpectrum (a, n);
    complexFft<true> (a, n / 2);
}

// The even outputs come straight out of one real FFT of y[j] = ½(a[j] + a[n − j]) − sin(πj/n)·(a[j] − a[n − j]);
// its imaginary parts are the differences of neighbouring odd outputs, which a running sum resolves
// from the first odd output, summed directly. The factor 1/n is applied to y.
void cosineTransform (double* a, int n) noexcept
{
    const double scale = 1.0 / n;
    double firstOdd = 0.5 * (a[0] - a[n]);
    a[0] = 0.5 * (a[0] + a[n]) * scale;
    a[n / 2] *= scale;

    PhasorWalk walk (std::numbers::pi / n);
    for (int j = 1; j < n / 2; ++j)
    {
        const Vec w = walk.at (j);
        const double lower = a[j], upper = a[n - j];
        const double mean = 0.5 * (lower + upper), difference = lower - upper;
        firstOdd += w[0] * difference;
        a[j] = (mean - w[1] * difference) * scale;
        a[n - j] = (mean + w[1] * difference) * scale;
    }

    forwardRealFft (a, n);

    a[n] = a[1];
    double odd = firstOdd * scale;
    a[1] = odd;
    for (int k = 3; k < n; k += 2)
    {
        odd -= a[k];
        a[k] = odd;
    }
}

} // namespace velvra
