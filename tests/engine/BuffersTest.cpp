// The engine's containers: matrix layout and counters, ring wrap rules and delay-line use.
#include "BinMath.h"
#include "DspMatrix.h"
#include "RingBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

using velvra::DspMatrix;
using velvra::RingBuffer;

TEST (DspMatrix, NewMatrixIsEmptyAndClearIsHarmless)
{
    DspMatrix m;
    // A matrix that was never given a size has no rows to clear, so the call has to cope with zero
    // columns and zero rows.
    m.clear();
    EXPECT_EQ (m.getNumColumns(), 0);
    EXPECT_EQ (m.getNumRows(), 0);
    EXPECT_EQ (m.getChangeCount(), 0);
}

TEST (DspMatrix, RowMajorLayout)
{
    DspMatrix m;
    m.setSize (5, 2);
    // The value 5 * r + c is different in each cell, so a swapped index or wrong stride shows up:
    // column 4 of row 1 must hold 5 * 1 + 4 = 9.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c)
            m.getRowPointer (r)[c] = 5 * r + c;
    EXPECT_EQ (m.getValue (4, 1), 9.0);
    // At least 5 apart rather than exactly 5, because a row may be padded to put the next one on
    // its alignment boundary. Code that walks the storage must therefore take a pointer per row.
    EXPECT_GE (m.getRowPointer (1), m.getRowPointer (0) + 5);
    m.setValue (42.0, 2, 1);
    EXPECT_EQ (m.getRowPointer (1)[2], 42.0);
    EXPECT_EQ (m.getValue (4, 0), 4.0) << "rows do not overlap";

    // Asking for the size the matrix already has must still zero it; the 9.0 seen above is gone.
    m.setSize (5, 2);
    EXPECT_EQ (m.getValue (4, 1), 0.0) << "setSize clears";
}

namespace
{
    struct Shape
    {
        int columns, rows;
    };

    // Spectrum rows of the smallest and largest FFT (n + 2), bin rows (n/2 + 1), odd and tiny counts.
    constexpr Shape shapes[] = { { 4098, 2 }, { 32770, 2 }, { 2049, 2 }, { 2049, 1 }, { 1, 5 }, { 7, 3 }, { 8, 3 }, { 9, 4 }, { 4096, 1 } };

    bool onCacheLine (const double* p)
    {
        return reinterpret_cast<std::uintptr_t> (p) % DspMatrix::rowAlignment == 0;
    }

    // Comparing bits lets a NaN equal itself and tells 0.0 from -0.0, neither of which == on
    // doubles does.
    std::uint64_t bitsOf (double x)
    {
        std::uint64_t b;
        std::memcpy (&b, &x, sizeof b);
        return b;
    }

    // Values of every kind the frame's arithmetic meets: ordinary, zero, negative, huge, NaN.
    double valueAt (int column, int row)
    {
        // Since 7 and 11 share no factor, 11 neighbouring columns of a row meet all 11 remainders.
        // In row 0, column 0 gives 0 (zero), column 2 gives 14 % 11 = 3 (1e300), column 5 gives 2
        // (NaN) and column 8 gives 1 (-9.5). Narrower shapes see only some of the kinds.
        switch ((column * 7 + row * 3) % 11)
        {
            case 0: return 0.0;
            case 1: return -1.5 - column;
            case 2: return std::numeric_limits<double>::quiet_NaN();
            case 3: return 1e300;
            default: return 0.25 + 0.001 * column + row;
        }
    }

    DspMatrix filled (Shape s, double (*value) (int, int) = valueAt)
    {
        DspMatrix m;
        m.setSize (s.columns, s.rows);
        for (int r = 0; r < s.rows; ++r)
            for (int c = 0; c < s.columns; ++c)
                m.setValue (value (c, r), c, r);
        return m;
    }

    // ASSERT_EQ leaves only this helper, so a mismatch ends the check of this matrix while the
    // caller's loop goes on to its next shape or operation.
    void expectSameBits (const DspMatrix& m, const std::function<double (int, int)>& expected, const char* what)
    {
        for (int r = 0; r < m.getNumRows(); ++r)
            for (int c = 0; c < m.getNumColumns(); ++c)
                ASSERT_EQ (bitsOf (m.getValue (c, r)), bitsOf (expected (c, r)))
                    << what << " at " << c << ", " << r << " of " << m.getNumColumns() << " x " << m.getNumRows();
    }
}

