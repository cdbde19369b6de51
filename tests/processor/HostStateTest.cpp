// The state element and the host chunk: layout, round trip and damaged or hostile chunks.
#include "HostileXml.h"
#include "StateTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace velvra
{
namespace
{

// Checks what HostState writes into a host chunk and what it accepts back. Chunks are built by
// hand as "VC2!", a four-byte little-endian length, the text and a zero byte. The length is passed
// apart from the text so that tests can make it wrong, and the text as pointer and size so that it
// may be invalid UTF-8. Tests restore such chunks, or ones saved by another fixture, into a
// StateFixture and then compare its parameter values and preset name.
juce::MemoryBlock makeRawChunk (const char* text, size_t numBytes, int lengthField)
{
    juce::MemoryBlock chunk;
    juce::MemoryOutputStream out (chunk, false);
    out.write ("VC2!", 4);
    out.writeInt (lengthField);
    out.write (text, numBytes);
    out.writeByte (0);
    return chunk;
}

juce::MemoryBlock makeChunk (const juce::String& text, int lengthField)
{
    return makeRawChunk (text.toRawUTF8(), text.getNumBytesAsUTF8(), lengthField);
}

// The honest length counts UTF-8 bytes and not characters, which differ as soon as the text leaves
// ASCII.
juce::MemoryBlock makeChunk (const juce::String& text)
{
    return makeChunk (text, (int) text.getNumBytesAsUTF8());
}

// A depth of 2 gives <a><a></a></a>: well-formed, so only its depth can be a reason to refuse it.
juce::String nested (int depth)
{
    return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
}

TEST (HostState, ValuesAreWrittenWithTwentySignificantDigits)
{
    EXPECT_EQ (HostState::formatValue (0.75f), "0.75");
    EXPECT_EQ (HostState::formatValue (1.0f), "1");
    EXPECT_EQ (HostState::formatValue (0.0f), "0");
    // The float nearest to 1/6 is not 1/6 itself. Twenty digits spell out the float's own value,
    // which is why the text departs from 0.1666... after the eighth digit.
    EXPECT_EQ (HostState::formatValue (1.0f / 6.0f), "0.16666667163372039795");

    for (const auto value : { 0.1f, 1.0f / 3.0f, 1.0e-7f, 0.99999994f })
        EXPECT_EQ ((float) HostState::formatValue (value).getDoubleValue(), value);
}

TEST (HostState, TheChunkHoldsTheElementOnOneLineBetweenHeaderAndZeroByte)
{
    test::StateFixture fixture;
    juce::MemoryBlock chunk;
    fixture.save (chunk);

    const auto* bytes = static_cast<const char*> (chunk.getData());
    // Nine bytes are the four of the magic, the four of the length and the closing zero. The
    // assertion also keeps the unsigned subtractions below from wrapping round.
    ASSERT_GT (chunk.getSize(), 9u);
    EXPECT_EQ (juce::String (bytes, 4), "VC2!");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) chunk.getSize() - 9);
    EXPECT_EQ (bytes[chunk.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 (bytes + 8, (int) chunk.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<VELVRASETTINGS depth=\"")) << text;
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    const auto& parameters = fixture.processor.getParameters();
    // One attribute for each parameter, in the processor's order, and the preset name as the last.
    ASSERT_EQ (xml->getNumAttributes(), parameters.size() + 1);

    for (int i = 0; i < parameters.size(); ++i)
        EXPECT_EQ (xml->getAttributeName (i),
                   dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[i])->paramID);

    EXPECT_EQ (xml->getAttributeName (parameters.size()), "presetName");
    EXPECT_EQ (xml->getAttributeValue (parameters.size()), "factory default preset");
}

TEST (HostState, TheDefaultElementHoldsDefaultsAndNoName)
{
    test::StateFixture fixture;
    // Moves the first parameter off its default, so an element built from current values would
    // fail the depth check below.
    fixture.processor.getParameters()[0]->setValueNotifyingHost (0.9f);
    const auto xml = HostState::createDefaultStateXml (fixture.processor);

    EXPECT_EQ (xml->getStringAttribute ("lowband"), "0.75");
    EXPECT_EQ (xml->getStringAttribute ("delta"), "0.25");
    EXPECT_EQ ((float) xml->getDoubleAttribute ("depth"), fixture.processor.getParameters()[0]->getDefaultValue());
    EXPECT_FALSE (xml->hasAttribute ("presetName"));
}

