// The only way the plug-in reads XML that comes from outside the process: host chunks, preset
// files, the stored user default and the settings file may all be damaged or hostile.
#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace velvra
{

/** Parses with expat, which never recurses and reads any input in bounded time, and builds the
    same juce::XmlElement tree that JUCE's own parser makes of the documents this plug-in writes:
    attributes in document order, whitespace-only text between elements dropped, text around
    comments joined, every CDATA section its own text element. Text ends at the first zero byte,
    as it does in a juce::String. */
class XmlReader
{
public:
    /** Far above anything the plug-in writes (about 1 KB per state, a few KB of settings), so a
        settings file that grew with foreign content still loads. */
    static constexpr size_t maxDocumentBytes = 32 << 20;

    /** The plug-in's own documents nest one or two levels; JUCE's tree code (copying,
        destruction, writing, ValueTree conversion) recurses once per level. */
    static constexpr int maxNestingDepth = 256;

    /** JUCE adds an attribute by walking the element's list, so this bounds the work per
        element; a state element holds 29. */
    static constexpr int maxAttributesPerElement = 1024;

    /** An attribute named twice in one element is read as the last value at the first place,
        as JUCE's parser and writer did; a document with more repeats than this is refused. */
    static constexpr int maxRepeatedAttributes = 16;

    /** The root element, or null when the bytes are not a well-formed document (but for
        repeated attributes), exceed a limit above or carry a document type declaration (which
        is how entities get declared). */
    // [any thread]
    static std::unique_ptr<juce::XmlElement> parse (const void* data, size_t numBytes);

    /** Reads and parses a file; null when it is not a readable file or is refused by parse(). */
    // [any thread]
    static std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);
};

} // namespace velvra
