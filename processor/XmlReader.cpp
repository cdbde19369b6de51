// expat's callbacks turned into a juce::XmlElement tree with an explicit stack of open elements.
#include "XmlReader.h"

#include "FileAccess.h"

#include <expat.h>

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace velvra
{

namespace
{
    /** What a pass over the document keeps: the tree, or only the root's value of one
        attribute (when one is wanted), or nothing (a pass that looks for repeats). */
    struct Keep
    {
        bool tree = true;
        const std::string* rootAttribute = nullptr;
    };

    /** Builds the tree while expat reports what it reads, or keeps less (see Keep); refuses the
        document (stopping the parser) at a document type declaration or when a limit is passed.
        Every way counts and refuses alike. */
    class TreeBuilder
    {
    public:
        TreeBuilder (XML_Parser p, const std::string& renamedMarker, Keep toKeep)
            : parser (p), marker (renamedMarker), keep (toKeep)
        {
            XML_SetUserData (parser, this);
            XML_SetElementHandler (parser, onStartElement, onEndElement);
            XML_SetCharacterDataHandler (parser, onCharacterData);
            XML_SetCdataSectionHandler (parser, onStartCdata, onEndCdata);
            XML_SetProcessingInstructionHandler (parser, onProcessingInstruction);
            XML_SetStartDoctypeDeclHandler (parser, onStartDoctype);
        }

        bool wasRefused() const noexcept { return refused; }
        std::unique_ptr<juce::XmlElement> takeRoot() { return refused ? nullptr : std::move (root); }
        const std::string& getRootAttribute() const noexcept { return rootAttribute; }

    private:
        struct OpenElement
        {
            std::unique_ptr<juce::XmlElement> element; // null when no tree is built
            std::vector<std::unique_ptr<juce::XmlElement>> children;
        };

        static TreeBuilder& from (void* userData) { return *static_cast<TreeBuilder*> (userData); }

        bool buildsTree() const noexcept { return keep.tree; }

        // expat may still report what it had read when it was stopped, such as the end of the
        // empty element whose start was refused.
        bool building() const noexcept { return ! refused && ! open.empty(); }

        static void XMLCALL onStartElement (void* userData, const XML_Char* name, const XML_Char** attributes)
        {
            if (! from (userData).refused)
                from (userData).startElement (name, attributes);
        }

        static void XMLCALL onEndElement (void* userData, const XML_Char*)
        {
            if (from (userData).building())
                from (userData).endElement();
        }

        static void XMLCALL onCharacterData (void* userData, const XML_Char* text, int length)
        {
            if (from (userData).building())
                from (userData).text.append (text, (size_t) length);
        }

        static void XMLCALL onStartCdata (void* userData) { from (userData).flushText(); }

        static void XMLCALL onEndCdata (void* userData)
        {
            if (from (userData).building())
                from (userData).addCdata();
        }

        // JUCE's parser ends a text at a processing instruction but reads on through a comment.
        static void XMLCALL onProcessingInstruction (void* userData, const XML_Char*, const XML_Char*)
        {
            from (userData).flushText();
        }

        static void XMLCALL onStartDoctype (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
        {
            from (userData).refuse();
        }

        void refuse()
        {
            refused = true;
            XML_StopParser (parser, XML_FALSE);
        }

        bool addElement() { return ++numElements <= XmlReader::maxElements; }

        bool addName (std::string_view name)
        {
            names.emplace (name);
            return (int) names.size() <= XmlReader::maxDistinctNames;
        }

        // Every limit is checked before anything of the element is built.
        bool withinLimits (const XML_Char* name, const XML_Char** attributes, int numAttributes)
        {
            if ((int) open.size() >= XmlReader::maxNestingDepth || numAttributes > XmlReader::maxAttributesPerElement
                || ! addElement() || ! addName (name))
                return false;

            for (int i = 0; i < numAttributes; ++i)
                if (! addName (originalName (attributes[2 * i])))
                    return false;

            return true;
        }

        void startElement (const XML_Char* name, const XML_Char** attributes)
        {
            flushText();

            int numAttributes = 0;
            while (attributes[2 * numAttributes] != nullptr)
                ++numAttributes;

            if (! withinLimits (name, attributes, numAttributes))
            {
                refuse();
                return;
            }

            if (! buildsTree())
            {
                if (open.empty() && keep.rootAttribute != nullptr)
                    keepRootAttribute (attributes, numAttributes);

                open.push_back ({});
                return;
            }

            auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));

            // A renamed repeat gets its first name back, so its value replaces the first one's in
            // place, as it does when JUCE writes such an element.
            for (int i = 0; i < numAttributes; ++i)
                element->setAttribute (toString (originalName (attributes[2 * i])), juce::String::fromUTF8 (attributes[2 * i + 1]));

            open.push_back ({ std::move (element), {} });
        }

        // The last of repeated values wins, as in the built tree.
        void keepRootAttribute (const XML_Char** attributes, int numAttributes)
        {
            for (int i = 0; i < numAttributes; ++i)
                if (originalName (attributes[2 * i]) == *keep.rootAttribute)
                    rootAttribute = attributes[2 * i + 1];
        }

        void endElement()
        {
            flushText();

            auto closing = std::move (open.back());
            open.pop_back();

            if (! buildsTree())
                return;

            // Prepending from the last child keeps the whole build linear; appending walks the list.
            for (auto child = closing.children.rbegin(); child != closing.children.rend(); ++child)
                closing.element->prependChildElement (child->release());

            if (open.empty())
                root = std::move (closing.element);
            else
                open.back().children.push_back (std::move (closing.element));
        }

        std::string_view originalName (const XML_Char* name) const
        {
            const auto* renamed = marker.empty() ? nullptr : std::strstr (name, marker.c_str());
            return renamed != nullptr ? std::string_view (name, (size_t) (renamed - name)) : std::string_view (name);
        }

        static juce::String toString (std::string_view text)
        {
            return juce::String::fromUTF8 (text.data(), (int) text.size());
        }

        void flushText()
        {
            if (text.empty())
                return;

            const auto content = toString (text);
            text.clear();

            if (content.containsNonWhitespaceChars() && building())
                addText (content);
        }

        // A CDATA section is kept as it stands, even when empty or only whitespace.
        void addCdata()
        {
            const auto content = toString (text);
            text.clear();
            addText (content);
        }

        void addText (const juce::String& content)
        {
            if (! addElement())
                refuse();
            else if (buildsTree())
                open.back().children.emplace_back (juce::XmlElement::createTextElement (content));
        }

        XML_Parser parser;
        const std::string& marker;
        Keep keep;
        std::vector<OpenElement> open;
        std::string text;
        std::unordered_set<std::string> names;
        int numElements = 0;
        std::unique_ptr<juce::XmlElement> root;
        std::string rootAttribute;
        bool refused = false;
    };

    struct ParserDeleter
    {
        void operator() (XML_Parser parser) const { XML_ParserFree (parser); }
    };

    bool isUtf16 (const char* bytes, size_t numBytes)
    {
        return numBytes >= 2 && ((bytes[0] == '\xff' && bytes[1] == '\xfe') || (bytes[0] == '\xfe' && bytes[1] == '\xff'));
    }

    // A document in UTF-16 holds zero bytes; any other text ends at its first one.
    size_t textLength (const char* bytes, size_t numBytes)
    {
        if (isUtf16 (bytes, numBytes))
            return numBytes;

        const auto* zero = static_cast<const char*> (std::memchr (bytes, 0, numBytes));
        return zero != nullptr ? (size_t) (zero - bytes) : numBytes;
    }

    struct Attempt
    {
        bool accepted = false;
        std::unique_ptr<juce::XmlElement> root;  // when the tree is built
        std::string rootAttribute;               // when the root's attribute is wanted
        bool repeatedAttribute = false;
        XML_Index errorAt = -1;
        size_t bytesParsed = 0;
    };

    Attempt parseOnce (const std::string_view text, const std::string& marker, Keep keep)
    {
        const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser (XML_ParserCreate (nullptr));

        if (parser == nullptr)
            return {};

        TreeBuilder builder (parser.get(), marker, keep);

        if (XML_Parse (parser.get(), text.data(), (int) text.size(), XML_TRUE) == XML_STATUS_OK)
            return { ! builder.wasRefused(), builder.takeRoot(), builder.getRootAttribute() };

        return { false, nullptr, {}, XML_GetErrorCode (parser.get()) == XML_ERROR_DUPLICATE_ATTRIBUTE,
                 XML_GetCurrentByteIndex (parser.get()) };
    }

    // Appends the marker and a number to the attribute name that starts at the offset.
    bool renameAttributeAt (std::string& text, XML_Index offset, const std::string& marker, int number)
    {
        if (offset < 0 || (size_t) offset >= text.size())
            return false;

        const auto end = text.find_first_of (" \t\r\n=", (size_t) offset);

        if (end == std::string::npos)
            return false;

        text.insert (end, marker + std::to_string (number));
        return true;
    }

    // Part of no document in practice, and checked to be absent from the one at hand. A Random
    // of its own, since any thread may be reading.
    std::string markerAbsentFrom (const std::string& text)
    {
        juce::Random random;
        const auto marker = ".repeat" + juce::String::toHexString (random.nextInt64()).toStdString() + ".";
        return text.find (marker) == std::string::npos ? marker : std::string();
    }

    Attempt parseDocument (const void* data, size_t numBytes, Keep keep)
    {
        if (data == nullptr || numBytes > XmlReader::maxDocumentBytes)
            return {};

        const auto* bytes = static_cast<const char*> (data);
        const std::string_view original (bytes, textLength (bytes, numBytes));
        auto attempt = parseOnce (original, {}, keep);
        auto bytesParsed = original.size();

        if (! attempt.repeatedAttribute || isUtf16 (bytes, numBytes))
        {
            attempt.bytesParsed = bytesParsed;
            return attempt;
        }

        // XML refuses an attribute named twice, yet a hand-edited or damaged file may hold one
        // and still deserves reading: each repeat is renamed in a copy, which is parsed again,
        // and only the pass that finds no more repeats builds what is kept.
        std::string renamed (original);
        const auto marker = markerAbsentFrom (renamed);
        auto search = keep;
        search.tree = false;

        for (int repeats = 1; attempt.repeatedAttribute && repeats <= XmlReader::maxRepeatedAttributes
                              && bytesParsed + renamed.size() <= XmlReader::maxReparsedBytes && ! marker.empty(); ++repeats)
        {
            if (! renameAttributeAt (renamed, attempt.errorAt, marker, repeats))
                return {};

            attempt = parseOnce (renamed, marker, search);
            bytesParsed += renamed.size();
        }

        if (attempt.accepted && keep.tree)
            attempt = parseOnce (renamed, marker, keep);

        attempt.bytesParsed = bytesParsed;
        return attempt;
    }
}

std::unique_ptr<juce::XmlElement> XmlReader::parse (const void* data, size_t numBytes)
{
    return parseDocument (data, numBytes, {}).root;
}

std::optional<juce::String> XmlReader::readRootAttribute (const void* data, size_t numBytes,
                                                          const juce::String& attributeName,
                                                          size_t* bytesParsed)
{
    const auto wanted = attributeName.toStdString();
    const auto attempt = parseDocument (data, numBytes, { false, &wanted });

    if (bytesParsed != nullptr)
        *bytesParsed = attempt.bytesParsed;

    if (! attempt.accepted)
        return std::nullopt;

    return juce::String::fromUTF8 (attempt.rootAttribute.data(), (int) attempt.rootAttribute.size());
}

std::unique_ptr<juce::XmlElement> XmlReader::parseFile (const juce::File& file)
{
    const auto contents = FileAccess::readRegularFile (file, maxDocumentBytes);

    if (contents.status != FileAccess::ReadResult::Status::read)
        return nullptr;

    return parse (contents.bytes.getData(), contents.bytes.getSize());
}

} // namespace velvra
