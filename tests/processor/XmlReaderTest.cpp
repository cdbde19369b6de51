// The reader for outside XML builds the tree JUCE's parser built from the documents this plug-in
// writes, and enforces its limits itself.
#include "HostileXml.h"
#include "StateTestSupport.h"
#include "XmlReader.h"

#include <gtest/gtest.h>

namespace velvra
{
namespace
{

// The length passed is in UTF-8 bytes, not characters, and leaves out the terminating zero.
std::unique_ptr<juce::XmlElement> read (const juce::String& text)
{
    return XmlReader::parse (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::String nested (int depth)
{
    return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
}

// Each name carries its index, as in "<a v0="0" v1="1"/>", so no attribute repeats another and
// only the count per element is tested.
juce::String withAttributes (int count)
{
    juce::String text ("<a");

    for (int i = 0; i < count; ++i)
        text << " v" << i << "=\"" << i << "\"";

    return text + "/>";
}

// Written as one line, so text, attribute order and every text element show in one comparison.
juce::String layout (const juce::XmlElement& element)
{
    // The XML declaration stays in the output, which is why a literal compared with this has to
    // start with it.
    return element.toString (juce::XmlElement::TextFormat().singleLine());
}

TEST (XmlReader, ReadsWhatThePluginWritesAsJucesParserDid)
{
    test::StateFixture fixture;
    fixture.processor.getParameters()[3]->setValueNotifyingHost (0.123f);
    // The name mixes quotes, an ampersand, angle brackets, a tab, a line break and a two-byte
    // character, so both escaping and decoding have to match.
    const auto state = HostState::createStateXml (fixture.processor,
                                                  juce::CharPointer_UTF8 ("Bright & \"airy\" <mix>\tnew\r\nline \xc3\xbc"));

    juce::ValueTree config ("CONFIG");
    config.setProperty ("DefaultPresetOption", juce::Base64::toBase64 ("<VELVRASETTINGS/>"), nullptr);
    config.setProperty ("NoOpenGLOption", true, nullptr);
    config.appendChild (juce::ValueTree ("FOREIGN").setProperty ("kept", "a \"b\" & c", nullptr), nullptr);

    juce::XmlElement mixed ("ROOT");
    mixed.addTextElement ("  leading, inner\nand trailing whitespace  ");
    mixed.createNewChildElement ("CHILD")->addTextElement ("text");
    mixed.createNewChildElement ("EMPTY");

    juce::MemoryBlock chunk;
    fixture.save (chunk);

    struct Case { const char* what; juce::String text; };
    // The first row takes the XML out of the binary chunk: 8 bytes are skipped in front and one is
    // left off at the end, so a chunk of 109 bytes gives 100 bytes of text.
    const Case cases[] = {
        { "a host chunk",         juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8, (int) chunk.getSize() - 9) },
        { "a preset file",        [&] { juce::XmlElement::TextFormat f; f.customEncoding = "UTF-8"; f.lineWrapLength = 60; return state->toString (f); }() },
        { "the settings file",    config.toXmlString() },
        { "text between children", mixed.toString() },
        { "text around comments, a processing instruction and CDATA",
          "<r>\r\n  <a/> one <!-- c --> two\r\n<?pi x?><b/>three<![CDATA[ <raw> ]]><![CDATA[]]>  <!-- only a comment -->  </r>" },
        { "entities and character references", "<r a=\"&lt;&amp;&gt;&quot;&apos;&#65;&#x42;\">&#x263a;&amp;</r>" },
        { "an element after leading comments", "\r\n<!-- first -->\r\n<?pi?>\r\n<r x=\"1\"/>\r\n<!-- last -->" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // JUCE's own parser supplies the expected tree, so no row needs a handwritten result. Both
        // pointers are asserted before layout dereferences them, and a null ends the whole test,
        // not just its row.
        const auto expected = juce::parseXML (c.text);
        const auto actual = read (c.text);
        ASSERT_NE (expected, nullptr);
        ASSERT_NE (actual, nullptr);
        EXPECT_EQ (layout (*actual), layout (*expected));
    }
}

TEST (XmlReader, EnforcesItsLimitsAndRefusesDocumentTypes)
{
    struct Case { const char* what; juce::String text; bool read; };
    // Rows come in pairs around a limit. With maxElements at 10, "<a/>x" repeated 4 times makes 8
    // nodes, and the root and the empty CDATA section make 10; one more text is refused. The names
    // row reaches its limit with the root's name, so the attribute "a" is the one too many. The
    // markup around the long value takes 9 bytes, hence the 9 and the 8 in the size rows.
    const Case cases[] = {
        { "deepest allowed",             nested (XmlReader::maxNestingDepth), true },
        { "one level too deep",          nested (XmlReader::maxNestingDepth + 1), false },
        { "siblings do not nest",        "<r>" + juce::String::repeatedString ("<a/><b></b>", XmlReader::maxElements / 2 - 1) + "</r>", true },
        { "most attributes allowed",     withAttributes (XmlReader::maxAttributesPerElement), true },
        { "one attribute too many",      withAttributes (XmlReader::maxAttributesPerElement + 1), false },
        { "most names allowed",          "<r>" + test::distinctElements (XmlReader::maxDistinctNames - 1) + "</r>", true },
        { "one name too many",           "<r a=\"\">" + test::distinctElements (XmlReader::maxDistinctNames - 1) + "</r>", false },
        { "most elements and texts allowed",
          "<r>" + juce::String::repeatedString ("<a/>x", XmlReader::maxElements / 2 - 1) + "<![CDATA[]]></r>", true },
        { "one text too many",
          "<r>" + juce::String::repeatedString ("<a/>x", XmlReader::maxElements / 2 - 1) + "<![CDATA[]]>x</r>", false },
        { "markup in values, comments and sections",
          "<?xml version=\"1.0\"?><r v=\"" + juce::String::repeatedString ("&lt;a>", 100) + "\"><!--"
              + juce::String::repeatedString ("<a>", 100) + "--><![CDATA[" + juce::String::repeatedString ("<a>", 100) + "]]></r>", true },
        { "a document type",             "<!DOCTYPE r><r/>", false },
        { "a declared entity",           "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", false },
        { "an undeclared entity",        "<r>&e;</r>", false },
        { "largest allowed",             "<r v=\"" + juce::String::repeatedString ("x", (int) XmlReader::maxDocumentBytes - 9) + "\"/>", true },
        { "one byte too large",          "<r v=\"" + juce::String::repeatedString ("x", (int) XmlReader::maxDocumentBytes - 8) + "\"/>", false },
        { "a second root",               "<r/><r/>", false },
        { "no element",                  "<!-- nothing -->", false },
        { "empty",                       "", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (read (c.text) != nullptr, c.read);
    }
}

TEST (XmlReader, AnAttributeNamedTwiceReadsAsItsLastValueAtTheFirstPlace)
{
    // Builds a root whose "a" is given again the stated number of times, plus a child that gives
    // "x" twice. The document thus holds one repeat more than the argument: repeated (1) has two.
    const auto repeated = [] (int repeats)
    {
        juce::String text ("<r a=\"0\" b=\"b\"");

        for (int i = 1; i <= repeats; ++i)
            text << " a = \"" << i << "\"";

        return text + "><c x=\"1\" x=\"2\"/></r>";
    };

    const auto once = read (repeated (1));
    ASSERT_NE (once, nullptr);
    // "a" keeps its place before "b" but has the later value.
    EXPECT_EQ (layout (*once), "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <r a=\"1\" b=\"b\"><c x=\"2\"/></r>");

    // These repeats and the child's one add up to exactly maxRepeatedAttributes. The next check
    // goes one over, which shows that repeats are counted across the document and not per element.
    const auto most = read (repeated (XmlReader::maxRepeatedAttributes - 1));
    ASSERT_NE (most, nullptr);
    EXPECT_EQ (most->getStringAttribute ("a"), juce::String (XmlReader::maxRepeatedAttributes - 1));
    EXPECT_EQ (read (repeated (XmlReader::maxRepeatedAttributes)), nullptr) << "with the child's repeat, one too many";

    // Every repeat is one more pass over the whole document, which bounds the repeats a large
    // document may hold.
    const auto large = [&] (int repeats)
    {
        // The filler brings the document to just over half the size limit, so size alone doesn't
        // refuse it. It goes into the child, the only place where "<c " occurs.
        const auto filler = juce::String::repeatedString ("x", (int) XmlReader::maxDocumentBytes / 2);
        return repeated (repeats).replace ("<c ", "<c filler=\"" + filler + "\" ");
    };
    // n repeats of "a" and the child's one take n + 2 passes.
    const auto passesAllowed = (int) (XmlReader::maxReparsedBytes / (XmlReader::maxDocumentBytes / 2 + 100));
    // If passesAllowed is 8, 6 repeats take 8 passes and are read, while 8 repeats take 10 and are
    // refused. The refusal tests the byte limit only as long as passesAllowed + 1 repeats stay
    // within maxRepeatedAttributes; otherwise the count would refuse the document first.
    EXPECT_NE (read (large (passesAllowed - 2)), nullptr);
    EXPECT_EQ (read (large (passesAllowed)), nullptr);
}

TEST (XmlReader, TextEndsAtTheFirstZeroByteUnlessTheDocumentIsUtf16)
{
    const char withZero[] = "<r a=\"1\"/>\0trailing bytes of a chunk";
    // Subtracting 1 drops only the literal's own terminator. The zero in the middle and the bytes
    // after it are still within the length passed.
    const auto beforeZero = XmlReader::parse (withZero, sizeof (withZero) - 1);
    ASSERT_NE (beforeZero, nullptr);
    EXPECT_EQ (beforeZero->getStringAttribute ("a"), "1");

    const juce::String text (juce::CharPointer_UTF8 ("<r a=\"\xc3\xa9\"/>"));
    juce::MemoryOutputStream utf16;
    // The byte order mark goes first, as it marks the data as UTF-16. Without that, "<", written
    // as the bytes 3C 00, would end the text at its second byte.
    utf16.writeShort ((short) 0xfeff);
    // One 16-bit unit per character is enough here because the text has nothing beyond U+FFFF,
    // which would need a surrogate pair. No terminator is written, so the end comes from the size
    // alone.
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        utf16.writeShort ((short) *p);

    const auto fromUtf16 = XmlReader::parse (utf16.getData(), utf16.getDataSize());
    ASSERT_NE (fromUtf16, nullptr);
    EXPECT_EQ (fromUtf16->getStringAttribute ("a"), juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")));
}

TEST (XmlReader, FilesAreReadWholeAndFoldersNotAtAll)
{
    test::TemporaryRoots roots;
    const auto file = roots.temporary().getChildFile ("document.xml");
    // The blank lines between the declaration and the root must be skipped, as must the line break
    // after it.
    test::writeText (file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<r a=\"1\"/>\r\n");

    const auto fromFile = XmlReader::parseFile (file);
    ASSERT_NE (fromFile, nullptr);
    EXPECT_EQ (fromFile->getStringAttribute ("a"), "1");

    // A folder and a missing file both give null, the same result as a document that is refused.
    EXPECT_EQ (XmlReader::parseFile (roots.temporary()), nullptr);
    EXPECT_EQ (XmlReader::parseFile (roots.temporary().getChildFile ("missing.xml")), nullptr);
}

} // namespace
} // namespace velvra
