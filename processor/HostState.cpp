// Writing and reading the state element and the host chunk.
#include "HostState.h"

#include "PresetManager.h"
#include "XmlReader.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace velvra
{

const juce::String HostState::tagName ("VELVRASETTINGS");
const juce::Identifier HostState::presetNameAttribute ("presetName");

namespace
{
    // "VC2!" read as a little-endian 32-bit number, as JUCE's binary XML chunk begins.
    constexpr juce::uint32 chunkMagic = 0x21324356;
    constexpr int chunkHeaderBytes = 8;

    // The leading number of a text, read as JUCE's String::getDoubleValue reads it (0 when there
    // is none, infinity or 0 beyond the range) but by the C library: JUCE's reader overflows an
    // int on a long exponent. The classic locale keeps "." the decimal point whatever the host's.
    double readNumber (const juce::String& text)
    {
        static const locale_t classic = newlocale (LC_ALL_MASK, "C", locale_t {});
        const auto* start = text.toRawUTF8();
        auto* digits = start;

        while (*digits == ' ' || (*digits >= '\t' && *digits <= '\r'))
            ++digits;

        if (*digits == '+' || *digits == '-')
            ++digits;

        // Hexadecimal numbers are the C library's, not JUCE's: "0x1" reads as its leading 0.
        if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
            return 0.0;

        return strtod_l (start, nullptr, classic);
    }

    // A value is kept unless its text is a finite number; the text of a value that is not a
    // number at all reads as 0, as JUCE reads attributes.
    float readValue (const juce::XmlElement& element, const juce::String& id, float current)
    {
        if (! element.hasAttribute (id))
            return current;

        const auto value = readNumber (element.getStringAttribute (id));

        if (! std::isfinite (value))
            return current;

        return (float) juce::jlimit (0.0, 1.0, value);
    }
}

template <typename Function>
void HostState::forEachParameter (const juce::AudioProcessor& processor, Function&& function)
{
    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            function (*withId);
}

juce::String HostState::formatValue (float normalisedValue)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    stream.precision (20);
    stream << (double) normalisedValue;
    return stream.str();
}

std::unique_ptr<juce::XmlElement> HostState::createStateXml (const juce::AudioProcessor& processor,
                                                             const juce::String& presetName)
{
    auto element = std::make_unique<juce::XmlElement> (tagName);
    forEachParameter (processor, [&] (auto& parameter)
    {
        element->setAttribute (parameter.paramID, formatValue (parameter.getValue()));
    });
    element->setAttribute (presetNameAttribute, presetName);
    return element;
}

std::unique_ptr<juce::XmlElement> HostState::createDefaultStateXml (const juce::AudioProcessor& processor)
{
    auto element = std::make_unique<juce::XmlElement> (tagName);
    forEachParameter (processor, [&] (auto& parameter)
    {
        element->setAttribute (parameter.paramID, formatValue (parameter.getDefaultValue()));
    });
    return element;
}

void HostState::applyStateXml (juce::AudioProcessor& processor, PresetManager& presets,
                               const juce::XmlElement* element)
{
    if (element == nullptr)
        return;

    if (element->getTagName().equalsIgnoreCase (tagName))
    {
        // Every parameter is set, also those the element lacks, so each reaches the engine.
        forEachParameter (processor, [&] (auto& parameter)
        {
            parameter.setValueNotifyingHost (readValue (*element, parameter.paramID, parameter.getValue()));
        });
    }

    presets.setCurrentPresetName (element->hasAttribute (presetNameAttribute.toString())
                                      ? element->getStringAttribute (presetNameAttribute)
                                      : juce::String ("preset"));
}

void HostState::getStateInformation (const juce::AudioProcessor& processor, const PresetManager& presets,
                                     juce::MemoryBlock& destination)
{
    const auto element = createStateXml (processor, presets.getCurrentPresetName());

    {
        juce::MemoryOutputStream out (destination, false);
        out.writeInt ((int) chunkMagic);
        out.writeInt (0);
        element->writeTo (out, juce::XmlElement::TextFormat().singleLine().withoutHeader());
        out.writeByte (0);
    }

    // The length field counts the text only: the whole chunk less header and zero byte.
    const auto textLength = (juce::uint32) destination.getSize() - chunkHeaderBytes - 1;
    auto* lengthField = static_cast<juce::uint8*> (destination.getData()) + 4;

    for (int i = 0; i < 4; ++i)
        lengthField[i] = (juce::uint8) (textLength >> (8 * i));
}

std::unique_ptr<juce::XmlElement> HostState::readChunk (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= chunkHeaderBytes
        || juce::ByteOrder::littleEndianInt (data) != chunkMagic)
        return nullptr;

    // A length beyond what a signed 32-bit field holds reads as negative and is refused.
    const auto textLength = (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (data) + 4);

    if (textLength <= 0)
        return nullptr;

    const auto* text = static_cast<const char*> (data) + chunkHeaderBytes;
    return XmlReader::parse (text, (size_t) juce::jmin (sizeInBytes - chunkHeaderBytes, textLength));
}

void HostState::setStateInformation (juce::AudioProcessor& processor, PresetManager& presets,
                                     const void* data, int sizeInBytes)
{
    const auto element = readChunk (data, sizeInBytes);
    applyStateXml (processor, presets, element.get());
}

} // namespace velvra
