// Two-lane SSE2 log, exp, sin/cos and pow for the 32-bit x86 build, where glibc has no vector
// maths and its scalar functions run on the x87 unit. xsimd's own functions of these names are
// slower than these kernels, sin/cos the most, and its pow loses IEEE results such as
// pow (0, -1) = inf, so the kernels are the classic fdlibm reductions and polynomials written on
// xsimd's SSE2 batches (bench/EngineBench gives their share of a frame). Each lane's fast path
// covers the arguments whose result is a normal number, and any other lane (zero, negative,
// subnormal, NaN, infinity, huge) is handed to the ordinary function, so that IEEE rules hold
// exactly there.
#include "BinMath.h"

#if defined(__SSE2__)

#include <xsimd/xsimd.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

// The kernels are small and called once per pair; a call would pass the batches through memory
// on 32-bit x86.
#define VELVRA_KERNEL_INLINE [[gnu::always_inline]] inline

namespace velvra::sse2
{

namespace
{
    using Arch = xsimd::sse2;
    using Doubles = xsimd::batch<double, Arch>;
    using Bits = xsimd::batch<std::uint64_t, Arch>;
    using Mask = xsimd::batch_bool<double, Arch>;

    VELVRA_KERNEL_INLINE Bits bitsOf (Doubles x) noexcept { return xsimd::bitwise_cast<Bits> (x); }
    VELVRA_KERNEL_INLINE Doubles doublesOf (Bits x) noexcept { return xsimd::bitwise_cast<Doubles> (x); }

    // Adding 1.5 · 2^52 rounds to the nearest integer (ties to even) and leaves that integer, as
    // two's complement, in the low bits of the sum.
    constexpr double roundingShift = 0x1.8p52;

    // 2^n for an integral n in [-1022, 1023].
    VELVRA_KERNEL_INLINE Doubles powerOfTwo (Doubles n) noexcept
    {
        return doublesOf ((bitsOf (n + Doubles (roundingShift)) + Bits (1023)) << 52);
    }

    constexpr double ln2Hi = 6.93147180369123816490e-01; // 32 significant bits: k · ln2Hi is exact
    constexpr double ln2Lo = 1.90821492927058770002e-10;

    // x = 2^k · (1 + f) with 1 + f in [√½, √2), for a positive normal x.
    struct Reduced
    {
        Doubles k, f;
    };

    VELVRA_KERNEL_INLINE Reduced splitExponent (Doubles x) noexcept
    {
        // Moves the mantissa's split point from 2 to √2 before the exponent is read off.
        const Bits shifted = bitsOf (x) + Bits (0x00095f6200000000ull);
        const Doubles k = doublesOf ((shifted >> 52) | Bits (0x4330000000000000ull)) - Doubles (0x1p52 + 1023.0);
        const Doubles m = doublesOf ((shifted & Bits (0x000fffffffffffffull)) + Bits (0x3fe6a09e00000000ull));
        return { k, m - Doubles (1.0) };
    }

    // log (1 + f) = f − hfsq + tail, kept apart so that log can add k · ln2 in the order that
    // keeps its error below one ulp.
    struct LogParts
    {
        Doubles tail, hfsq;
    };

    VELVRA_KERNEL_INLINE LogParts logOfOnePlus (Doubles f) noexcept
    {
        const Doubles s = f / (Doubles (2.0) + f);
        const Doubles z = s * s, w = z * z;
        // The polynomials are evaluated in halves (Estrin's scheme) rather than by Horner's rule,
        // which shortens each pair's chain of dependent operations.
        const Doubles w2 = w * w;
        const Doubles t1 = w * ((Doubles (3.999999999940941908e-01) + w * Doubles (2.222219843214978396e-01)) + w2 * Doubles (1.531383769920937332e-01));
        const Doubles t2 = z * ((Doubles (6.666666666666735130e-01) + w * Doubles (2.857142874366239149e-01)) + w2 * (Doubles (1.818357216161805012e-01) + w * Doubles (1.479819860511658591e-01)));
        const Doubles hfsq = Doubles (0.5) * f * f;
        return { s * (hfsq + t1 + t2), hfsq };
    }

    VELVRA_KERNEL_INLINE Mask isPositiveNormal (Doubles x) noexcept
    {
        return x >= Doubles (std::numeric_limits<double>::min()) && x <= Doubles (std::numeric_limits<double>::max());
    }

    // r − r² · P(r²) for the rational approximation of e^r on |r| ≤ ln2 / 2.
    VELVRA_KERNEL_INLINE Doubles expRemez (Doubles r) noexcept
    {
        const Doubles t = r * r;
        const Doubles t2 = t * t;
        return r - t * ((Doubles (1.66666666666666019037e-01) + t * Doubles (-2.77777777770155933842e-03)) + t2 * (Doubles (6.61375632143793436117e-05) + t * Doubles (-1.65339022054652515390e-06)) + (t2 * t2) * Doubles (4.13813679705723846039e-08));
    }

