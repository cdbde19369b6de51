// Damaged and hostile documents that every reader of outside XML (host chunk, preset file, user
// default, settings file) meets in the same table: each must be read quickly, without a crash,
// and either refused or read as the well-formed document it is.
#pragma once

#include "XmlReader.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace velvra::test
{

struct HostileXml
{
    const char* what;
    juce::MemoryBlock bytes;
    /** Well-formed: read as the element <VELVRASETTINGS presetName="x">, its other attributes
        naming no parameter. */
    bool wellFormed = false;
};

inline juce::MemoryBlock bytesOf (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

/** The state element with presetName "x" around the given content. */
inline juce::MemoryBlock stateAround (const juce::String& content, const juce::String& attributes = {})
{
    return bytesOf ("<VELVRASETTINGS presetName=\"x\"" + attributes + ">" + content + "</VELVRASETTINGS>");
}

/** What JUCE's name pool sorts slowest: every name new, in descending order. */
inline juce::String distinctElements (int count)
{
    juce::String text;

    for (int i = count; i > 0; --i)
        text << "<n" << juce::String (i).paddedLeft ('0', 5) << "/>";

    return text;
}

inline juce::String elementsWithAttributes (int elements, int attributes)
{
    juce::String element ("<a");

    for (int i = 0; i < attributes; ++i)
        element << " v" << i << "=\"\"";

    return juce::String::repeatedString (element + "/>", elements);
}

inline std::vector<HostileXml> hostileDocuments()
{
    // Far deeper than the reader allows, yet small enough that a user default holding it still
    // fits in the settings file.
    const auto opened = juce::String::repeatedString ("<a>", 5000);
    const juce::String laughs ("<!DOCTYPE VELVRASETTINGS [<!ENTITY l0 \"lol\">"
                               "<!ENTITY l1 \"&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;\">"
                               "<!ENTITY l2 \"&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;\">"
                               "<!ENTITY l3 \"&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;\">"
                               "<!ENTITY l4 \"&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;\">"
                               "<!ENTITY l5 \"&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;\">"
                               "<!ENTITY l6 \"&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;\">"
                               "<!ENTITY l7 \"&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;\">"
                               "<!ENTITY l8 \"&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;\">"
                               "<!ENTITY l9 \"&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;\">]>"
                               "<VELVRASETTINGS presetName=\"&l9;\"/>");
    const char invalidUtf8[] = "<VELVRASETTINGS presetName=\"\xff\xfe\xc0\xaf\"/>";

    return {
        { "a quote opened in a tag, then deep nesting",        bytesOf ("<VELVRASETTINGS><x \"" + opened) },
        { "an apostrophe opened in a tag, then deep nesting",  bytesOf ("<VELVRASETTINGS><x '" + opened) },
        { "a quote after an attribute, then deep nesting",     bytesOf ("<VELVRASETTINGS><x b=c \"" + opened) },
        { "a comment that ends at once, then deep nesting",    bytesOf ("<VELVRASETTINGS><!--><x \"-->" + opened) },
        { "well-formed but far too deep",
          bytesOf ("<VELVRASETTINGS presetName=\"x\">" + opened + juce::String::repeatedString ("</a>", 5000) + "</VELVRASETTINGS>") },
        { "a processing instruction before text",             bytesOf ("<VELVRASETTINGS presetName=\"x\"><?pi?>text</VELVRASETTINGS>"), true },
        { "an unterminated character reference at the end",   bytesOf ("<abcd>&#x41") },
        { "an entity expansion bomb",                          bytesOf (laughs) },
        { "an external entity",
          bytesOf ("<!DOCTYPE VELVRASETTINGS [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><VELVRASETTINGS presetName=\"&e;\"/>") },
        { "invalid UTF-8",                                     { invalidUtf8, sizeof (invalidUtf8) - 1 } },
        { "not XML",                                           bytesOf ("not xml <<<") },
        { "only the start of a tag",                           bytesOf ("<VELVRASETTINGS presetName=\"x") },
        { "attributes JUCE would decode as Base64 of the size they claim",
          stateAround ({}, " base64:=\"-1.\" base64:b=\"3.AAAA\""), true },
        { "more distinct names than allowed, in descending order",
          stateAround (distinctElements (XmlReader::maxDistinctNames + 1)) },
        { "elements with 1024 attributes each",                stateAround (elementsWithAttributes (2, 1024)) },
        { "more elements and texts than allowed",
          stateAround (juce::String::repeatedString ("<a/>x", XmlReader::maxElements / 2)) },
        { "as many repeats of one attribute as allowed, before siblings",
          stateAround (juce::String::repeatedString ("<a/>", 500),
                       juce::String::repeatedString (" r=\"1\"", XmlReader::maxRepeatedAttributes + 1)), true },
    };
}

/** The filler of largeDocument: the document stays a few KB under the reader's size limit, with
    room for a few more attributes. */
constexpr int largeFillerLength = (int) XmlReader::maxDocumentBytes - 4096;

/** A valid document: the given tag and attributes, and a long foreign attribute. */
inline juce::String largeDocument (const juce::String& tag, const juce::String& attributes)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<" + tag + " " + attributes + " filler=\""
         + juce::String::repeatedString ("x", largeFillerLength) + "\"/>\r\n";
}

} // namespace velvra::test
