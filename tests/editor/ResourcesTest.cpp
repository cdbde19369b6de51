// The embedded artwork is real: the typefaces load from their bytes and every SVG parses into a
// drawing that holds the black the editor recolours.
#include "BinaryData.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{

TEST (Resources, TypefacesLoadFromTheirEmbeddedBytes)
{
    for (auto [data, size] : { std::pair { BinaryData::velvrafont_ttf, BinaryData::velvrafont_ttfSize },
                               std::pair { BinaryData::menufont_ttf, BinaryData::menufont_ttfSize } })
    {
        // The ASSERT leaves the test before a null typeface could reach juce::Font, so a failure
        // on the first font also skips the second. The width check is loose: six letters at height
        // 20 need to average just over 3.3 pixels each, which shows that the text has a real
        // extent.
        auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
        ASSERT_NE (typeface, nullptr);
        EXPECT_GT (juce::Font (typeface).withHeight (20.0f).getStringWidthFloat ("velvra"), 20.0f);
    }
}

TEST (Resources, EverySvgIsADrawingInOpaqueBlack)
{
    for (auto [data, size] : { std::pair { BinaryData::velvra_svg, BinaryData::velvra_svgSize },
                               std::pair { BinaryData::gear_svg, BinaryData::gear_svgSize },
                               std::pair { BinaryData::questionmark_svg, BinaryData::questionmark_svgSize },
                               std::pair { BinaryData::folder_svg, BinaryData::folder_svgSize } })
    {
        // The size goes along with the pointer, so the text is bounded by the embedded length.
        auto svg = juce::parseXML (juce::String::fromUTF8 (data, size));
        ASSERT_NE (svg, nullptr);
        auto drawing = juce::Drawable::createFromSVG (*svg);
        ASSERT_NE (drawing, nullptr);
        EXPECT_FALSE (drawing->getDrawableBounds().isEmpty());
        // replaceColour reports whether it changed anything, and it matches the whole colour with
        // its alpha. One fill of opaque black is enough to pass; a drawing in dark grey or
        // translucent black would fail.
        EXPECT_TRUE (drawing->replaceColour (juce::Colours::black, juce::Colours::red));
    }
}

TEST (Resources, LogoKeepsTheLayoutsProportions)
{
    auto svg = juce::parseXML (juce::String::fromUTF8 (BinaryData::velvra_svg, BinaryData::velvra_svgSize));
    ASSERT_NE (svg, nullptr);
    // Compared as text, so even the same numbers written differently fail. They give a width of
    // about 3.49 times the height.
    EXPECT_EQ (svg->getStringAttribute ("viewBox"), "0 0 439.01367 125.75684");
    int paths = 0;

    // Visits direct children of the root only; a path nested inside a group would not be counted.
    for (auto* child : svg->getChildWithTagNameIterator ("path"))
        paths += child != nullptr ? 1 : 0;

    EXPECT_EQ (paths, 6);
}

} // namespace

namespace
{

TEST (Resources, ArtworkDrawsInsideItsBoxesOnATransparentGround)
{
    // The final true clears the image to transparent, which the alpha checks below rely on.
    juce::Image sheet (juce::Image::ARGB, 700, 140, true);
    juce::Graphics g (sheet);
    const std::pair<const char*, int> svgs[] = { { BinaryData::velvra_svg, BinaryData::velvra_svgSize },
                                                 { BinaryData::gear_svg, BinaryData::gear_svgSize },
                                                 { BinaryData::questionmark_svg, BinaryData::questionmark_svgSize },
                                                 { BinaryData::folder_svg, BinaryData::folder_svgSize } };
    // Boxes and drawings are paired by index, so both lists must keep the same order. The probes
    // follow from the boxes: the gear's spans 410 to 500 by 10 to 100, so its middle is 455, 55,
    // and the folder's middle is 655, 55.
    const juce::Rectangle<float> boxes[] = { { 0, 0, 400, 120 }, { 410, 10, 90, 90 }, { 510, 10, 90, 90 }, { 610, 10, 90, 90 } };

    for (int i = 0; i < 4; ++i)
    {
        auto drawing = juce::Drawable::createFromSVG (*juce::parseXML (juce::String::fromUTF8 (svgs[i].first, svgs[i].second)));
        drawing->drawWithin (g, boxes[i], juce::RectanglePlacement::centred, 1.0f);
    }

    auto file = juce::File (VELVRA_SNAPSHOT_DIR).getChildFile ("artwork.png");
    file.getParentDirectory().createDirectory();
    // A FileOutputStream continues at the end of an existing file, so without this a second run
    // would append its PNG to the old one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (sheet, out);

    // The probes read the image in memory, not the PNG. Equality with black needs fully covered,
    // opaque pixels, so they sit away from antialiased edges.
    EXPECT_EQ (sheet.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (sheet.getPixelAt (455, 55).getAlpha(), 0) << "the gear has a hole in its middle";
    EXPECT_EQ (sheet.getPixelAt (455, 20), juce::Colours::black) << "the gear's rim";
    EXPECT_EQ (sheet.getPixelAt (655, 55), juce::Colours::black) << "the folder is filled";
}

} // namespace
