// The only way the plug-in parses XML that it did not just write itself: host chunks, preset
// files, the stored user default and the settings file may all be damaged or hostile.
#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace velvra
{

class XmlGuard
{
public:
    /** Far above anything the plug-in writes (about 1 KB per state, a few KB of settings). */
    static constexpr int maxDocumentBytes = 1 << 20;

    /** JUCE's parser recurses once per nesting level; the plug-in's own documents are one or
        two levels deep, so this leaves room for foreign content while keeping the stack safe. */
    static constexpr int maxNestingDepth = 32;

    /** Parses a whole document, or returns null when it does not parse, is larger than
        maxDocumentBytes, nests deeper than maxNestingDepth or carries a document type
        declaration (whose entities JUCE's parser expands without limit). */
    // [any thread]
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

    /** Parses UTF-8 bytes, refusing oversized ones before any text is made of them. */
    // [any thread]
    static std::unique_ptr<juce::XmlElement> parseUtf8 (const void* data, size_t numBytes);

    /** Reads and parses a file; null when it is missing, too large or refused by parse(). */
    // [any thread]
    static std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);

    /** True when the text is small enough, shallow enough and free of document type
        declarations to be handed to JUCE's parser. */
    // [any thread]
    static bool isSafeToParse (const juce::String& text);
};

} // namespace velvra
