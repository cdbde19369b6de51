// Loading of the built binaries through JUCE's VST3 and VST 2.4 hosting code.
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace velvra::test
{

namespace
{

// Leads from a format to a loaded instance: the environment names the binary, JUCE scans it for a
// description, and the instance is created from that description. The remaining helpers act on a
// loaded instance, apart from the one that only builds a marker path. The audio thread holds a
// reference to its instance, so the instance must outlive it.
std::unique_ptr<juce::AudioPluginFormat> makeFormat (Format format)
{
    if (format == Format::vst3)
        return std::make_unique<juce::VST3PluginFormat>();
    return std::make_unique<juce::VSTPluginFormat>();
}

} // namespace

juce::String binaryPath (Format format)
{
    const char* variable = format == Format::vst3 ? "VELVRA_VST3_BUNDLE" : "VELVRA_VST2_LIBRARY";
    const char* path = std::getenv (variable);
    // An unset variable gives an empty path, which describePlugin reports as a binary not found.
    return path != nullptr ? juce::String (path) : juce::String();
}

juce::PluginDescription describePlugin (Format format)
{
    const auto path = binaryPath (format);
    EXPECT_TRUE (juce::File (path).exists()) << "binary not found: '" << path << "'";

    juce::OwnedArray<juce::PluginDescription> found;
    makeFormat (format)->findAllTypesForFile (found, path);
    EXPECT_EQ (found.size(), 1) << path;
    // Failures are recorded without leaving the function, so an empty description goes back to the
    // caller.
    return found.isEmpty() ? juce::PluginDescription() : *found[0];
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (Format format, double sampleRate, int blockSize)
{
    const auto description = describePlugin (format);
    juce::String error;
    auto instance = makeFormat (format)->createInstanceFromDescription (description, sampleRate, blockSize, error);
    // On failure the caller still receives null and must check for it.
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

juce::AudioProcessorParameter& findParameter (juce::AudioPluginInstance& instance, const char* name)
{
    for (auto* p : instance.getParameters())
        if (p->getName (1024) == name)
            return *p;
    throw std::invalid_argument (name);
}

juce::Array<juce::AudioProcessorParameter*> pluginParameters (juce::AudioPluginInstance& instance)
{
    juce::Array<juce::AudioProcessorParameter*> result;
    // A bypass parameter is dropped only if its name is not "bypass", so the plug-in's own stays
    // even when the host treats it as the bypass.
    for (auto* p : instance.getParameters())
        if (p != instance.getBypassParameter() || p->getName (1024) == "bypass")
            result.add (p);
    return result;
}

void setHostBypass (juce::AudioPluginInstance& instance, Format format, bool bypassed)
{
    if (format == Format::vst3)
    {
        instance.getBypassParameter()->setValue (bypassed ? 1.0f : 0.0f);
        return;
    }
    auto* effect = static_cast<Vst2::AEffect*> (instance.getPlatformSpecificData());
    effect->dispatcher (effect, Vst2::effSetBypass, 0, bypassed ? 1 : 0, nullptr, 0.0f);
}

juce::File openGlMarker()
{
    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory)
        .getChildFile ("tarnwick/velvra/disableOpenGL.xml");
}

AudioThread::AudioThread (juce::AudioPluginInstance& instanceToPlay) : instance (instanceToPlay)
{
    // Started in the body, when stop and blocksPlayed are already initialised, since run() uses
    // both at once.
    thread = std::thread ([this] { run(); });
}

AudioThread::~AudioThread()
{
    // Must come before join(), which would otherwise wait forever.
    stop = true;
    thread.join();
}

void AudioThread::run()
{
    // The instance must already be prepared for stereo blocks of 512 samples.
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    double phase = 0.0;
    while (! stop)
    {
        // The phase carries on across blocks, so the sine has no jumps at their edges.
        for (int i = 0; i < buffer.getNumSamples(); ++i, phase += 0.5)
            for (int channel = 0; channel < 2; ++channel)
                buffer.setSample (channel, i, 0.5f * (float) std::sin (phase));
        instance.processBlock (buffer, midi);
        // Counted after processBlock returns, so the number covers finished blocks only.
        ++blocksPlayed;
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}

} // namespace velvra::test
