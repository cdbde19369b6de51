// The engine's transforms: forward and inverse real FFT in the packed layout, and the cosine
// transform behind the real cepstrum. In place, allocation-free and stateless, for the audio thread;
// a call takes about 32 kB of stack for its twiddle and tile buffers.
#pragma once

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
    #define VELVRA_FFT_X86_COPIES 1
#else
    #define VELVRA_FFT_X86_COPIES 0
#endif

namespace velvra
{

// n is a power of two, at least 2. Packed spectrum of X[k] = Σ x[j]·e^(−2πi·jk/n):
// a[0] = X[0], a[1] = X[n/2], a[2k] = Re X[k], a[2k + 1] = Im X[k] for 0 < k < n/2. Unscaled.
// [any thread]
void forwardRealFft (double* a, int n) noexcept;

// Inverse of forwardRealFft, including the factor 1/n. [any thread]
void inverseRealFft (double* a, int n) noexcept;

// n is a power of two, at least 2; a holds n + 1 values. Replaces them by
// c[k] = (1/n)·(a[0]/2 + Σ_{j=1}^{n−1} a[j]·cos(πjk/n) + (−1)^k·a[n]/2), k = 0 .. n. [any thread]
void cosineTransform (double* a, int n) noexcept;

#if VELVRA_FFT_X86_COPIES
// The compiled copies that the functions above choose from, one per instruction set, so that the
// tests run every copy the processor can execute. A copy may only run where the processor has its
// instructions. The SSE2 and AVX copies give the same results bit for bit; the AVX2 + FMA copy's
// differ from theirs within rounding error.
namespace sse2
{
    void forwardRealFft (double* a, int n) noexcept;
    void inverseRealFft (double* a, int n) noexcept;
    void cosineTransform (double* a, int n) noexcept;
} // namespace sse2

namespace avx
{
    void forwardRealFft (double* a, int n) noexcept;
    void inverseRealFft (double* a, int n) noexcept;
    void cosineTransform (double* a, int n) noexcept;
} // namespace avx

namespace avx2Fma
{
    void forwardRealFft (double* a, int n) noexcept;
    void inverseRealFft (double* a, int n) noexcept;
    void cosineTransform (double* a, int n) noexcept;
} // namespace avx2Fma
#endif

} // namespace velvra
