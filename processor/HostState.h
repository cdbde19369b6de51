// The plug-in's whole persistent state as one XML element, and that element in the host's chunk.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace velvra
{

class PresetManager;

/** The state element holds every parameter's normalised value, named by its id, in host order,
    then the current preset name. The processor's state operations and the preset manager's
    files all go through these routines. */
class HostState
{
public:
    static const juce::String tagName;           // "VELVRASETTINGS"
    static const juce::Identifier presetNameAttribute; // "presetName"

    /** The element with the parameters' current values and the given preset name. */
    // [any thread]
    static std::unique_ptr<juce::XmlElement> createStateXml (const juce::AudioProcessor& processor,
                                                             const juce::String& presetName);

    /** The element with every parameter's default value and no preset name. */
    // [any thread]
    static std::unique_ptr<juce::XmlElement> createDefaultStateXml (const juce::AudioProcessor& processor);

    /** Applies an element: with the state tag (any case) every parameter is set through the
        host-notifying setter, from its attribute clamped to 0..1, or from its own value when the
        attribute is missing or not a finite number; whatever the tag, the preset name is then
        set from "presetName" or to "preset". Null changes nothing. */
    // [any thread]
    static void applyStateXml (juce::AudioProcessor& processor, PresetManager& presets,
                               const juce::XmlElement* element);

    /** The chunk of the current state: magic, length, the element on one line, a zero byte. */
    // [any thread]
    static void getStateInformation (const juce::AudioProcessor& processor, const PresetManager& presets,
                                     juce::MemoryBlock& destination);

    /** Reads a chunk and applies it; a damaged or refused chunk changes nothing. */
    // [any thread]
    static void setStateInformation (juce::AudioProcessor& processor, PresetManager& presets,
                                     const void* data, int sizeInBytes);

    /** A value as the state stores it: the float widened to double, 20 significant digits. */
    static juce::String formatValue (float normalisedValue);

private:
    /** The element of a chunk, or null when the chunk is damaged or refused by XmlReader. */
    static std::unique_ptr<juce::XmlElement> readChunk (const void* data, int sizeInBytes);

    template <typename Function>
    static void forEachParameter (const juce::AudioProcessor& processor, Function&& function);
};

} // namespace velvra
