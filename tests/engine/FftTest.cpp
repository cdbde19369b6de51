// The real FFT pair and the cosine transform against direct long-double sums, known transform
// pairs at every size, round trips and NaN propagation, for every compiled copy this processor can
// run; the identities between the copies and the choice among them; calls from several threads.
#include "Fft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{

constexpr int largestFft = 32768;
constexpr int largestCosine = 16384;
// The direct sums are O(n²); beyond this size the known pairs and round trips carry the checks.
constexpr int largestDirect = 4096;
constexpr long double pi = std::numbers::pi_v<long double>;
constexpr double guard = 12345.0;

enum class Transform
{
    forward,
    inverse,
    cosine
};

using Entry = void (*) (double*, int) noexcept;

// One compiled copy of the three transforms (on x86 each instruction set's; elsewhere the one the
// build has), and whether this processor can run it.
struct Copy
{
    const char* name;
    bool (*runsHere)();
    Entry forward, inverse, cosine;

    Entry operator[] (Transform transform) const
    {
        return transform == Transform::forward ? forward : transform == Transform::inverse ? inverse : cosine;
    }
};

bool always() { return true; }

#if VELVRA_FFT_X86_COPIES
bool hasAvx() { return __builtin_cpu_supports ("avx"); }
bool hasAvx2AndFma() { return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma"); }

const Copy sse2Copy { "Sse2", always, velvra::sse2::forwardRealFft, velvra::sse2::inverseRealFft, velvra::sse2::cosineTransform };
const Copy avxCopy { "Avx", hasAvx, velvra::avx::forwardRealFft, velvra::avx::inverseRealFft, velvra::avx::cosineTransform };
const Copy fmaCopy { "Avx2Fma", hasAvx2AndFma, velvra::avx2Fma::forwardRealFft, velvra::avx2Fma::inverseRealFft,
                     velvra::avx2Fma::cosineTransform };
#endif

const Copy chosenCopy { "Chosen", always, velvra::forwardRealFft, velvra::inverseRealFft, velvra::cosineTransform };

std::vector<Copy> copies()
{
#if VELVRA_FFT_X86_COPIES
    return { sse2Copy, avxCopy, fmaCopy };
#else
    return { chosenCopy };
#endif
}

std::vector<int> powersOfTwo (int largest)
{
    std::vector<int> sizes;
    for (int n = 2; n <= largest; n *= 2)
        sizes.push_back (n);
    return sizes;
}

int log2Of (int n)
{
    return (int) std::lround (std::log2 (n));
}

// Runs the copy's transform on a copy of values (n values, n + 1 for the cosine transform)
// followed by guard values, and checks that the guards are untouched.
std::vector<double> transformedBy (const Copy& copy, Transform transform, std::vector<double> values, int n)
{
    const std::size_t used = values.size();
    values.resize (used + 2, guard);
    copy[transform](values.data(), n);
    EXPECT_EQ (values[used], guard) << "n = " << n;
    EXPECT_EQ (values[used + 1], guard) << "n = " << n;
    values.resize (used);
    return values;
}

std::vector<double> randomValues (int count, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> uniform (-1.0, 1.0);
    std::vector<double> values ((std::size_t) count);
    for (double& v : values)
        v = uniform (random);
    return values;
}

double maxAbs (const std::vector<double>& values)
{
    double m = 0.0;
    for (double v : values)
        m = std::max (m, std::abs (v));
    return m;
}

double norm (const std::vector<double>& values)
{
    double s = 0.0;
    for (double v : values)
        s += v * v;
    return std::sqrt (s);
}

// A few hundred ulps of the values' scale per stage of the transform: far below any fault of
// layout, sign or scaling, and well below what a drifting twiddle would cost.
double tolerance (int n, double scale)
{
    return 1e-14 * std::max (1, log2Of (n)) * scale;
}

// X[k] = Σ x[j]·e^(−2πi·jk/n) in the packed layout, summed in long double.
std::vector<long double> directPackedDft (const std::vector<double>& x)
{
    const int n = (int) x.size();
    std::vector<long double> c ((std::size_t) n), s ((std::size_t) n);
    for (int t = 0; t < n; ++t)
    {
        c[(std::size_t) t] = std::cos (2 * pi * t / n);
        s[(std::size_t) t] = std::sin (2 * pi * t / n);
    }
    std::vector<long double> packed ((std::size_t) n);
    for (int k = 0; k <= n / 2; ++k)
    {
        long double re = 0, im = 0;
        for (int j = 0; j < n; ++j)
        {
            const auto t = (std::size_t) ((long long) j * k % n);
            re += x[(std::size_t) j] * c[t];
            im -= x[(std::size_t) j] * s[t];
        }
        if (k == 0)
            packed[0] = re;
        else if (k == n / 2)
            packed[1] = re;
        else
        {
            packed[(std::size_t) (2 * k)] = re;
            packed[(std::size_t) (2 * k + 1)] = im;
        }
    }
    return packed;
}

// c[k] = (1/n)·(a[0]/2 + Σ_{j=1}^{n−1} a[j]·cos(πjk/n) + (−1)^k·a[n]/2), summed in long double.
std::vector<long double> directCosine (const std::vector<double>& a)
{
    const int n = (int) a.size() - 1;
    std::vector<long double> c ((std::size_t) (2 * n));
    for (int t = 0; t < 2 * n; ++t)
        c[(std::size_t) t] = std::cos (pi * t / n);
    std::vector<long double> out ((std::size_t) (n + 1));
    for (int k = 0; k <= n; ++k)
    {
        long double sum = a[0] / 2.0L + (k % 2 == 0 ? 1 : -1) * a[(std::size_t) n] / 2.0L;
        for (int j = 1; j < n; ++j)
            sum += a[(std::size_t) j] * c[(std::size_t) ((long long) j * k % (2 * n))];
        out[(std::size_t) k] = sum / n;
    }
    return out;
}

template <typename Expected>
void expectClose (const std::vector<double>& actual, const Expected& expected, double tol, int n)
{
    for (std::size_t i = 0; i < actual.size(); ++i)
        ASSERT_NEAR (actual[i], (double) expected[i], tol) << "n = " << n << ", index " << i;
}

class FftCopy : public testing::TestWithParam<Copy>
{
protected:
    void SetUp() override
    {
        if (! GetParam().runsHere())
            GTEST_SKIP() << "this processor cannot run the " << GetParam().name << " copy";
    }

    std::vector<double> transformed (Transform transform, const std::vector<double>& values, int n) const
    {
        return transformedBy (GetParam(), transform, values, n);
    }
};

TEST_P (FftCopy, ForwardMatchesTheDirectDft)
{
    for (int n : powersOfTwo (largestDirect))
    {
        const std::vector<double> x = randomValues (n, (unsigned) n);
        expectClose (transformed (Transform::forward, x, n), directPackedDft (x), tolerance (n, norm (x)), n);
    }
}

TEST_P (FftCopy, InverseUndoesForward)
{
    for (int n : powersOfTwo (largestFft))
    {
        const std::vector<double> x = randomValues (n, (unsigned) n + 1);
        const std::vector<double> back = transformed (Transform::inverse, transformed (Transform::forward, x, n), n);
        expectClose (back, x, tolerance (n, maxAbs (x)), n);
    }
}

TEST_P (FftCopy, CosineTransformMatchesTheDirectSum)
{
    for (int n : powersOfTwo (largestDirect))
    {
        const std::vector<double> a = randomValues (n + 1, (unsigned) n + 2);
        expectClose (transformed (Transform::cosine, a, n), directCosine (a), tolerance (n, maxAbs (a)), n);
    }
}

// Transform pairs known in closed form, checked at every size. The impulses away from 0 pin down
// the sign of the exponent and the order of the bins.
struct KnownPair
{
    const char* name;
    Transform transform;
    long double (*input) (int j, int n);
    long double (*output) (int i, int n);
};

long double impulseSpectrum (int position, int i, int n)
{
    if (i == 0)
        return 1;
    if (i == 1)
        return position % 2 == 0 ? 1 : -1;
    const long double angle = 2 * pi * (long double) ((long long) position * (i / 2) % n) / n;
    return i % 2 == 0 ? std::cos (angle) : -std::sin (angle);
}

const KnownPair knownPairs[] = {
    { "forward of an impulse at 0", Transform::forward, [] (int j, int) -> long double { return j == 0; },
      [] (int i, int) -> long double { return i < 2 || i % 2 == 0; } },
    { "forward of an impulse at 1", Transform::forward, [] (int j, int) -> long double { return j == 1; },
      [] (int i, int n) { return impulseSpectrum (1, i, n); } },
    { "forward of an impulse at n − 1", Transform::forward, [] (int j, int n) -> long double { return j == n - 1; },
      [] (int i, int n) { return impulseSpectrum (n - 1, i, n); } },
    { "forward of an impulse at 3n/8 + 1", Transform::forward, [] (int j, int n) -> long double { return j == 3 * n / 8 + 1; },
      [] (int i, int n) { return impulseSpectrum (3 * n / 8 + 1, i, n); } },
    { "forward of a constant", Transform::forward, [] (int, int) -> long double { return 0.75; },
      [] (int i, int n) -> long double { return i == 0 ? 0.75L * n : 0; } },
    { "inverse of n at DC", Transform::inverse, [] (int j, int n) -> long double { return j == 0 ? n : 0; },
      [] (int, int) -> long double { return 1; } },
    { "cosine transform of ones", Transform::cosine, [] (int, int) -> long double { return 1; },
      [] (int i, int) -> long double { return i == 0; } },
    { "cosine transform of alternating signs", Transform::cosine, [] (int j, int) -> long double { return j % 2 == 0 ? 1 : -1; },
      [] (int i, int n) -> long double { return i == n; } },
};

TEST_P (FftCopy, KnownTransformPairsAtEverySize)
{
    for (const KnownPair& pair : knownPairs)
    {
        SCOPED_TRACE (pair.name);
        const bool cosine = pair.transform == Transform::cosine;
        for (int n : powersOfTwo (cosine ? largestCosine : largestFft))
        {
            const int count = cosine ? n + 1 : n;
            std::vector<double> input ((std::size_t) count);
            std::vector<long double> expected ((std::size_t) count);
            for (int i = 0; i < count; ++i)
            {
                input[(std::size_t) i] = (double) pair.input (i, n);
                expected[(std::size_t) i] = pair.output (i, n);
            }
            expectClose (transformed (pair.transform, input, n), expected, tolerance (n, maxAbs (input)), n);
        }
    }
}

// A NaN in the first value enters every output with a nonzero weight: all outputs of the inverse
// and the cosine transform, and every real part of the forward transform (its imaginary parts
// weigh the first value by zero).
TEST_P (FftCopy, NotANumberInTheFirstValueReachesEveryOutputItWeighs)
{
    for (Transform transform : { Transform::forward, Transform::inverse, Transform::cosine })
        for (int n : { 2, 64, 4096 })
        {
            std::vector<double> values = randomValues (transform == Transform::cosine ? n + 1 : n, 7);
            values[0] = std::numeric_limits<double>::quiet_NaN();
            const std::vector<double> out = transformed (transform, values, n);
            for (std::size_t i = 0; i < out.size(); ++i)
                if (transform != Transform::forward || i == 1 || i % 2 == 0)
                    ASSERT_TRUE (std::isnan (out[i])) << "transform " << (int) transform << ", n = " << n << ", index " << i;
        }
}

INSTANTIATE_TEST_SUITE_P (EveryCopy, FftCopy, testing::ValuesIn (copies()),
                          [] (const testing::TestParamInfo<Copy>& info) { return std::string (info.param.name); });

#if VELVRA_FFT_X86_COPIES
// Calls each transform of two copies on the same random values at every size and hands both
// results to check.
template <typename Check>
void compareCopies (const Copy& a, const Copy& b, Check&& check)
{
    for (Transform transform : { Transform::forward, Transform::inverse, Transform::cosine })
    {
        const bool cosine = transform == Transform::cosine;
        for (int n : powersOfTwo (cosine ? largestCosine : largestFft))
        {
            const std::vector<double> values = randomValues (cosine ? n + 1 : n, (unsigned) n + 3);
            SCOPED_TRACE (testing::Message() << "transform " << (int) transform << ", n = " << n);
            check (transformedBy (a, transform, values, n), transformedBy (b, transform, values, n), n, tolerance (n, norm (values)));
        }
    }
}

// Each call takes the fastest copy the processor can run, whose results it returns unchanged.
TEST (FftCopies, EachCallRunsTheBestCopyThisProcessorCan)
{
    const Copy& best = hasAvx2AndFma() ? fmaCopy : hasAvx() ? avxCopy : sse2Copy;
    compareCopies (chosenCopy, best, [] (const auto& chosen, const auto& expected, int, double) { EXPECT_EQ (chosen, expected); });
}

// The SSE2 and AVX copies do the same IEEE operations in the same order.
TEST (FftCopies, SseAndAvxCopiesAgreeBitForBit)
{
    if (! hasAvx())
        GTEST_SKIP() << "this processor cannot run the AVX copy";
    compareCopies (sse2Copy, avxCopy, [] (const auto& sse2, const auto& avx, int, double) { EXPECT_EQ (sse2, avx); });
}

// The FMA copy rounds some products together with the following sum: its results move within
// rounding error, not beyond.
TEST (FftCopies, FmaCopyStaysWithinRoundingErrorOfTheSseCopy)
{
    if (! hasAvx2AndFma())
        GTEST_SKIP() << "this processor cannot run the AVX2 + FMA copy";
    compareCopies (sse2Copy, fmaCopy, [] (const auto& sse2, const auto& fma, int n, double tol) { expectClose (fma, sse2, tol, n); });
}
#endif

// The transforms keep nothing between calls, so threads working on their own arrays at the same
// time get exactly what one thread gets.
TEST (Fft, ConcurrentCallsGiveTheSingleThreadedResult)
{
    const int n = largestFft;
    const std::vector<double> x = randomValues (n + 1, 11);
    const auto work = [&]
    {
        std::vector<double> values = x;
        velvra::forwardRealFft (values.data(), n);
        velvra::inverseRealFft (values.data(), n);
        velvra::cosineTransform (values.data(), n / 2);
        return values;
    };
    const std::vector<double> reference = work();

    std::vector<std::vector<double>> results (4);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back ([&]
                              {
                                  for (int repeat = 0; repeat < 20; ++repeat)
                                      result = work();
                              });
    for (auto& thread : threads)
        thread.join();
    for (const auto& result : results)
        EXPECT_EQ (result, reference);
}

} // namespace
