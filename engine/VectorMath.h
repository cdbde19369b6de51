// Lets the compiler call glibc's vector maths library (libmvec) from loops marked
// `#pragma omp simd`, two doubles per call with SSE2. The per-bin log, exp, sin, cos and pow of
// every frame are the engine's largest cost; the vector variants are accurate to a few ulp and
// keep IEEE behaviour for NaN and infinities (no -ffast-math). Only 64-bit glibc ships libmvec;
// elsewhere BinMath.cpp takes its SSE2 kernels or the ordinary functions.
#pragma once

#include <cmath>

#if defined(__x86_64__) && defined(__GLIBC__) && defined(VELVRA_USE_LIBMVEC)
extern "C"
{
#pragma omp declare simd notinbranch
    double log (double) noexcept;
#pragma omp declare simd notinbranch
    double exp (double) noexcept;
#pragma omp declare simd notinbranch
    double sin (double) noexcept;
#pragma omp declare simd notinbranch
    double cos (double) noexcept;
#pragma omp declare simd notinbranch
    double pow (double, double) noexcept;
}
#endif

// Hot per-bin loops are compiled twice, for AVX2 (four doubles per vector call) and for the SSE2
// baseline every x86-64 has; the loader picks one for the machine. Elsewhere a plain function.
// Sanitizer builds get the plain function: their runtimes are not ready when the loader runs the
// resolvers that choose between the two.
// gcc names a sanitizer build by a macro, clang only through __has_feature.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define VELVRA_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define VELVRA_SANITIZED_BUILD 1
#endif
#endif

#if defined(__x86_64__) && defined(__GLIBC__) && defined(VELVRA_USE_LIBMVEC) && ! defined(VELVRA_SANITIZED_BUILD)
#define VELVRA_VECTOR_CLONES __attribute__ ((target_clones ("avx2", "default")))
#else
#define VELVRA_VECTOR_CLONES
#endif
