// A row-major matrix of doubles with one counter per row: the engine's spectra, windows and curves.
// Sizing is the only operation that may allocate, and only when it grows past what reserve() set.
#pragma once

#include <cstddef>
#include <vector>

namespace velvra
{

class DspMatrix
{
public:
    void setSize (int columns, int rows);
    // Makes later setSize calls up to this many values and rows allocation-free.
    void reserve (int columns, int rows);
    void clear();
    void clearRow (int row);

    int getNumColumns() const noexcept { return columns; }
    int getNumRows() const noexcept { return rows; }
    double* getRowPointer (int row) noexcept { return data.data() + (std::size_t) row * (std::size_t) columns; }
    const double* getRowPointer (int row) const noexcept { return data.data() + (std::size_t) row * (std::size_t) columns; }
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
    std::size_t index (int column, int row) const noexcept { return (std::size_t) column + (std::size_t) row * (std::size_t) columns; }

    std::vector<double> data;
    int columns = 0;
    int rows = 0;
    std::vector<int> counters;
};

} // namespace velvra
