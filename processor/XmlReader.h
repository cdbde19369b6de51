// The only way the plug-in reads XML that comes from outside the process: host chunks, preset
// files, the stored user default and the settings file may all be damaged or hostile.
#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

namespace velvra
{

/** Parses with expat, which never recurses and reads any input in bounded time, and builds the
    same juce::XmlElement tree that JUCE's own parser makes of the documents this plug-in writes:
    attributes in document order, whitespace-only text between elements dropped, text around
    comments joined, every CDATA section its own text element. Text ends at the first zero byte,
    as it does in a juce::String.

    The limits keep every document's time and memory small whatever it holds: JUCE keeps each
    tag and attribute name in one process-wide sorted array (each new name moves the names
    after it), walks an element's attribute list for every attribute it adds, and spends
    tens of bytes per element and per text. */
class XmlReader
{
public:
    /** The plug-in writes about 1 KB per state and a few KB of settings; a hand-made preset is
        a few KB. This leaves room for a settings file that grew with foreign content. */
    static constexpr size_t maxDocumentBytes = 64 << 10;

    /** The plug-in's own documents nest one or two levels; JUCE's tree code (copying,
        destruction, writing, ValueTree conversion) recurses once per level. */
    static constexpr int maxNestingDepth = 256;

    /** Elements, every text and every CDATA section counting as one, as each is an element in
        JUCE's tree. The plug-in's documents hold one. */
    static constexpr int maxElements = 8192;

    /** Different tag and attribute names in one document; a state element uses 30. */
    static constexpr int maxDistinctNames = 1024;

    /** JUCE adds an attribute by walking the element's list, so this bounds the work per
        element; a state element holds 29. */
    static constexpr int maxAttributesPerElement = 256;

    /** An attribute named twice in one element is read as its last value at its first place,
        where XmlElement::setAttribute puts a repeat. Every repeat costs one more pass over the
        document, so a document with more repeats than this is refused, and so is one whose
        repeats would take those passes past maxReparsedBytes. */
    static constexpr int maxRepeatedAttributes = 16;
    static constexpr size_t maxReparsedBytes = 4 * maxDocumentBytes;

    /** The root element, or null when the bytes are not a well-formed document (but for
        repeated attributes), exceed a limit above or carry a document type declaration (which
        is how entities get declared). */
    // [any thread]
    static std::unique_ptr<juce::XmlElement> parse (const void* data, size_t numBytes);

    /** The root element's value of one attribute, read as parse() reads the document but
        without building its tree, so reading many documents adds no names to JUCE's pool:
        nothing when parse() would refuse the document, the empty text when the root lacks the
        attribute. When given, bytesParsed receives what all passes over the document read. */
    // [any thread]
    static std::optional<juce::String> readRootAttribute (const void* data, size_t numBytes,
                                                          const juce::String& attributeName,
                                                          size_t* bytesParsed = nullptr);

    /** Reads and parses a file; null when it is not a regular file of at most maxDocumentBytes
        (see FileAccess::readRegularFile) or is refused by parse(). */
    // [any thread]
    static std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);
};

} // namespace velvra
