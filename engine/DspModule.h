// The abstract interface through which the plug-in processor drives the spectral engine and
// the editor reads its display curves.
#pragma once

namespace velvra
{

class DspMatrix;

class DspModule
{
public:
    virtual ~DspModule() = default;

    // [audio thread] Queues one input sample; returns true when a frame is due for this channel.
    virtual bool pushSample (double sample, int channel) noexcept = 0;
    // [audio thread] One output sample, exactly one frame length after its input was pushed.
    virtual double popSample (int channel, bool hostBypassed) noexcept = 0;
    // [any thread, never during a block] Sizes everything; the only call that may allocate.
    virtual void prepare (double sampleRate, int maxBlockSize, int numChannels) = 0;
    // [audio thread] Applies a changed oversampling or resolution choice, without allocating.
    virtual void beginBlock() noexcept = 0;

    // [any thread] Setters: wait-free and allocation-free, safe against each other and the audio thread.
    virtual void setDepth (double decibels) noexcept = 0;
    virtual void setSelectivity (double normalised) noexcept = 0;
    virtual void setSharpness (double normalised) noexcept = 0;
    virtual void setStereoLink (double normalised) noexcept = 0;
    virtual void setTrim (double decibels) noexcept = 0;
    virtual void setMix (double normalised) noexcept = 0;
    virtual void setDelta (bool on) noexcept = 0;
    virtual void setBypass (bool on) noexcept = 0;
    virtual void setBandFrequency (int band, double hertz) noexcept = 0;
    virtual void setBandWidth (int band, double width) noexcept = 0;
    virtual void setBandSensitivity (int band, double decibels) noexcept = 0;
    virtual void setBandEnabled (int band, bool on) noexcept = 0;
    virtual void setOversampling (int choice) noexcept = 0;
    virtual void setResolution (int choice) noexcept = 0;

    // [display thread] The curves and bin frequencies of the snapshot taken by the last
    // refreshDisplay(); they stay valid and unchanged until the next refreshDisplay().
    virtual const DspMatrix* getWeightingCurve() const noexcept = 0;
    virtual const DspMatrix* getGainCurve() const noexcept = 0;
    virtual float getBinFrequency (int bin) const noexcept = 0;

    // [audio thread] One frame for every channel, processed or (while the host bypasses) only
    // windowed and overlap-added.
    virtual void processFrame() noexcept = 0;
    virtual void processFrameBypassed() noexcept = 0;

    // [any thread, never during a block] Clears the delay lines and work data.
    virtual void reset() noexcept = 0;

    // [display thread] Takes the newest consistent set of display curves. Only one thread at a
    // time may read the display (the editor's message thread, or the GL thread under its lock).
    virtual void refreshDisplay() noexcept = 0;

    // [audio thread] A block of at most the prepared maximum size, in place (audio[channel][i]),
    // with the result of pushing every sample (channel 0 then 1 for each; the last channel's push
    // decides), running each due frame at once (bypassed while the host bypasses) and popping as
    // many. This default does exactly that through the per-sample calls; an engine may do it
    // faster but must give the same samples bit for bit, with its frames at the same positions.
    virtual void processBlock (double* const* audio, int numChannels, int numSamples, bool hostBypassed) noexcept;
};

} // namespace velvra