TEST (DspMatrix, EveryRowStartsOnACacheLine)
{
    for (const Shape s : shapes)
    {
        DspMatrix m;
        m.setSize (s.columns, s.rows);
        for (int r = 0; r < s.rows; ++r)
            EXPECT_TRUE (onCacheLine (m.getRowPointer (r))) << s.columns << " x " << s.rows << ", row " << r;

        // The alignment is checked again on the copy because its rows may lie at other addresses
        // than the source's.
        const DspMatrix copy = m;
        for (int r = 0; r < s.rows; ++r)
            EXPECT_TRUE (onCacheLine (copy.getRowPointer (r))) << "copy of " << s.columns << " x " << s.rows << ", row " << r;
    }
}

TEST (DspMatrix, WholeMatrixOperationsMatchThePlainArithmetic)
{
    using Row = std::vector<double>;
    // Lifts a function of one value to a whole row. The inner lambda captures the function pointer
    // by value, so it stays valid when stored in the table below.
    const auto eachValue = [] (double (*f) (double)) {
        return [f] (Row& row) {
            for (double& x : row)
                x = f (x);
        };
    };
    struct Operation
    {
        const char* name;
        std::function<void (DspMatrix&)> onMatrix;
        std::function<void (Row&)> onPlainRow;
    };
    const Operation operations[] = {
        { "fill", [] (DspMatrix& m) { m.fill (0.5); }, eachValue ([] (double) { return 0.5; }) },
        { "add", [] (DspMatrix& m) { m.add (1.0); }, eachValue ([] (double x) { return x + 1.0; }) },
        { "invert", [] (DspMatrix& m) { m.invert(); }, eachValue ([] (double x) { return 1.0 / x; }) },
        { "floorAt", [] (DspMatrix& m) { m.floorAt (0.0); }, eachValue ([] (double x) { return x > 0.0 ? x : 0.0; }) },
        // The per-bin pow is the build's vector routine, whose last bit may depend on where a value
        // sits in its run: the reference runs it over the same row held on its own.
        { "raiseToPower", [] (DspMatrix& m) { m.floorAt (0.0); m.raiseToPower (0.8); },
          [] (Row& row) {
              // The same floor as the matrix side applies first: a negative base with the exponent
              // 0.8 would give NaN. NaN > 0.0 is false, so NaN becomes 0.0 too.
              for (double& x : row)
                  x = x > 0.0 ? x : 0.0;
              velvra::raiseToPowerOf (row.data(), row.size(), 0.8);
          } },
    };

    for (const Shape s : shapes)
        for (const Operation& op : operations)
        {
            DspMatrix m = filled (s);
            op.onMatrix (m);
            // The reference rows are separate vectors, so the expected values don't depend on the
            // matrix's own row layout.
            std::vector<Row> expected ((size_t) s.rows, Row ((size_t) s.columns));
            for (int r = 0; r < s.rows; ++r)
            {
                for (int c = 0; c < s.columns; ++c)
                    expected[(size_t) r][(size_t) c] = valueAt (c, r);
                op.onPlainRow (expected[(size_t) r]);
            }
            expectSameBits (m, [&] (int c, int r) { return expected[(size_t) r][(size_t) c]; }, op.name);
        }
}

TEST (DspMatrix, MultiplyTakesFactorsRowByRowOrOneRowForAll)
{
    // Factors run from 0.5 to 1.5, and the shift by 2 * row gives up to five rows different
    // factors in the same column: column 0 has 0.5 in row 0 and 1.0 in row 1. Taking a factor from
    // the wrong row therefore changes the product.
    const auto factorAt = [] (int column, int row) { return 0.5 + 0.25 * ((column + 2 * row) % 5); };
    for (const Shape s : shapes)
    {
        DspMatrix m = filled (s);
        m.multiply (filled (s, factorAt));
        expectSameBits (m, [&] (int c, int r) { return valueAt (c, r) * factorAt (c, r); }, "row by row");

        DspMatrix n = filled (s);
        // A factor matrix with a single row is applied to all rows, hence row 0 in the expected
        // product.
        n.multiply (filled ({ s.columns, 1 }, factorAt));
        expectSameBits (n, [&] (int c, int r) { return valueAt (c, r) * factorAt (c, 0); }, "one row for all");
    }
}

TEST (DspMatrix, CountersTravelWithRows)
{
    DspMatrix m;
    m.setSize (3, 2);
    m.incrementChangeCount();
    EXPECT_EQ (m.getChangeCount(), 1);
    // Clearing row 1 leaves the change count alone; clearing row 0, or the whole matrix, sets it
    // back to 0.
    m.clearRow (1);
    EXPECT_EQ (m.getChangeCount(), 1);
    m.clearRow (0);
    EXPECT_EQ (m.getChangeCount(), 0);
    m.incrementChangeCount();
    m.clear();
    EXPECT_EQ (m.getChangeCount(), 0);
}

