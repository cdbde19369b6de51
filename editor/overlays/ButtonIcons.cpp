/*
 * Makes a normal and a hover image from one piece of black artwork and hands both to the button.
 * Gear and question mark are parsed from embedded SVG data, the cross is built from a path, and
 * all of them end in the same recolouring step.
 */
#include "ButtonIcons.h"

#include <BinaryData.h>

namespace velvra::ButtonIcons
{

namespace
{
void setRecolouredImages (juce::DrawableButton& button, const juce::Drawable& artwork)
{
    auto normal = artwork.createCopy();
    auto hover = artwork.createCopy();
    // Just the parts that are exactly black are replaced; any other colour in the artwork stays as
    // drawn.
    normal->replaceColour (juce::Colours::black, juce::Colour (normalColour));
    hover->replaceColour (juce::Colours::black, juce::Colour (hoverColour));
    // The button keeps its own copies, so these two may be freed on return.
    button.setImages (normal.get(), hover.get());
}

void setImagesFromSvg (juce::DrawableButton& button, const char* svg, int size)
{
    // Artwork that does not parse leaves the button's images as they were.
    if (const auto artwork = juce::Drawable::createFromImageData (svg, (size_t) size))
        setRecolouredImages (button, *artwork);
}
} // namespace

void updateGearImages (juce::DrawableButton& button)
{
    setImagesFromSvg (button, BinaryData::gear_svg, BinaryData::gear_svgSize);
}

void updateHelpImages (juce::DrawableButton& button)
{
    setImagesFromSvg (button, BinaryData::questionmark_svg, BinaryData::questionmark_svgSize);
}

void updateCloseImages (juce::DrawableButton& button)
{
    juce::DrawablePath cross;
    cross.setPath (button.getLookAndFeel().getCrossShape (10.0f));
    cross.setFill (juce::Colours::black);
    cross.setStrokeFill (juce::Colours::black);
    setRecolouredImages (button, cross);
}

} // namespace velvra::ButtonIcons
