// The block call built from the per-sample calls.
#include "DspModule.h"

namespace velvra
{

void DspModule::processBlock (double* const* audio, int numChannels, int numSamples, bool hostBypassed) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        bool due = false;
        for (int ch = 0; ch < numChannels; ++ch)
            due = pushSample (audio[ch][i], ch);
        // Runs before the next sample is pushed, so frame positions do not depend on the block
        // size.
        if (due)
            hostBypassed ? processFrameBypassed() : processFrame();
    }
    // Popping waits for the whole block, so an engine must hold a block of finished output.
    for (int i = 0; i < numSamples; ++i)
        for (int ch = 0; ch < numChannels; ++ch)
            audio[ch][i] = popSample (ch, hostBypassed);
}

} // namespace velvra
