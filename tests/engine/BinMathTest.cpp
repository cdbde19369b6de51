// The per-bin log, exp, sin/cos and pow of every build (and the SSE2 kernels on every x86 build)
// against long-double references on typical, tiny, huge, zero, negative, NaN and infinite
// arguments: a few ulp where the result is finite and non-zero, the IEEE result exactly elsewhere,
// for every value both inside a row and alone.
#include "BinMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace
{

using Limits = std::numeric_limits<double>;
constexpr double nan = Limits::quiet_NaN();
constexpr double inf = Limits::infinity();
constexpr double subnormal = Limits::denorm_min() * 12345.0;
constexpr int allowedUlps = 4;

struct Implementation
{
    const char* name;
    void (*log) (const double*, double*, std::size_t);
    void (*exp) (const double*, double*, std::size_t);
    void (*sinCos) (const double*, double*, double*, std::size_t);
    void (*pow) (double*, std::size_t, double);
};

std::vector<Implementation> implementations()
{
    std::vector<Implementation> all { { "Build", velvra::logOf, velvra::expOf, velvra::sinCosOf, velvra::raiseToPowerOf } };
#if defined(__SSE2__)
    all.push_back ({ "Sse2", velvra::sse2::logOf, velvra::sse2::expOf, velvra::sse2::sinCosOf, velvra::sse2::raiseToPowerOf });
#endif
    return all;
}

// Distance in representable doubles (the bit patterns of doubles of one sign are ordered).
std::int64_t ulpsBetween (double a, double b)
{
    if (std::signbit (a) != std::signbit (b))
        return std::numeric_limits<std::int64_t>::max();
    auto ordered = [] (double v) {
        const auto bits = std::bit_cast<std::int64_t> (v);
        return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
    };
    const std::int64_t d = ordered (a) - ordered (b);
    return d < 0 ? -d : d;
}

void expectClose (double result, long double reference, const std::string& what, std::int64_t ulps = allowedUlps)
{
    const double expected = (double) reference;
    if (std::isnan (expected))
        EXPECT_TRUE (std::isnan (result)) << what << " gave " << result;
    else if (std::isinf (expected) || expected == 0.0)
        EXPECT_TRUE (result == expected && std::signbit (result) == std::signbit (expected))
            << what << " gave " << result << ", expected " << expected;
    else
        EXPECT_LE (ulpsBetween (result, expected), ulps) << what << " gave " << result << ", expected " << expected;
}

std::string describe (const std::string& f, double x)
{
    char text[40];
    std::snprintf (text, sizeof (text), "(%.17g)", x);
    return f + text;
}

// Runs a kernel over the whole table in one row (an odd count, so that the last value is a
// lane of its own) and over each value alone, so that every lane and tail position is checked.
template <typename Row, typename Reference>
void expectRowMatches (const std::string& name, const std::vector<double>& args, Row row, Reference reference,
                       std::int64_t ulps = allowedUlps)
{
    const std::size_t n = args.size();
    std::vector<double> whole (n);
    row (args.data(), whole.data(), n);
    for (std::size_t i = 0; i < n; ++i)
    {
        double single = 0.0;
        row (&args[i], &single, 1);
        const long double expected = reference ((long double) args[i]);
        expectClose (whole[i], expected, describe (name, args[i]), ulps);
        expectClose (single, expected, describe (name, args[i]) + " alone", ulps);
    }
}

const std::vector<double> logArguments { 1.0, 0.5, 2.0, 0.7071067811865476, 1.4142135623730951, 3.0, 1.0 + 1e-15, 0.9999999,
                                         1e-5, 123.456, 1e-300, 1e300, Limits::max(), Limits::min(), subnormal,
                                         0.0, -0.0, -1.0, -inf, nan, inf };

const std::vector<double> expArguments { 0.0, -0.0, 1.0, -1.0, 0.5, 1e-20, -1e-20, 10.0, -10.0, 0.34657359, 700.0, 708.5, 709.7,
                                         710.0, -700.0, -708.5, -740.0, -746.0, 1e300, -1e300, nan, inf, -inf };

const std::vector<double> angleArguments { 0.0, -0.0, 1e-20, -1e-300, subnormal, 0.25, 0.5, -0.5, 0.7853981633974483, 1.0,
                                           1.5707963267948966, 2.0, 3.141592653589793, -3.141592653589793, 10.0,
                                           -10.0, 355.0, 1000.5, 1e5, 1.6e6, 2e6, 1e22, 1e300, -1e300, nan, inf, -inf };

const std::vector<double> powBases { 1.0, 0.5, 2.0, 7.0, 1e-10, 0.3, 12345.6, 1e-300, 1e300, Limits::max(), Limits::min(), subnormal,
                                     0.0, -0.0, -2.0, -0.5, nan, inf, -inf };

const std::vector<double> powExponents { 0.8, 1.25, 0.5, 2.0, 3.0, -1.5, -1.0, 0.0, 1e-20, 300.0, nan, inf, -inf };

class BinMathTest : public ::testing::TestWithParam<Implementation>
{
};

TEST_P (BinMathTest, LogMatchesLongDouble)
{
    expectRowMatches ("log", logArguments, GetParam().log, [] (long double x) { return std::log (x); });
}

TEST_P (BinMathTest, ExpMatchesLongDouble)
{
    expectRowMatches ("exp", expArguments, GetParam().exp, [] (long double x) { return std::exp (x); });
}

TEST_P (BinMathTest, SinAndCosMatchLongDouble)
{
    auto sinCos = GetParam().sinCos;
    expectRowMatches (
        "sin", angleArguments,
        [&] (const double* x, double* s, std::size_t n) { // in place, as the frame code calls it
            std::vector<double> c (n);
            std::copy_n (x, n, s);
            sinCos (s, s, c.data(), n);
        },
        [] (long double x) { return std::sin (x); });
    expectRowMatches (
        "cos", angleArguments,
        [&] (const double* x, double* c, std::size_t n) {
            std::vector<double> s (n);
            sinCos (x, s.data(), c, n);
        },
        [] (long double x) { return std::cos (x); });
}

// pow rounds products that grow with |p|, so its error may grow by about one ulp per unit of |p|.
std::int64_t powUlps (double p) { return allowedUlps + (std::isfinite (p) ? (std::int64_t) std::ceil (std::abs (p)) : 0); }

TEST_P (BinMathTest, PowMatchesLongDouble)
{
    for (const double p : powExponents)
        expectRowMatches (
            describe ("pow with p = ", p) + " at x = ", powBases,
            [&] (const double* x, double* result, std::size_t n) {
                std::copy_n (x, n, result);
                GetParam().pow (result, n, p);
            },
            [p] (long double x) { return std::pow (x, (long double) p); }, powUlps (p));
}

// A row as the frame code sees it: thousands of spectral magnitudes and phases, every one checked.
TEST_P (BinMathTest, LongRowsOfTypicalValues)
{
    std::vector<double> x (4097), out (x.size()), cosines (x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = 1e-6 + 1e-3 * (double) (i * i % 10007);
    GetParam().log (x.data(), out.data(), x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        expectClose (out[i], std::log ((long double) x[i]), describe ("log", x[i]));

    out = x;
    GetParam().pow (out.data(), out.size(), 0.8);
    for (std::size_t i = 0; i < x.size(); ++i)
        expectClose (out[i], std::pow ((long double) x[i], 0.8L), describe ("pow 0.8", x[i]));

    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = 0.01 * (double) i - 20.0;
    GetParam().exp (x.data(), out.data(), x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        expectClose (out[i], std::exp ((long double) x[i]), describe ("exp", x[i]));
    GetParam().sinCos (x.data(), out.data(), cosines.data(), x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        expectClose (out[i], std::sin ((long double) x[i]), describe ("sin", x[i]));
        expectClose (cosines[i], std::cos ((long double) x[i]), describe ("cos", x[i]));
    }
}

INSTANTIATE_TEST_SUITE_P (Builds, BinMathTest, ::testing::ValuesIn (implementations()),
                          [] (const auto& info) { return std::string (info.param.name); });

} // namespace
