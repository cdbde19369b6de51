// DspMatrix sizing and the whole-matrix arithmetic of a frame.
#include "DspMatrix.h"

#include "BinMath.h"
#include "VectorMath.h"

#include <algorithm>
#include <cmath>

namespace velvra
{

// Rounds up to a multiple of 64 / 8 = 8 values: 4098 columns give (4098 + 7) / 8 = 513 lines, so
// 4104 values. An exact multiple stays as it is.
std::size_t DspMatrix::strideFor (int columns) noexcept
{
    constexpr std::size_t valuesPerLine = rowAlignment / sizeof (double);
    return ((std::size_t) columns + valuesPerLine - 1) / valuesPerLine * valuesPerLine;
}

// Contents never survive, even at an unchanged size, and the change counts return to 0. Callers
// therefore fill the rows and set the count after sizing, as publishWeighting does.
void DspMatrix::setSize (int newColumns, int newRows)
{
    columns = newColumns;
    rows = newRows;
    stride = strideFor (newColumns);
    data.resize (stride * (std::size_t) newRows);
    counters.resize ((std::size_t) newRows);
    clear();
}

// Counts in strides, as setSize does; reserving bare columns times rows would leave out the
// padding and let a later setSize allocate.
void DspMatrix::reserve (int maxColumns, int maxRows)
{
    data.reserve (strideFor (maxColumns) * (std::size_t) maxRows);
    counters.reserve ((std::size_t) maxRows);
}

void DspMatrix::clear()
{
    // The padding too, so that it holds zeros from every setSize on.
    std::fill (data.begin(), data.end(), 0.0);
    std::fill (counters.begin(), counters.end(), 0);
}

// Stops at the last column, since the padding already holds zeros, and resets this row's counter
// only.
void DspMatrix::clearRow (int row)
{
    std::fill_n (getRowPointer (row), columns, 0.0);
    counters[(std::size_t) row] = 0;
}

namespace
{
    // The whole-matrix operations go row by row over the columns and leave the padding alone.
    template <typename Operation>
    void transformEachValue (DspMatrix& m, Operation operation) noexcept
    {
        const int columns = m.getNumColumns();
        for (int r = 0; r < m.getNumRows(); ++r)
        {
            double* row = m.getRowPointer (r);
            for (int c = 0; c < columns; ++c)
                row[c] = operation (row[c]);
        }
    }
}

void DspMatrix::fill (double v) noexcept
{
    transformEachValue (*this, [v] (double) { return v; });
}

void DspMatrix::add (double v) noexcept
{
    transformEachValue (*this, [v] (double x) { return x + v; });
}

// The factors need at least this matrix's column count and one row. A one-row window can thus
// scale both rows of a stereo matrix.
void DspMatrix::multiply (const DspMatrix& other) noexcept
{
    // Factors with another row count: their first row applies to every row.
    const bool rowByRow = other.rows == rows;
    for (int r = 0; r < rows; ++r)
    {
        double* row = getRowPointer (r);
        const double* factors = other.getRowPointer (rowByRow ? r : 0);
        for (int c = 0; c < columns; ++c)
            row[c] *= factors[c];
    }
}

// A zero becomes an infinity; applying floorAt with a positive f first limits the results to 1 /
// f.
void DspMatrix::invert() noexcept
{
    transformEachValue (*this, [] (double x) { return 1.0 / x; });
}

void DspMatrix::floorAt (double f) noexcept
{
    // Written as "x > f ? x : f" so that a NaN becomes f.
    transformEachValue (*this, [f] (double x) { return x > f ? x : f; });
}

namespace
{
    // Bin k lies at 2k (real) and 2k + 1 (imaginary), so count bins read 2 * count doubles.
    VELVRA_VECTOR_CLONES void magnitudesOf (const double* interleaved, double* out, int count) noexcept
    {
        for (int k = 0; k < count; ++k)
        {
            const double re = interleaved[2 * k], im = interleaved[2 * k + 1];
            out[k] = std::sqrt (im * im + re * re);
        }
    }
}

// Goes row by row to keep the padding out: a p of 0 or below would turn its zeros into ones or
// infinities.
void DspMatrix::raiseToPower (double p) noexcept
{
    for (int r = 0; r < rows; ++r)
        raiseToPowerOf (getRowPointer (r), (std::size_t) columns, p);
}

// Needs two rows here and room for as many columns in the target. The target may be this matrix,
// as each column is read before it is written.
void DspMatrix::averageRowsInto (DspMatrix& target) const noexcept
{
    const double* r0 = getRowPointer (0);
    const double* r1 = getRowPointer (1);
    double* out = target.getRowPointer (0);
    for (int j = 0; j < columns; ++j)
        out[j] = (r1[j] + r0[j]) * 0.5;
}

void DspMatrix::copyFirstRowTo (DspMatrix& target) const noexcept
{
    std::copy_n (getRowPointer (0), columns, target.getRowPointer (0));
}

// Link 0 leaves the rows alone and link 1 gives both their mean. At 0.5, s is 0.25, so the pair 1
// and 0 becomes 0.75 and 0.25; the sum of the two is kept.
void DspMatrix::applyStereoLink (double link) noexcept
{
    const double s = link * 0.5;
    double* r0 = getRowPointer (0);
    double* r1 = getRowPointer (1);
    for (int j = 0; j < columns; ++j)
    {
        const double a = r0[j], b = r1[j];
        r0[j] = (1.0 - s) * a + s * b;
        r1[j] = (1.0 - s) * b + s * a;
    }
}

// Multiplies interleaved pairs, so both spectra must be unpacked: in packed form the first pair
// holds two separate real bins, which this product would mix.
void DspMatrix::multiplyComplex (const DspMatrix& other) noexcept
{
    const int pairs = columns / 2;
    for (int r = 0; r < rows; ++r)
    {
        double* x = getRowPointer (r);
        const double* y = other.getRowPointer (r);
        for (int p = 0; p < pairs; ++p)
        {
            // Both parts are saved first because the second store still needs the old real part.
            // For example, (1, 2) times (3, 4) gives (-5, 10).
            const double re = x[2 * p], im = x[2 * p + 1];
            const double yr = y[2 * p], yi = y[2 * p + 1];
            x[2 * p] = re * yr - im * yi;
            x[2 * p + 1] = re * yi + im * yr;
        }
    }
}

// Covers DC to Nyquist inclusive: an FFT size of 4096 reads 4098 values and writes 2049. The
// Nyquist bin must already be in its own pair, as unpackNyquist leaves it.
void DspMatrix::computeMagnitudes (DspMatrix& target, int fftSize) const noexcept
{
    const int half = fftSize / 2;
    for (int r = 0; r < rows; ++r)
    {
        magnitudesOf (getRowPointer (r), target.getRowPointer (r), half + 1);
    }
}

// Only the first row is written. Dividing by n - 1 puts zeros at both ends, so n must be at least
// 2: n = 5 with gain 1 gives 0, 0.5, 1, 0.5, 0. Columns from n on are zero.
void DspMatrix::fillHannWindow (int n, double gain) noexcept
{
    constexpr double twoPi = 6.283185307179586476925286766559;
    double* row = getRowPointer (0);
    for (int j = 0; j < columns; ++j)
        row[j] = j < n ? (1.0 - std::cos (twoPi * j / (double) (n - 1))) * 0.5 * gain : 0.0;
}

// Moves the real Nyquist value from slot 1, where it shares the first pair with DC, to a pair of
// its own at the end. Rows need fftSize + 2 columns, and the copy must precede the clearing of
// slot 1.
void DspMatrix::unpackNyquist (int fftSize) noexcept
{
    const int nyquist = 2 * (fftSize / 2);
    for (int r = 0; r < rows; ++r)
    {
        double* x = getRowPointer (r);
        x[nyquist] = x[1];
        x[nyquist + 1] = 0.0;
        x[1] = 0.0;
    }
}

// Reverses unpackNyquist; whatever the imaginary parts of DC and Nyquist held is dropped.
void DspMatrix::packNyquist (int fftSize) noexcept
{
    const int nyquist = 2 * (fftSize / 2);
    for (int r = 0; r < rows; ++r)
    {
        double* x = getRowPointer (r);
        x[1] = x[nyquist];
        x[nyquist] = 0.0;
        x[nyquist + 1] = 0.0;
    }
}

} // namespace velvra
