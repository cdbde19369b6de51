// The forward complex FFT of a power-of-two length: which stages, leaves and final kernel a
// length takes.
#pragma once

#include "Kernels.h"
#include "Stages.h"

namespace velvra
{
namespace
{
    template <typename Stages>
    void runLeaves (double* a, int m, const Stages& stages) noexcept
    {
        for (int leaf = 0; leaf < m; leaf += stages.leafLength())
            stages.run (a + 2 * leaf);
    }

    // Forward complex DFT (negative exponent) of m values in place.
    void complexFft (double* a, int m, const UnitRoots& roots) noexcept
    {
        if (m == 1)
            return;

        const int bits = log2Of (m);
        int finalLength = bits % 2 == 1 ? (m == 2 ? 2 : 8) : (m == 4 ? 4 : 16);

        // An odd number of bits above the leaves starts with one radix-8 stage over the whole array;
        // the rest then splits like an even size, into radix-4 stages and leaves of 256 values.
        // Of the stages a lone group needs, radix 8 rotates the fewest values per bit; its near and
        // far twiddles do not fit the 32-bit build's eight vector registers, which stays with radix 4.
        constexpr bool wideRegisterFile = sizeof (void*) == 8;
        int length = m;
        if (wideRegisterFile && bits % 2 == 1 && m > maxLeaf)
        {
            loneStage<8, 16> (a, m, roots);
            length = m / 8;
            finalLength = 16;
        }
        for (; length > maxLeaf; length /= 4)
        {
            if (length == m)
                loneStage<4, blockLength> (a, m, roots);
            else
                upperStage (a, m, length, roots);
        }

        // Leaves of 512 and 256 values take two radix-8 passes down to the 8- and the 4-point
        // kernel: one pass fewer than radix-4 stages down to the 8-point kernel, and fewer twiddle
        // rotations than radix-4 stages down to the 16-point one.
        if (length == 512 && finalLength == 8)
            runLeaves (a, m, LeafStages<8> (roots, 2 * m, length, finalLength));
        else if (length == 256 && finalLength == 16)
        {
            finalLength = 4;
            runLeaves (a, m, LeafStages<8> (roots, 2 * m, length, finalLength));
        }
        else if (length > finalLength)
            runLeaves (a, m, LeafStages<4> (roots, 2 * m, length, finalLength));

        if (finalLength == 2)
            finish<2> (a, m);
        else if (finalLength == 4)
            finish<4> (a, m);
        else if (finalLength == 8)
            finish<8> (a, m);
        else
        {
            const Triple twiddles[2] = { tripleOf (join (roots (0), roots (m / 8))), tripleOf (join (roots (m / 4), roots (3 * m / 8))) };
            finish<16> (a, m, twiddles);
        }
    }
} // namespace
} // namespace velvra
