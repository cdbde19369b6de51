// The engine's containers: matrix layout and counters, ring wrap rules and delay-line use.
#include "DspMatrix.h"
#include "RingBuffer.h"

#include <gtest/gtest.h>

using velvra::DspMatrix;
using velvra::RingBuffer;

TEST (DspMatrix, NewMatrixIsEmptyAndClearIsHarmless)
{
    DspMatrix m;
    m.clear();
    EXPECT_EQ (m.getNumColumns(), 0);
    EXPECT_EQ (m.getNumRows(), 0);
    EXPECT_EQ (m.getChangeCount(), 0);
}

TEST (DspMatrix, RowMajorLayout)
{
    DspMatrix m;
    m.setSize (5, 2);
    for (int i = 0; i < 10; ++i)
        m.getRowPointer (0)[i] = i;
    EXPECT_EQ (m.getValue (4, 1), 9.0);
    EXPECT_EQ (m.getRowPointer (1), m.getRowPointer (0) + 5);
    m.setValue (42.0, 2, 1);
    EXPECT_EQ (m.getRowPointer (0)[7], 42.0);

    m.setSize (5, 2);
    EXPECT_EQ (m.getValue (4, 1), 0.0) << "setSize clears";
}

TEST (DspMatrix, CountersTravelWithRows)
{
    DspMatrix m;
    m.setSize (3, 2);
    m.incrementChangeCount();
    EXPECT_EQ (m.getChangeCount(), 1);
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
    const double* before = m.getRowPointer (0);
    m.setSize (100, 2);
    EXPECT_EQ (m.getRowPointer (0), before);
}

TEST (RingBuffer, PositionsWrapOnceEachWay)
{
    RingBuffer r;
    r.setSize (8, 1);
    r.moveWritePosition (1, 0);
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
    EXPECT_EQ (r.getWriteRun (1), 3);
    EXPECT_EQ (r.getWriteRun (0), 8);

    // Three written through the pointer and two more with write: the last two wrap to the start.
    double* run = r.getWritePointer (1);
    run[0] = 1.0, run[1] = 2.0, run[2] = 3.0;
    r.moveWritePosition (3, 1);
    r.write (4.0, 1);
    EXPECT_EQ (r.getWritePosition (1), 1);

    r.moveReadPosition (5, 1);
    EXPECT_EQ (r.getReadRun (1), 3);
    EXPECT_EQ (r.getReadPointer (1)[2], 3.0);
    r.moveReadPosition (3, 1);
    EXPECT_EQ (r.getReadPointer (1)[0], 4.0);
    EXPECT_EQ (r.getReadPointer (0)[0], 0.0) << "the other channel keeps its own storage";
}