TEST (HostState, RandomValuesSurviveTheRoundTripThroughAFreshProcessor)
{
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937 random (20240611);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);

    test::StateFixture original;

    for (auto* parameter : original.processor.getParameters())
        parameter->setValueNotifyingHost (unit (random));

    // Quotes, an ampersand and angle brackets all need escaping inside an XML attribute.
    original.presets.setCurrentPresetName ("Bright & \"airy\" <mix>");
    juce::MemoryBlock chunk;
    original.save (chunk);

    test::StateFixture restored;
    restored.restore (chunk);

    // An exact comparison of floats is right here, because the twenty digits written identify each
    // value without loss.
    EXPECT_EQ (restored.values(), original.values());
    EXPECT_EQ (restored.presets.getCurrentPresetName(), "Bright & \"airy\" <mix>");

    for (int i = 0; i < original.processor.getParameters().size(); ++i)
        EXPECT_EQ (restored.processor.getParameters()[i]->getCurrentValueAsText(),
                   original.processor.getParameters()[i]->getCurrentValueAsText());
}

TEST (HostState, DamagedChunksChangeNothing)
{
    // Magic and length but no text, one byte short of the smallest chunk. The size is given
    // explicitly because the literal contains zero bytes.
    juce::MemoryBlock tooShort ("VC2!\x01\0\0\0", 8);
    const char invalidUtf8[] = "<VELVRASETTINGS presetName=\"\xff\xfe\"/>";
    auto badMagic = makeChunk ("<VELVRASETTINGS depth=\"1\" presetName=\"x\"/>");
    // Only the first byte changes. The rest stays a valid chunk, so a refusal can come from
    // nothing but the magic.
    static_cast<char*> (badMagic.getData())[0] = 'X';

    std::vector<test::HostileXml> cases = {
        { "empty", {} },
        { "shorter than 9 bytes", tooShort },
        { "another magic", badMagic },
        { "length 0", makeChunk ("<VELVRASETTINGS depth=\"1\" presetName=\"x\"/>", 0) },
        { "negative length", makeChunk ("<VELVRASETTINGS depth=\"1\" presetName=\"x\"/>", (int) 0x80000000) },
        { "not XML", makeChunk ("this is not a state") },
        { "deep nesting", makeChunk ("<VELVRASETTINGS presetName=\"x\">" + nested (5000) + "</VELVRASETTINGS>") },
        { "entity declarations", makeChunk ("<!DOCTYPE s [<!ENTITY e \"<VELVRASETTINGS depth='1'/>\">]><s>&e;</s>") },
        { "invalid UTF-8", makeRawChunk (invalidUtf8, sizeof (invalidUtf8) - 1, (int) sizeof (invalidUtf8) - 1) },
        { "longer than the reader reads",
          makeChunk ("<VELVRASETTINGS presetName=\"x\" filler=\"" + juce::String::repeatedString ("x", (int) XmlReader::maxDocumentBytes) + "\"/>") },
    };

    // These chunks have a correct header and length, so the outcome depends on the document alone.
    for (const auto& document : test::hostileDocuments())
        cases.push_back ({ document.what, makeRawChunk (static_cast<const char*> (document.bytes.getData()),
                                                        document.bytes.getSize(), (int) document.bytes.getSize()),
                           document.wellFormed });

    test::StateFixture fixture;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The fixture is shared by all cases, so the name is reset and the values are taken anew
        // in each pass.
        fixture.presets.setCurrentPresetName ("before");
        const auto before = fixture.values();

        fixture.restore (c.bytes);
        EXPECT_EQ (fixture.values(), before);
        // The well-formed documents are accepted and carry the name "x", but their other
        // attributes name no parameter, so the values stay the same even then.
        EXPECT_EQ (fixture.presets.getCurrentPresetName(), c.wellFormed ? "x" : "before");
    }
}

TEST (HostState, ALargeValidChunkIsRead)
{
    test::StateFixture fixture;
    // The filler brings the document to just under the reader's size limit, so it must still be
    // accepted.
    fixture.restore (makeChunk (test::largeDocument ("VELVRASETTINGS", "depth=\"0.5\" presetName=\"large\"")));
    EXPECT_EQ (fixture.processor.getParameters()[0]->getValue(), 0.5f);
    EXPECT_EQ (fixture.presets.getCurrentPresetName(), "large");
}