    // exp (x) = y · 2^k with y in [0.7, 1.42], for |x| ≤ 708.
    VELVRA_KERNEL_INLINE Doubles expMantissa (Doubles x, Doubles& k) noexcept
    {
        k = (x * Doubles (1.44269504088896338700e+00) + Doubles (roundingShift)) - Doubles (roundingShift);
        const Doubles hi = x - k * Doubles (ln2Hi);
        const Doubles lo = k * Doubles (ln2Lo);
        const Doubles r = hi - lo;
        const Doubles c = expRemez (r);
        return Doubles (1.0) - ((lo - (r * c) / (Doubles (2.0) - c)) - hi);
    }

    // e^r for |r| ≤ ln2 / 2, already reduced.
    VELVRA_KERNEL_INLINE Doubles expOfReduced (Doubles r) noexcept
    {
        const Doubles c = expRemez (r);
        return Doubles (1.0) - ((r * c) / (c - Doubles (2.0)) - r);
    }

    // Stores a pair's results; lanes whose fast path does not hold get the ordinary function.
    // x may equal out.
    template <typename Scalar>
    void storePair (Doubles result, Mask fast, const double* x, double* out, int lanes, Scalar scalar) noexcept
    {
        if (lanes == 2 && xsimd::all (fast))
        {
            result.store_unaligned (out);
            return;
        }
        alignas (16) double values[2], flags[2];
        result.store_aligned (values);
        xsimd::bitwise_cast (fast).store_aligned (flags);
        for (int i = 0; i < lanes; ++i)
            out[i] = std::bit_cast<std::uint64_t> (flags[i]) != 0 ? values[i] : scalar (x[i]);
    }

    // Runs kernel over pairs; an odd last value is computed in a pair of its own so that every
    // value's result is the same wherever it stands.
    template <typename Kernel>
    void forEachPair (const double* x, std::size_t count, Kernel kernel) noexcept
    {
        std::size_t i = 0;
        for (; i + 2 <= count; i += 2)
            kernel (Doubles::load_unaligned (x + i), i, 2);
        if (i < count)
            kernel (Doubles (x[i]), i, 1);
    }

    VELVRA_KERNEL_INLINE Doubles logKernel (Doubles v, Mask& fast) noexcept
    {
        const auto [k, f] = splitExponent (v);
        const auto [tail, hfsq] = logOfOnePlus (f);
        fast = isPositiveNormal (v);
        return tail + k * Doubles (ln2Lo) - hfsq + f + k * Doubles (ln2Hi);
    }

    VELVRA_KERNEL_INLINE Doubles expKernel (Doubles v, Mask& fast) noexcept
    {
        Doubles k;
        const Doubles y = expMantissa (v, k);
        fast = xsimd::abs (v) <= Doubles (708.0);
        return y * powerOfTwo (k);
    }

    // Beyond 2^20 · π/2 the three-part reduction constant is no longer exact when multiplied by
    // the quadrant count.
    constexpr double largestFastAngle = 1647099.0;

    VELVRA_KERNEL_INLINE Mask sinCosKernel (Doubles v, Doubles& sine, Doubles& cosine) noexcept
    {
        const Doubles shifted = v * Doubles (6.36619772367581382433e-01) + Doubles (roundingShift);
        const Bits quadrant = bitsOf (shifted);
        const Doubles n = shifted - Doubles (roundingShift);

        // v − n · π/2 with π/2 in four parts, the first three of 33 bits.
        Doubles r = v - n * Doubles (1.57079632673412561417e+00);
        r = r - n * Doubles (6.07710050630396597660e-11);
        r = r - n * Doubles (2.02226624871116645580e-21);
        r = r - n * Doubles (8.47842766036889956997e-32);

        const Doubles z = r * r, w = z * z;
        const Doubles sinTail = Doubles (8.33333333332248946124e-03) + z * (Doubles (-1.98412698298579493134e-04) + z * Doubles (2.75573137070700676789e-06))
                                + z * w * (Doubles (-2.50507602534068634195e-08) + z * Doubles (1.58969099521155010221e-10));
        // The sign of r is or-ed back in, because r + 0 would turn −0 into +0 (elsewhere the
        // result already has r's sign).
        const Doubles sinR = (r + z * r * (Doubles (-1.66666666666666324348e-01) + z * sinTail)) | (r & Doubles (-0.0));

        const Doubles cosTail = z * (Doubles (4.16666666666666019037e-02) + z * (Doubles (-1.38888888888741095749e-03) + z * Doubles (2.48015872894767294178e-05)))
                                + w * w * (Doubles (-2.75573143513906633035e-07) + z * (Doubles (2.08757232129817482790e-09) + z * Doubles (-1.13596475577881948265e-11)));
        const Doubles hz = Doubles (0.5) * z;
        const Doubles oneMinusHz = Doubles (1.0) - hz;
        const Doubles cosR = oneMinusHz + (((Doubles (1.0) - oneMinusHz) - hz) + z * cosTail);

        // Quadrant 1 and 3 swap sine and cosine; the sine is negated in quadrants 2 and 3, the
        // cosine in 1 and 2.
        const Mask odd = doublesOf ((quadrant & Bits (1)) | Bits (0x4330000000000000ull)) != Doubles (0x1p52);
        const Bits sinSign = (quadrant & Bits (2)) << 62;
        const Bits cosSign = ((quadrant + Bits (1)) & Bits (2)) << 62;
        const Bits swap = (bitsOf (sinR) ^ bitsOf (cosR)) & xsimd::bitwise_cast<Bits> (xsimd::bitwise_cast (odd));
        sine = doublesOf (bitsOf (sinR) ^ swap ^ sinSign);
        cosine = doublesOf (bitsOf (cosR) ^ swap ^ cosSign);
        return xsimd::abs (v) <= Doubles (largestFastAngle);
    }

