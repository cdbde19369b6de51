// Real FFTs on a half-length complex FFT (radix-4 and radix-8 decimation in frequency, one bit
// reversal), and the cosine transform on a real FFT of its own length. Twiddles are made on the fly,
// so nothing persists. The layers live in fft/ (vector primitives, twiddles, stages, final kernels
// with the bit reversal, the complex FFT, the real transforms); this file compiles them into one
// copy per instruction set and chooses between the copies. Those headers are parts of this file
// alone and keep their contents in an anonymous namespace: with external linkage the compiler
// inlines and lays out the copies differently.
#include "Fft.h"

#include "fft/RealTransforms.h"

// The transforms work on two complex values per vector. On x86, 64- and 32-bit alike, their bodies
// are compiled three times, for SSE2 (the baseline of both builds), for AVX and for AVX2 with fused
// multiply-add, and each call takes the best copy the processor can run (as the compiler's runtime
// has detected it). A vector of two complex values needs two SSE2 registers but only one AVX
// register, which matters most in the 32-bit build with its eight of them. The SSE2 and AVX
// copies do the same IEEE operations in the same order, so their results are identical bit for bit;
// the FMA copy rounds some products together with the following sum, which changes results within
// their rounding error and makes it the fastest (bench/FftBench times the copy a processor runs).

namespace velvra
{
namespace
{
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

#if VELVRA_FFT_X86_COPIES
namespace sse2
{
    void forwardRealFft (double* a, int n) noexcept { plainCopy<forwardTransform> (a, n); }
    void inverseRealFft (double* a, int n) noexcept { plainCopy<inverseTransform> (a, n); }
    void cosineTransform (double* a, int n) noexcept { plainCopy<cosineTransformInPlace> (a, n); }
} // namespace sse2

namespace avx
{
    void forwardRealFft (double* a, int n) noexcept { avxCopy<forwardTransform> (a, n); }
    void inverseRealFft (double* a, int n) noexcept { avxCopy<inverseTransform> (a, n); }
    void cosineTransform (double* a, int n) noexcept { avxCopy<cosineTransformInPlace> (a, n); }
} // namespace avx

namespace avx2Fma
{
    void forwardRealFft (double* a, int n) noexcept { fmaCopy<forwardTransform> (a, n); }
    void inverseRealFft (double* a, int n) noexcept { fmaCopy<inverseTransform> (a, n); }
    void cosineTransform (double* a, int n) noexcept { fmaCopy<cosineTransformInPlace> (a, n); }
} // namespace avx2Fma
#endif

} // namespace velvra
