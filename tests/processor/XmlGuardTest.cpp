// What the XML guard lets through to JUCE's recursive parser.
#include "XmlGuard.h"

#include <gtest/gtest.h>

namespace velvra
{
namespace
{

// The opening tags come first and the closing tags after, so the one string is a single chain of
// elements: nested (2) gives "<a><a></a></a>".
juce::String nested (int depth)
{
    return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
}

TEST (XmlGuard, RefusesDeepLargeAndDtdDocumentsOnly)
{
    struct Case { const char* what; juce::String text; bool safe; };
    // The two depth rows sit on either side of the limit. The sibling row holds 2001 elements but
    // goes only two levels deep, so a guard that counted opening tags without closing ones would
    // fail it. In the last row the value alone is maxDocumentBytes long, and its 9 bytes of markup
    // take the document over.
    const Case cases[] = {
        { "deepest allowed",        nested (XmlGuard::maxNestingDepth), true },
        { "one level too deep",     nested (XmlGuard::maxNestingDepth + 1), false },
        { "siblings do not nest",   "<r>" + juce::String::repeatedString ("<a/><b></b>", 1000) + "</r>", true },
        { "markup in values, comments and sections",
          "<?xml version=\"1.0\"?><r v=\"" + juce::String::repeatedString ("<a>", 100) + "\"><!--"
              + juce::String::repeatedString ("<a>", 100) + "--><![CDATA[" + juce::String::repeatedString ("<a>", 100) + "]]></r>", true },
        { "document type",          "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", false },
        { "too large",              "<r v=\"" + juce::String::repeatedString ("x", XmlGuard::maxDocumentBytes) + "\"/>", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (XmlGuard::isSafeToParse (c.text), c.safe);
    }

    EXPECT_NE (XmlGuard::parse (nested (XmlGuard::maxNestingDepth)), nullptr);
    // A refusal shows as null, the same result as a failed parse. A recursive parser would take a
    // stack frame for each of these levels, so the depth has to be refused before parsing starts.
    EXPECT_EQ (XmlGuard::parse (nested (100000)), nullptr);
}

} // namespace
} // namespace velvra