    // pow (x, p) = 2^(k·p) · e^(p · log (1 + f)) = 2^n · e^r with n the nearest integer to the
    // whole exponent in base 2. k · p is kept exact (p in two halves short enough that k times
    // either is exact), so that the large part of the exponent costs no accuracy.
    struct Exponent
    {
        double p, high, lowLn2, log2e;
    };

    // Beyond this |p| the split products need not be exact; such rows take the ordinary function.
    constexpr double largestFastExponent = 1e6;

    Exponent splitExponentOf (double p) noexcept
    {
        const double high = std::bit_cast<double> (std::bit_cast<std::uint64_t> (p) & ~((std::uint64_t (1) << 27) - 1));
        return { p, high, (p - high) * 0.693147180559945309417, p * 1.44269504088896338700 };
    }

    VELVRA_KERNEL_INLINE Doubles powKernel (const Exponent& e, Doubles v, Mask& fast) noexcept
    {
        const auto [k, f] = splitExponent (v);
        const auto [tail, hfsq] = logOfOnePlus (f);
        const Doubles logMantissa = tail - hfsq + f;

        const Doubles whole = k * Doubles (e.high);
        const Doubles n = (whole + logMantissa * Doubles (e.log2e) + Doubles (roundingShift)) - Doubles (roundingShift);
        const Doubles r = (whole - n) * Doubles (0.693147180559945309417) + (k * Doubles (e.lowLn2) + Doubles (e.p) * logMantissa);
        fast = isPositiveNormal (v) && xsimd::abs (n) <= Doubles (1020.0);
        // Slow lanes get a harmless scale of 2^0 (the and clears n).
        return expOfReduced (r) * powerOfTwo (n & xsimd::bitwise_cast (fast));
    }
}

void logOf (const double* x, double* out, std::size_t count) noexcept
{
    forEachPair (x, count, [=] (Doubles v, std::size_t i, int lanes) {
        Mask fast;
        const Doubles result = logKernel (v, fast);
        storePair (result, fast, x + i, out + i, lanes, [] (double a) { return std::log (a); });
    });
}

void expOf (const double* x, double* out, std::size_t count) noexcept
{
    forEachPair (x, count, [=] (Doubles v, std::size_t i, int lanes) {
        Mask fast;
        const Doubles result = expKernel (v, fast);
        storePair (result, fast, x + i, out + i, lanes, [] (double a) { return std::exp (a); });
    });
}

void sinCosOf (const double* x, double* sines, double* cosines, std::size_t count) noexcept
{
    forEachPair (x, count, [=] (Doubles v, std::size_t i, int lanes) {
        Doubles sine, cosine;
        const Mask fast = sinCosKernel (v, sine, cosine);
        // Cosines first: sines may overwrite x.
        storePair (cosine, fast, x + i, cosines + i, lanes, [] (double a) { return std::cos (a); });
        storePair (sine, fast, x + i, sines + i, lanes, [] (double a) { return std::sin (a); });
    });
}

void raiseToPowerOf (double* x, std::size_t count, double p) noexcept
{
    if (! (std::abs (p) <= largestFastExponent))
    {
        for (std::size_t i = 0; i < count; ++i)
            x[i] = std::pow (x[i], p);
        return;
    }
    const Exponent e = splitExponentOf (p);
    // Silence makes whole rows of zeros, which are kept off the ordinary function: pow (±0, p) is
    // +0 for every p > 0 but the odd integers.
    const bool zeroGivesZero = p > 0.0 && std::fmod (p, 2.0) != 1.0;
    forEachPair (x, count, [=, &e] (Doubles v, std::size_t i, int lanes) {
        Mask fast;
        Doubles result = powKernel (e, v, fast);
        if (zeroGivesZero && ! xsimd::all (fast))
        {
            const Mask zero = v == Doubles (0.0);
            fast = fast || zero;
            result = xsimd::bitwise_andnot (xsimd::bitwise_cast (zero), result); // ~zero & result
        }
        storePair (result, fast, x + i, x + i, lanes, [p] (double a) { return std::pow (a, p); });
    });
}

} // namespace velvra::sse2

#endif