TEST (DspMatrix, ReservedSizesDoNotMoveTheData)
{
    DspMatrix m;
    m.reserve (100, 2);
    m.setSize (10, 2);
    // Growing from 10 to 100 columns stays within the reserved size, so the storage must not be
    // reallocated and the pointer taken here still holds.
    const double* before = m.getRowPointer (0);
    m.setSize (100, 2);
    EXPECT_EQ (m.getRowPointer (0), before);
}

TEST (RingBuffer, PositionsWrapOnceEachWay)
{
    RingBuffer r;
    r.setSize (8, 1);
    r.moveWritePosition (1, 0);
    // From 1, a move of -3 gives -2, which wraps to 6 in a ring of 8. Below, 6 + 3 = 9 wraps to 1.
    r.moveWritePosition (-3, 0);
    EXPECT_EQ (r.getWritePosition (0), 6);
    r.moveReadPosition (6, 0);
    r.moveReadPosition (3, 0);
    EXPECT_EQ (r.getReadPosition (0), 1);
    r.moveReadPosition (8, 0);
    EXPECT_EQ (r.getReadPosition (0), 1) << "a full-length move lands on the same place";
    r.moveReadPosition (-8, 0);
    EXPECT_EQ (r.getReadPosition (0), 1);
}

TEST (RingBuffer, WriteReadAndAddTo)
{
    RingBuffer r;
    r.setSize (8, 2);
    r.write (0.75, 1);
    EXPECT_EQ (r.read (1), 0.75);
    EXPECT_EQ (r.getNumAvailable (0), 0);

    r.addTo (0.25, 0);
    // addTo advances the write position like write does, so one step back makes the second call
    // land on the same slot and sum to 0.5. This is how overlapping frames accumulate.
    r.moveWritePosition (-1, 0);
    r.addTo (0.25, 0);
    EXPECT_EQ (r.read (0), 0.5);
}

TEST (RingBuffer, FullRingReportsNothingAvailable)
{
    RingBuffer r;
    r.setSize (8, 1);
    for (int i = 0; i < 7; ++i)
        r.write (1.0, 0);
    EXPECT_EQ (r.getNumAvailable (0), 7);
    // The eighth write brings the write position back onto the read position. Equal positions
    // count as empty, so a ring of 8 can report at most 7 values.
    r.write (1.0, 0);
    EXPECT_EQ (r.getNumAvailable (0), 0);
}

TEST (RingBuffer, SetSizeClearsEvenWhenUnchanged)
{
    RingBuffer r;
    r.setSize (8, 1);
    r.write (3.0, 0);
    r.moveReadPosition (2, 0);
    r.setSize (8, 1);
    EXPECT_EQ (r.getReadPosition (0), 0);
    EXPECT_EQ (r.getWritePosition (0), 0);
    EXPECT_EQ (r.read (0), 0.0);
}

TEST (RingBuffer, DelayLineReturnsZerosThenInputInOrder)
{
    constexpr int delay = 5;
    RingBuffer r;
    r.setSize (8, 1);
    r.clear();
    // The write position starts 5 slots ahead, so the first five reads find cleared slots. At i =
    // 5 the read reaches the first input, 1.0, and the order holds as both positions wrap.
    r.moveWritePosition (delay, 0);
    for (int i = 0; i < 20; ++i)
    {
        r.write (i + 1, 0);
        const double out = r.read (0);
        EXPECT_EQ (out, i < delay ? 0.0 : double (i + 1 - delay)) << "at " << i;
    }
}

TEST (RingBuffer, RunsReachTheEndOfTheChannelsStorage)
{
    RingBuffer r;
    r.setSize (8, 2);
    r.moveWritePosition (5, 1);
    // A run is what fits before the end of the storage: 8 - 5 = 3 here, and all 8 for the
    // untouched channel.
    EXPECT_EQ (r.getWriteRun (1), 3);
    EXPECT_EQ (r.getWriteRun (0), 8);

    // Three written through the pointer and two more with write: the last two wrap to the start.
    double* run = r.getWritePointer (1);
    run[0] = 1.0, run[1] = 2.0, run[2] = 3.0;
    // Storing through the pointer doesn't move the position, so the caller must advance it by the
    // count written. 5 + 3 wraps to 0, and the next write fills slot 0 and leaves the position at
    // 1.
    r.moveWritePosition (3, 1);
    r.write (4.0, 1);
    EXPECT_EQ (r.getWritePosition (1), 1);

    r.moveReadPosition (5, 1);
    EXPECT_EQ (r.getReadRun (1), 3);
    EXPECT_EQ (r.getReadPointer (1)[2], 3.0);
    // Reading past the end takes a second run: after 3 values the position wraps to slot 0, where
    // 4.0 was written.
    r.moveReadPosition (3, 1);
    EXPECT_EQ (r.getReadPointer (1)[0], 4.0);
    EXPECT_EQ (r.getReadPointer (0)[0], 0.0) << "the other channel keeps its own storage";
}
