// Homomorphic minimum-phase construction with the half cepstrum fold.
#include "MinimumPhase.h"

#include "Fft.h"

#include <cmath>

namespace velvra
{

void makeMinimumPhase (const DspMatrix& gains, DspMatrix& target, int fftSize) noexcept
{
    const int n = fftSize / 2;

    for (int i = 0; i < gains.getNumRows(); ++i)
    {
        target.clearRow (i);
        double* row = target.getRowPointer (i);
        const double* g = gains.getRowPointer (i);

        for (int j = 0; j <= n; ++j)
            row[j] = std::log (g[j]);

        cosineTransform (row, n);

        // The usual fold (c0, 2c1 … 2c(n−1), cn) gives magnitude G; half of it gives √G.
        row[0] *= 0.5;
        row[n] *= 0.5;
        forwardRealFft (row, fftSize);
    }

    target.unpackNyquist (fftSize);

    for (int i = 0; i < gains.getNumRows(); ++i)
    {
        double* row = target.getRowPointer (i);
        for (int k = 0; k <= n; ++k)
        {
            const double magnitude = std::exp (row[2 * k]);
            const double phase = row[2 * k + 1];
            row[2 * k] = magnitude * std::cos (phase);
            row[2 * k + 1] = magnitude * std::sin (phase);
        }
    }
}

} // namespace velvra
