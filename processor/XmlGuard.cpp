// A single pass over the text that finds how deeply elements nest, before JUCE's recursive
// parser sees it. It errs towards counting too deep: every "<" that can open an element counts.
#include "XmlGuard.h"

namespace velvra
{

namespace
{
    using Pointer = juce::String::CharPointerType;

    // The comparison stops at the text's own end, so a prefix longer than what remains simply does
    // not match.
    bool startsWith (Pointer p, const char* prefix)
    {
        return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (prefix), (int) std::strlen (prefix)) == 0;
    }

    // Moves past the terminator; false when the text ends first.
    bool skipPast (Pointer& p, const char* terminator)
    {
        const auto length = (int) std::strlen (terminator);

        for (; ! p.isEmpty(); ++p)
        {
            if (startsWith (p, terminator))
            {
                // The pointer advances by characters, which equals the byte length because the
                // terminators passed in are plain ASCII.
                p += length;
                return true;
            }
        }

        return false;
    }

    // Moves past the ">" that closes a tag, honouring quoted attribute values; reports whether
    // the tag closed itself with "/>".
    bool skipTag (Pointer& p, bool& selfClosing)
    {
        juce::juce_wchar quote = 0, previous = 0;

        for (; ! p.isEmpty(); ++p)
        {
            const auto c = *p;

            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
            {
                quote = c;
            }
            else if (c == '>')
            {
                // In <a b="/"> the character before ">" is the closing quote, so the slash inside
                // the value does not count as self-closing.
                selfClosing = previous == '/';
                ++p;
                return true;
            }

            previous = c;
        }

        return false;
    }
}

bool XmlGuard::isSafeToParse (const juce::String& text)
{
    // Checked first, so the pass below has a bounded length.
    if ((int) text.getNumBytesAsUTF8() > maxDocumentBytes)
        return false;

    int depth = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        // The comment and CDATA tests must precede the bare "<!" test, which would otherwise
        // refuse both.
        if (startsWith (p, "<!--"))
        {
            // When the text ends inside a construct no further element can open, so the depth is
            // settled; judging whether the document is well formed is left to the parser.
            if (! skipPast (p, "-->"))
                return true;
        }
        else if (startsWith (p, "<![CDATA["))
        {
            if (! skipPast (p, "]]>"))
                return true;
        }
        else if (startsWith (p, "<!"))
        {
            return false;
        }
        else if (startsWith (p, "<?"))
        {
            if (! skipPast (p, "?>"))
                return true;
        }
        else if (startsWith (p, "</"))
        {
            // Clamped so that stray closing tags cannot go below zero and hide later nesting:
            // after "</a></a>", the next opening tag still counts as 1.
            depth = std::max (0, depth - 1);
            ++p;
        }
        else
        {
            // The 32nd open element passes and the 33rd is refused, even if it closes itself,
            // since that is only known after skipTag.
            if (++depth > maxNestingDepth)
                return false;

            bool selfClosing = false;

            if (! skipTag (p, selfClosing))
                return true;

            if (selfClosing)
                --depth;
        }
    }

    return true;
}

std::unique_ptr<juce::XmlElement> XmlGuard::parse (const juce::String& text)
{
    if (! isSafeToParse (text))
        return nullptr;

    return juce::XmlDocument (text).getDocumentElement();
}

std::unique_ptr<juce::XmlElement> XmlGuard::parseUtf8 (const void* data, size_t numBytes)
{
    const auto* bytes = static_cast<const char*> (data);

    // The size test comes before the casts to int, which then cannot overflow.
    if (bytes == nullptr || numBytes > (size_t) maxDocumentBytes
        || ! juce::CharPointer_UTF8::isValidString (bytes, (int) numBytes))
        return nullptr;

    return parse (juce::String::fromUTF8 (bytes, (int) numBytes));
}

std::unique_ptr<juce::XmlElement> XmlGuard::parseFile (const juce::File& file)
{
    // The size on disk is tested before loading, and parse() measures again because UTF-16 content
    // can grow when held as UTF-8.
    if (! file.existsAsFile() || file.getSize() > maxDocumentBytes)
        return nullptr;

    return parse (file.loadFileAsString());
}

} // namespace velvra
