// The real FFT pair on a half-length complex FFT, and the cosine transform on a real FFT of its
// own length.
#pragma once

#include "ComplexFft.h"

#include <algorithm>
#include <utility>

namespace velvra
{
namespace
{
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
} // namespace
} // namespace velvra
