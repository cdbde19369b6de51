// A row-major matrix of doubles with one counter per row: the engine's spectra, windows and curves.
// Sizing is the only operation that may allocate, and only when it grows past what reserve() set.
// Every row starts on a cache line: the transforms' 32-byte loads and stores would otherwise cross
// lines on every other spectrum row (n + 2 values), which costs them several per cent. The padding
// after a row's columns holds zeros and is never read as data.
#pragma once

#include "AlignedAllocator.h"

#include <cstddef>
#include <vector>

namespace velvra
{

class DspMatrix
{
public:
    static constexpr std::size_t rowAlignment = 64;

    void setSize (int columns, int rows);
    // Makes later setSize calls up to this many columns and rows allocation-free.
    void reserve (int columns, int rows);
    void clear();
    void clearRow (int row);

    int getNumColumns() const noexcept { return columns; }
    int getNumRows() const noexcept { return rows; }
    double* getRowPointer (int row) noexcept { return data.data() + (std::size_t) row * stride; }
    const double* getRowPointer (int row) const noexcept { return data.data() + (std::size_t) row * stride; }
    double getValue (int column, int row) const noexcept { return data[index (column, row)]; }
    void setValue (double value, int column, int row) noexcept { data[index (column, row)] = value; }

    int getChangeCount() const noexcept { return counters.empty() ? 0 : counters[0]; }
    void incrementChangeCount() noexcept { ++counters[0]; }
    void setChangeCount (int count) noexcept { counters[0] = count; }

    // Whole-matrix arithmetic used by the frame processing.
    void fill (double v) noexcept;
    void add (double v) noexcept;
    void multiply (const DspMatrix& other) noexcept;
    void invert() noexcept;
    void floorAt (double f) noexcept;
    void raiseToPower (double p) noexcept;
    void averageRowsInto (DspMatrix& target) const noexcept;
    void copyFirstRowTo (DspMatrix& target) const noexcept;
    void applyStereoLink (double link) noexcept;
    void multiplyComplex (const DspMatrix& other) noexcept;
    void computeMagnitudes (DspMatrix& target, int fftSize) const noexcept;
    void fillHannWindow (int n, double gain) noexcept;
    void unpackNyquist (int fftSize) noexcept;
    void packNyquist (int fftSize) noexcept;

private:
    // Values from one row's start to the next's: the columns rounded up to whole cache lines.
    static std::size_t strideFor (int columns) noexcept;
    std::size_t index (int column, int row) const noexcept { return (std::size_t) column + (std::size_t) row * stride; }

    std::vector<double, AlignedAllocator<double, rowAlignment>> data;
    std::size_t stride = 0;
    int columns = 0;
    int rows = 0;
    std::vector<int> counters;
};

} // namespace velvra
