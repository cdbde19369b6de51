// Chooses the per-bin maths of the build: libmvec's loops on 64-bit glibc (up to four doubles a
// call with AVX2, faster there than the SSE2 kernels), the SSE2 kernels on 32-bit x86.
#include "BinMath.h"

#include "VectorMath.h"

#include <cmath>

namespace velvra
{

#if defined(VELVRA_USE_LIBMVEC)

VELVRA_VECTOR_CLONES void logOf (const double* x, double* out, std::size_t count) noexcept
{
#pragma omp simd
    for (std::size_t i = 0; i < count; ++i)
        out[i] = log (x[i]);
}

VELVRA_VECTOR_CLONES void expOf (const double* x, double* out, std::size_t count) noexcept
{
#pragma omp simd
    for (std::size_t i = 0; i < count; ++i)
        out[i] = exp (x[i]);
}

// The cosines come first, in a loop of their own, because sines may be the same array as x:
// writing the sines first would make the second loop take cosines of sines. For the same reason
// cosines must not be x.
VELVRA_VECTOR_CLONES void sinCosOf (const double* x, double* sines, double* cosines, std::size_t count) noexcept
{
#pragma omp simd
    for (std::size_t i = 0; i < count; ++i)
        cosines[i] = cos (x[i]);
#pragma omp simd
    for (std::size_t i = 0; i < count; ++i)
        sines[i] = sin (x[i]);
}

VELVRA_VECTOR_CLONES void raiseToPowerOf (double* x, std::size_t count, double p) noexcept
{
#pragma omp simd
    for (std::size_t i = 0; i < count; ++i)
        x[i] = pow (x[i], p);
}

#elif defined(__SSE2__)

// The sse2:: qualifier selects the kernel; an unqualified call would name this function itself and
// recurse without end.
void logOf (const double* x, double* out, std::size_t count) noexcept { sse2::logOf (x, out, count); }
void expOf (const double* x, double* out, std::size_t count) noexcept { sse2::expOf (x, out, count); }
void sinCosOf (const double* x, double* sines, double* cosines, std::size_t count) noexcept
{
    sse2::sinCosOf (x, sines, cosines, count);
}
void raiseToPowerOf (double* x, std::size_t count, double p) noexcept { sse2::raiseToPowerOf (x, count, p); }

#else

void logOf (const double* x, double* out, std::size_t count) noexcept
{
    for (std::size_t i = 0; i < count; ++i)
        out[i] = std::log (x[i]);
}

void expOf (const double* x, double* out, std::size_t count) noexcept
{
    for (std::size_t i = 0; i < count; ++i)
        out[i] = std::exp (x[i]);
}

void sinCosOf (const double* x, double* sines, double* cosines, std::size_t count) noexcept
{
    for (std::size_t i = 0; i < count; ++i)
    {
        // Read before either store, so that writing sines over x leaves the angle intact for the
        // cosine.
        const double angle = x[i];
        sines[i] = std::sin (angle);
        cosines[i] = std::cos (angle);
    }
}

// With p = 0 every value becomes 1, even NaN; a negative p turns zeros into infinities.
void raiseToPowerOf (double* x, std::size_t count, double p) noexcept
{
    for (std::size_t i = 0; i < count; ++i)
        x[i] = std::pow (x[i], p);
}

#endif

} // namespace velvra
