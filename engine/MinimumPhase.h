// The minimum-phase filter built from per-bin gains through the real cepstrum.
#pragma once

#include "DspMatrix.h"

namespace velvra
{

// Fills each row of target (N + 2 values, interleaved complex bins 0 .. N/2) with the minimum-phase
// response whose magnitude is the square root of the gains in the same row of gains (N/2 + 1
// values): the audio is filtered by √G while the displayed reduction is G itself.
void makeMinimumPhase (const DspMatrix& gains, DspMatrix& target, int fftSize) noexcept;

} // namespace velvra
