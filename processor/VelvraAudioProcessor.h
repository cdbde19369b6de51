// The plug-in's audio processor: buses, latency and tail, the 28 parameters and their hand-over
// to the spectral engine, the engine's creation on the first prepare and its per-block drive.
#pragma once

#include "AudioParamSyncCallback.h"
#include "ConfigStore.h"
#include "PresetManager.h"
#include "VelvraParameters.h"

#include "DspModule.h"
#include "EngineConstants.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace velvra
{

class VelvraAudioProcessor : public juce::AudioProcessor,
                             public AudioParamSyncCallback
{
public:
    // Builds the engine on the first prepare; tests pass their own to watch the calls it receives.
    using EngineFactory = std::function<std::unique_ptr<DspModule> (const EngineConstants&)>;

    VelvraAudioProcessor();
    explicit VelvraAudioProcessor (EngineFactory engineFactory);
    ~VelvraAudioProcessor() override;

    const juce::String getName() const override;
    // [host thread, never during a block]
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    // [audio thread]
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    // [host thread, never during a block]
    void reset() override;
    // [message thread]
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& name) override;

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInput,
                                                const juce::AudioChannelSet& mainOutput,
                                                bool forAudioSuite) const override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // [any thread] Forwards the parameter's value to the engine's matching setter, once one exists.
    void parameterChanged (juce::AudioProcessorParameter* parameter, bool fromSetValue) override;
    // [any thread] Hands every parameter value to the engine, in declared order.
    void syncAllParameters();

    // [any thread] The main input's channel count at the last prepare; 0 before the first.
    int getNumChannels() const noexcept { return channelCount.load (std::memory_order_relaxed); }
    // [message thread] Tells its listeners, on the message thread, that a prepare changed the
    // channel count (an editor may be open before the first prepare).
    juce::ChangeBroadcaster& getChannelCountChanges() noexcept { return channelCountChanges; }
    // [any thread] The engine, published fully prepared and handed every value; null until then.
    DspModule* getEngine() const noexcept { return engine.load (std::memory_order_acquire); }
    const VelvraParameters& getVelvraParameters() const noexcept { return parameters; }
    ConfigStore& getConfigStore() noexcept { return configStore; }
    PresetManager& getPresetManager() noexcept { return presetManager; }

    static juce::String getProductName();
    static juce::String getManufacturerName();

    // The latency reported at a sample rate: one frame of the engine.
    static int latencyForSampleRate (double sampleRate) noexcept;

private:
    std::unique_ptr<DspModule> createEngine();
    void publish (std::unique_ptr<DspModule> preparedEngine);
    void applyPendingChanges (DspModule& target);
    void forwardToEngine (DspModule& target, const juce::AudioProcessorParameter& parameter) const;
    template <bool hostBypassed>
    void drive (juce::AudioBuffer<float>& buffer) noexcept;

    // Members are destroyed in reverse order: the engine goes before the constants it was built on.
    const EngineConstants engineConstants = defaultEngineConstants;
    const EngineFactory engineFactory;
    std::unique_ptr<DspModule> ownedEngine;     // written only by prepareToPlay
    std::atomic<DspModule*> engine { nullptr }; // published once by the first prepareToPlay

    // Changes made while no engine was published, one bit per host index; whoever sees the engine
    // published after setting a bit (the setter or the first prepare) applies them.
    std::atomic<std::uint32_t> pendingChanges { 0 };
    static_assert (VelvraParameters::numParameters <= 32);

    // Built before the parameters and destroyed before the engine: the store locates and loads
    // the options file, the preset manager applies the start-up preset once the parameters exist.
    ConfigStore configStore;
    PresetManager presetManager { *this, configStore };

    const VelvraParameters parameters;

    // Written by prepareToPlay; the channel count is also read by the editor.
    double sampleRate = 0.0;
    int blockSize = 0;
    std::atomic<int> channelCount { 0 };
    juce::ChangeBroadcaster channelCountChanges;
    // Written by prepareToPlay: room for one piece of each channel, in the engine's precision.
    std::vector<double> pieceSamples;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelvraAudioProcessor)
};

} // namespace velvra
