// Loads the built plug-in binaries through JUCE's own hosting code, as a host application would.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <thread>

// The VST 2.4 types, in the namespace JUCE's hosting code uses for them.
namespace Vst2
{
#include <pluginterfaces/vst2.x/aeffect.h>
#include <pluginterfaces/vst2.x/aeffectx.h>
} // namespace Vst2

namespace velvra::test
{

enum class Format
{
    vst3,
    vst2
};

// The binary under test: the environment names it, so a test copy (for a 32-bit run) can stand in.
juce::String binaryPath (Format format);

// A fresh, unprepared instance of the built plug-in; fails the test when it cannot be loaded.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (Format format, double sampleRate = 48000.0, int blockSize = 512);

// The description a host reads from the binary before creating an instance.
juce::PluginDescription describePlugin (Format format);

// The parameter with this name; throws std::invalid_argument when there is none.
juce::AudioProcessorParameter& findParameter (juce::AudioPluginInstance& instance, const char* name);

// The plug-in's own parameters, without any the format wrapper adds (the VST3 host bypass).
juce::Array<juce::AudioProcessorParameter*> pluginParameters (juce::AudioPluginInstance& instance);

// Switches the host's bypass: the VST3 wrapper's bypass parameter, the VST 2.4 bypass call.
// Allocates nothing, so a host's processing thread may call it too.
void setHostBypass (juce::AudioPluginInstance& instance, Format format, bool bypassed);

// The installer's marker that forces software rendering. It lies in the shared settings folder,
// which the isolated run keeps private.
juce::File openGlMarker();

/** Plays a sine through the instance on a thread of its own, as a host's audio thread does. */
class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& instanceToPlay);
    ~AudioThread();

    int getBlocksPlayed() const noexcept { return blocksPlayed; }

private:
    void run();

    juce::AudioPluginInstance& instance;
    std::atomic<bool> stop { false };
    std::atomic<int> blocksPlayed { 0 };
    std::thread thread;
};

} // namespace velvra::test
