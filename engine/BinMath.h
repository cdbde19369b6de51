// The per-bin transcendental maths of a frame (log, exp, sin/cos, pow over whole rows), the
// engine's largest cost after the transforms. Each build gets its fastest exact-enough path:
// glibc's vector library on x86-64, two-lane SSE2 kernels on 32-bit x86, the ordinary functions
// elsewhere. Every path keeps IEEE results for zeros, NaN and infinities.
#pragma once

#include <cstddef>

namespace velvra
{

// [any thread] out (and sines) may equal x.
void logOf (const double* x, double* out, std::size_t count) noexcept;
void expOf (const double* x, double* out, std::size_t count) noexcept;
void sinCosOf (const double* x, double* sines, double* cosines, std::size_t count) noexcept;
// x[i] = pow (x[i], p)
void raiseToPowerOf (double* x, std::size_t count, double p) noexcept;

#if defined(__SSE2__)
// The SSE2 kernels themselves, built on every x86 so that the 64-bit tests check them too. Within
// a few ulp of the correctly rounded result where the result is a normal number (pow: up to one
// ulp more per unit of |p|); arguments outside that range (zeros, negatives, subnormals,
// NaN, infinities, |x| > 1.6e6 for sin/cos) take the ordinary function, lane by lane.
namespace sse2
{
    void logOf (const double* x, double* out, std::size_t count) noexcept;
    void expOf (const double* x, double* out, std::size_t count) noexcept;
    void sinCosOf (const double* x, double* sines, double* cosines, std::size_t count) noexcept;
    void raiseToPowerOf (double* x, std::size_t count, double p) noexcept;
} // namespace sse2
#endif

} // namespace velvra