TEST (HostState, RestoredValuesAreCheckedAndTheNameAlwaysSet)
{
    struct Case { const char* what; juce::String element; float expectedDepth; const char* expectedName; };
    // An expected depth of 0.3 means the parameter was left alone. "1e400" overflows to infinity
    // and is ignored like "nan", while the finite "7" and "-5" are clamped to 1 and 0. Where no
    // usable presetName is found the name becomes "preset" and does not keep its old value.
    const Case cases[] = {
        { "not a number",       "<VELVRASETTINGS depth=\"nan\" presetName=\"n\"/>", 0.3f, "n" },
        { "infinite",           "<VELVRASETTINGS depth=\"inf\" presetName=\"n\"/>", 0.3f, "n" },
        { "overflowing",        "<VELVRASETTINGS depth=\"1e400\" presetName=\"n\"/>", 0.3f, "n" },
        { "an exponent beyond any integer", "<VELVRASETTINGS depth=\"0.8E33134651184082\" presetName=\"n\"/>", 0.3f, "n" },
        { "a negative exponent beyond any integer", "<VELVRASETTINGS depth=\"8e-33134651184082\" presetName=\"n\"/>", 0.0f, "n" },
        { "leading space, sign and trailing text", "<VELVRASETTINGS depth=\" +0.5e0x\" presetName=\"n\"/>", 0.5f, "n" },
        { "hexadecimal reads its leading 0", "<VELVRASETTINGS depth=\"0x1p-1\" presetName=\"n\"/>", 0.0f, "n" },
        { "above the range",    "<VELVRASETTINGS depth=\"7\" presetName=\"n\"/>", 1.0f, "n" },
        { "below the range",    "<VELVRASETTINGS depth=\"-5\"/>", 0.0f, "preset" },
        { "text reads as 0",    "<VELVRASETTINGS depth=\"deep\" presetName=\"\"/>", 0.0f, "preset" },
        { "missing attribute",  "<VELVRASETTINGS presetName=\"n\"/>", 0.3f, "n" },
        { "tag in lower case",  "<velvrasettings depth=\"0.5\" presetName=\"n\"/>", 0.5f, "n" },
        { "another tag",        "<OTHER depth=\"0.5\" presetName=\"other\"/>", 0.3f, "other" },
        { "another tag, no name", "<OTHER depth=\"0.5\"/>", 0.3f, "preset" },
        { "name attribute case", "<VELVRASETTINGS depth=\"0.5\" PRESETNAME=\"n\"/>", 0.5f, "preset" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::StateFixture fixture;
        auto* depth = fixture.processor.getParameters()[0];
        // Differs from the 0, 0.5 and 1 that the elements can produce, so an untouched parameter
        // can be told from a restored one.
        depth->setValueNotifyingHost (0.3f);
        // No element in the table has an attribute for this parameter, so it must keep its value
        // throughout.
        auto* delta = fixture.processor.getParameters()[24];
        const auto deltaBefore = delta->getValue();

        fixture.restore (makeChunk (c.element));
        EXPECT_EQ (depth->getValue(), c.expectedDepth);
        EXPECT_EQ (delta->getValue(), deltaBefore);
        EXPECT_EQ (fixture.presets.getCurrentPresetName(), c.expectedName);
    }
}

TEST (HostState, ALengthBeyondTheDataReadsWhatIsThere)
{
    test::StateFixture fixture;
    // The header claims 100000 bytes for a text of a few dozen. Reading has to stop at the end of
    // the data and still accept the element.
    fixture.restore (makeChunk ("<VELVRASETTINGS depth=\"0.5\" presetName=\"long\"/>", 100000));
    EXPECT_EQ (fixture.processor.getParameters()[0]->getValue(), 0.5f);
    EXPECT_EQ (fixture.presets.getCurrentPresetName(), "long");
}

TEST (HostState, EveryParameterIsSetAlsoWithoutItsAttribute)
{
    // Counts value notifications from all parameters together. It is declared before the fixture,
    // so it outlives the parameters that point to it.
    struct Counter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++calls; }
        void parameterGestureChanged (int, bool) override {}
        int calls = 0;
    } counter;

    test::StateFixture fixture;
    for (auto* parameter : fixture.processor.getParameters())
        parameter->addListener (&counter);

    // The element has no attributes at all, yet the number of notifications must equal the number
    // of parameters.
    fixture.restore (makeChunk ("<VELVRASETTINGS/>"));
    EXPECT_EQ (counter.calls, fixture.processor.getParameters().size());

    for (auto* parameter : fixture.processor.getParameters())
        parameter->removeListener (&counter);
}

} // namespace
} // namespace velvra
