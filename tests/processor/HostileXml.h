// Damaged and hostile documents that every reader of outside XML (host chunk, preset file, user
// default, settings file) meets in the same table: each must be read quickly, without a crash,
// and either refused or read as the well-formed document it is.
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace velvra::test
{

struct HostileXml
{
    const char* what;
    juce::MemoryBlock bytes;
    /** Well-formed: read as the element <VELVRASETTINGS presetName="x"> holding only text. */
    bool wellFormed = false;
};

inline juce::MemoryBlock bytesOf (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

inline std::vector<HostileXml> hostileDocuments()
{
    const auto opened = juce::String::repeatedString ("<a>", 100000);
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
          bytesOf ("<VELVRASETTINGS presetName=\"x\">" + opened + juce::String::repeatedString ("</a>", 100000) + "</VELVRASETTINGS>") },
        { "a processing instruction before text",             bytesOf ("<VELVRASETTINGS presetName=\"x\"><?pi?>text</VELVRASETTINGS>"), true },
        { "an unterminated character reference at the end",   bytesOf ("<abcd>&#x41") },
        { "an entity expansion bomb",                          bytesOf (laughs) },
        { "an external entity",
          bytesOf ("<!DOCTYPE VELVRASETTINGS [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><VELVRASETTINGS presetName=\"&e;\"/>") },
        { "invalid UTF-8",                                     { invalidUtf8, sizeof (invalidUtf8) - 1 } },
        { "not XML",                                           bytesOf ("not xml <<<") },
        { "only the start of a tag",                           bytesOf ("<VELVRASETTINGS presetName=\"x") },
    };
}

/** A valid document of about 2 MB: the given tag and attributes, and a long foreign attribute. */
inline juce::String largeDocument (const juce::String& tag, const juce::String& attributes)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<" + tag + " " + attributes + " filler=\""
         + juce::String::repeatedString ("0123456789", 200000) + "\"/>\r\n";
}

} // namespace velvra::test
