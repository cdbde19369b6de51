// A stand-in engine for processor tests: it records every call it receives, lets a test decide
// when a push reports a due frame, and returns a fixed output sample.
#pragma once

#include "DspModule.h"
#include "EngineConstants.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace velvra::test
{

struct EngineCall
{
    std::string name;
    int band = -1;      // band, channel or choice argument; -1 when the call has none
    double value = 0.0; // the value argument (the sample rate for prepare)
    int blockSize = 0;  // prepare's maximum block size
    bool operator== (const EngineCall&) const = default;
};

struct EngineLog
{
    int constructed = 0;
    std::vector<EngineCall> calls;
    std::vector<int> blockCalls; // the sample count of every block call, outside the call list
    std::function<bool (int channel)> frameDue = [] (int) { return false; };
    std::function<void()> onPrepare; // runs inside every prepare, to act while the engine is created
    double output = 0.25;
    std::mutex mutex; // setters may run on a test's second thread

    void add (EngineCall call)
    {
        std::lock_guard lock (mutex);
        calls.push_back (std::move (call));
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const auto& call : calls)
            result.push_back (call.name);
        return result;
    }
};

class RecordingEngine final : public DspModule
{
public:
    explicit RecordingEngine (EngineLog& log) : log (log) { ++log.constructed; log.add ({ "construct" }); }

    bool pushSample (double sample, int channel) noexcept override
    {
        record ("pushSample", channel, sample);
        return log.frameDue (channel);
    }
    double popSample (int channel, bool hostBypassed) noexcept override
    {
        record (hostBypassed ? "popSampleBypassed" : "popSample", channel);
        return log.output;
    }
    void prepare (double sampleRate, int maxBlockSize, int numChannels) override
    {
        log.add ({ "prepare", numChannels, sampleRate, maxBlockSize });
        if (log.onPrepare)
            log.onPrepare();
    }
    void beginBlock() noexcept override { record ("beginBlock"); }
    void setDepth (double v) noexcept override { record ("setDepth", -1, v); }
    void setSelectivity (double v) noexcept override { record ("setSelectivity", -1, v); }
    void setSharpness (double v) noexcept override { record ("setSharpness", -1, v); }
    void setStereoLink (double v) noexcept override { record ("setStereoLink", -1, v); }
    void setTrim (double v) noexcept override { record ("setTrim", -1, v); }
    void setMix (double v) noexcept override { record ("setMix", -1, v); }
    void setDelta (bool on) noexcept override { record ("setDelta", -1, on); }
    void setBypass (bool on) noexcept override { record ("setBypass", -1, on); }
    void setBandFrequency (int band, double v) noexcept override { record ("setBandFrequency", band, v); }
    void setBandWidth (int band, double v) noexcept override { record ("setBandWidth", band, v); }
    void setBandSensitivity (int band, double v) noexcept override { record ("setBandSensitivity", band, v); }
    void setBandEnabled (int band, bool on) noexcept override { record ("setBandEnabled", band, on); }
    void setOversampling (int choice) noexcept override { record ("setOversampling", choice); }
    void setResolution (int choice) noexcept override { record ("setResolution", choice); }
    const DspMatrix* getWeightingCurve() const noexcept override { return nullptr; }
    const DspMatrix* getGainCurve() const noexcept override { return nullptr; }
    float getBinFrequency (int) const noexcept override { return 0.0f; }
    void processFrame() noexcept override { record ("processFrame"); }
    void processFrameBypassed() noexcept override { record ("processFrameBypassed"); }
    void reset() noexcept override { record ("reset"); }
    void refreshDisplay() noexcept override {}
    // Noted apart, then run through the per-sample calls, which the call list records.
    void processBlock (double* const* audio, int numChannels, int numSamples, bool hostBypassed) noexcept override
    {
        log.blockCalls.push_back (numSamples);
        DspModule::processBlock (audio, numChannels, numSamples, hostBypassed);
    }

    // A factory for VelvraAudioProcessor that builds recording engines writing to the log.
    static auto factory (EngineLog& log)
    {
        return [&log] (const EngineConstants&) -> std::unique_ptr<DspModule> { return std::make_unique<RecordingEngine> (log); };
    }

private:
    void record (const char* name, int band = -1, double value = 0.0) noexcept { log.add ({ name, band, value }); }

    EngineLog& log;
};

} // namespace velvra::test
