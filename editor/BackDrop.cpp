// The backdrop and its shadows.
#include "BackDrop.h"

#include "VelvraAudioProcessor.h"

#include "BinaryData.h"

namespace velvra
{

namespace
{

// The first byte is the opacity: 0xb3 is 70 percent, 0x3d 24, 0x1e 12 and 0x05 only 2, so the
// lines barely lighten what lies under them.
const juce::Colour logoColour { 0xff3e6a7a };
const juce::Colour textColour { 0xb33e6a7a };
const juce::Colour lineColour { 0x05ffffff };
const juce::Colour knobShadowColour { 0x3d3f3f3f };
const juce::Colour rectShadowColour { 0x1e3f3f3f };

// Opaque base tones; the gradients below vary them by mixing in a little of another.
const juce::Colour pale { 0xffb5bfc0 };
const juce::Colour left { 0xff7ca5b7 };
const juce::Colour upper { 0xff88afc0 };
const juce::Colour lower { 0xff93b7c3 };
const juce::Colour grey { 0xff3f3f3f };
const juce::Colour white { 0xffffffff };

// The left column: the main block (0 to 150) and the band strip beside it, split at y 270.
constexpr int blockWidth = 150;
// The strip covers x 150 to 221, and its edge lines at 151 and 220 lie one pixel inside.
constexpr int stripWidth = 72;
constexpr int stripSplit = 270;

// The diameter is the disc's and size the side of the square component around it, which must leave
// room for the blur: 215 around 115 leaves 50 on each side.
struct KnobShadowPlace
{
    int centreX, centreY, diameter, size;
};

// The rectangle itself, without the blur margin that RectShadow::updateBounds() adds.
struct RectShadowPlace
{
    int x, y, width, height, radius;
};

// Absolute positions: the shadows stay under their controls whatever the panel's height.
// The main knobs' and the left-hand fields' shadows fall 7 pixels to the right of them.
constexpr KnobShadowPlace knobShadowPlaces[BackDrop::numKnobShadows] = {
    { 82, 150, 115, 215 }, { 46, 264, 50, 150 }, { 114, 264, 50, 150 },
    { 186, 72, 44, 124 },  { 186, 148, 44, 124 }, { 186, 223, 44, 124 },
    { 163, 18, 10, 30 },   { 163, 360, 6, 26 },  { 163, 378, 6, 26 },
};

// The array size comes from the class: an extra entry does not compile, but a missing one becomes
// all zeros, a shadow of no size.
constexpr RectShadowPlace rectShadowPlaces[BackDrop::numRectShadows] = {
    { 89, 310, 50, 16, 100 }, { 89, 338, 50, 16, 100 }, { 89, 358, 50, 16, 100 },
    { 161, 290, 50, 16, 100 }, { 161, 326, 50, 16, 100 },
};

juce::ColourGradient gradient (juce::Point<float> from, juce::Point<float> to, bool radial,
                               std::initializer_list<std::pair<double, juce::Colour>> stops)
{
    // For a radial gradient, from is the centre and the distance to the second point is the
    // radius. Every list passed in starts at 0.0, where JUCE expects a colour.
    juce::ColourGradient result;
    result.point1 = from;
    result.point2 = to;
    result.isRadial = radial;

    for (const auto& [proportion, colour] : stops)
        result.addColour (proportion, colour);

    return result;
}

juce::Colour toward (juce::Colour from, juce::Colour to, float proportion)
{
    // A proportion of 0 gives from and 1 gives to, so 0.1 moves a tenth of the way.
    return from.interpolatedWith (to, proportion);
}

void fillWith (juce::Graphics& g, const juce::ColourGradient& fill, juce::Rectangle<float> area)
{
    // The gradient's points are in the component's coordinates, not the area's, so they may lie
    // outside it: the strip's gradients start at x 135, while the strip starts at 150.
    g.setGradientFill (fill);
    g.fillRect (area);
}

std::unique_ptr<juce::Drawable> createLogo()
{
    const auto svg = juce::parseXML (juce::String::fromUTF8 (BinaryData::velvra_svg, BinaryData::velvra_svgSize));
    auto drawable = juce::Drawable::createFromSVG (*svg);
    // Only parts drawn in exactly black change colour.
    drawable->replaceColour (juce::Colours::black, logoColour);
    return drawable;
}

// JUCE's blur costs the area times the radius; a blur this wide is a smooth ramp, so it is drawn
// at a quarter of the size with a quarter of the radius and scaled up, for a 64th of the cost.
constexpr int shadowReduction = 4;

void drawSoftShadow (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Path shape, juce::Colour colour, int radius)
{
    // The path was passed by value, so scaling it leaves the caller's shape alone.
    shape.applyTransform (juce::AffineTransform::scale (1.0f / (float) shadowReduction));
    // The added pixel makes up for the division rounding down: 215 / 4 + 1 is 54, which scales
    // back to 216 and still covers the bounds.
    juce::Image reduced (juce::Image::ARGB, bounds.getWidth() / shadowReduction + 1, bounds.getHeight() / shadowReduction + 1, true);
    {
        // The inner block ends this context, and with it the drawing into the image, before the
        // image is used below.
        juce::Graphics small (reduced);
        // A drop shadow needs a radius above zero, hence the minimum of 1. For the largest knob,
        // 107 / 4 gives 26.
        juce::DropShadow (colour, juce::jmax (1, radius / shadowReduction), {}).drawForPath (small, shape);
    }
    // Smooth resampling hides the fourfold enlargement, which would otherwise show as blocks.
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImageTransformed (reduced, juce::AffineTransform::scale ((float) shadowReduction));
}

} // namespace

KnobShadow::KnobShadow()
{
    // The blur is kept as an image and not drawn again when something in front of it repaints.
    setBufferedToImage (true);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

void KnobShadow::updateBounds()
{
    // Call this after setting the fields. Centre 82 with size 215 gives a left edge of -25, so
    // part of the shadow falls outside the backdrop and is clipped.
    setBounds (centreX - size / 2, centreY - size / 2, size, size);
    // A new diameter within the same bounds would not refresh the cached image by itself.
    repaint();
}

void KnobShadow::paint (juce::Graphics& g)
{
    const auto half = (float) (diameter / 2);
    juce::Path disc;
    disc.addEllipse ((float) getWidth() * 0.5f - half, (float) getHeight() * 0.5f - half, (float) diameter, (float) diameter);
    drawSoftShadow (g, getLocalBounds(), disc, knobShadowColour, size / 2);
}

RectShadow::RectShadow()
{
    setBufferedToImage (true);
}

void RectShadow::updateBounds()
{
    // The blur radius is added on all sides: x 89, width 50 and radius 100 give a component from
    // -11 that is 250 wide.
    setBounds (x - radius, y - radius, width + 2 * radius, height + 2 * radius);
    repaint();
}

void RectShadow::paint (juce::Graphics& g)
{
    juce::Path rectangle;
    // The offset by the radius undoes the shift in updateBounds(), so the rectangle lands at x, y
    // of the backdrop.
    rectangle.addRectangle ((float) radius, (float) radius, (float) width, (float) height);
    drawSoftShadow (g, getLocalBounds(), rectangle, rectShadowColour, radius);
}

BackDrop::BackDrop()
{
    // The array owns the shadows and the component tree only refers to them. They have no bounds
    // until resized() runs.
    for (auto& shadow : knobShadows)
        addAndMakeVisible (*(shadow = std::make_unique<KnobShadow>()));

    for (auto& shadow : rectShadows)
        addAndMakeVisible (*(shadow = std::make_unique<RectShadow>()));

    logo = createLogo();

    // Its ground covers every pixel: an opaque cache is copied, not blended, under every repaint
    // of the controls and the graph in front of it.
    setOpaque (true);
    setBufferedToImage (true);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

void BackDrop::setVersionText (juce::String text)
{
    versionText = "version " + text;
    // The backdrop is cached, so a new text shows only after a repaint.
    repaint();
}

void BackDrop::resized()
{
    for (int i = 0; i < numKnobShadows; ++i)
    {
        // The fields go in first because updateBounds() works from them.
        auto& shadow = *knobShadows[(size_t) i];
        const auto& place = knobShadowPlaces[i];
        shadow.centreX = place.centreX;
        shadow.centreY = place.centreY;
        shadow.diameter = place.diameter;
        shadow.size = place.size;
        shadow.updateBounds();
    }

    for (int i = 0; i < numRectShadows; ++i)
    {
        auto& shadow = *rectShadows[(size_t) i];
        const auto& place = rectShadowPlaces[i];
        shadow.x = place.x;
        shadow.y = place.y;
        shadow.width = place.width;
        shadow.height = place.height;
        shadow.radius = place.radius;
        shadow.updateBounds();
    }
}

void BackDrop::paint (juce::Graphics& g)
{
    paintBackground (g);
    paintLogoAndTexts (g);
}

void BackDrop::paintBackground (juce::Graphics& g) const
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    // The centre lies above the panel and the radius is 2.2 heights. At a height of 400 that is y
    // -80 and 880, so the middle column runs from about 0.09 to 0.55 of the stops.
    g.setGradientFill (gradient ({ w * 0.5f, -0.2f * h }, { w * 0.5f, 2.0f * h }, true,
                                 { { 0.0, toward (pale, grey, 0.02f) }, { 0.1, toward (pale, grey, 0.1f) }, { 0.3, pale },
                                   { 0.6, toward (pale, white, 0.1f) }, { 1.0, toward (pale, white, 0.3f) } }));
    // This covers the whole component, as the opaque flag set in the constructor promises; the
    // column and strip are then painted over it.
    g.fillAll();

    fillWith (g, gradient ({ 45.0f, 0.0f }, { 90.0f, h }, false,
                           { { 0.0, left }, { 0.2, left }, { 0.4, toward (left, grey, 0.1f) }, { 0.55, left }, { 0.6, left },
                             { 0.65, toward (left, white, 0.06f) }, { 0.85, toward (left, white, 0.03f) },
                             { 0.95, toward (left, grey, 0.02f) }, { 1.0, toward (left, grey, 0.1f) } }),
              { 0.0f, 0.0f, (float) blockWidth, h });

    fillWith (g, gradient ({ 135.0f, 162.0f }, { 236.4f, 108.0f }, false,
                           { { 0.0, toward (upper, white, 0.02f) }, { 0.05, upper }, { 1.0, toward (upper, white, 0.1f) } }),
              { (float) blockWidth, 0.0f, (float) stripWidth, (float) stripSplit });

    fillWith (g, gradient ({ 135.0f, 243.0f }, { 222.0f, 1.1f * h }, false,
                           { { 0.0, toward (lower, white, 0.04f) }, { 0.1, lower }, { 0.5, toward (lower, white, 0.07f) },
                             { 0.8, toward (lower, pale, 0.2f) }, { 1.0, toward (lower, pale, 0.6f) } }),
              { (float) blockWidth, (float) stripSplit, (float) stripWidth, h - (float) stripSplit });

    // The strip's edges and its division.
    g.setColour (lineColour);
    if (getHeight() > 0)
    {
        g.drawVerticalLine (151, 0.0f, h);
        g.drawVerticalLine (220, 0.0f, h);
    }
    // Two adjacent rows make the division two pixels thick, and its ends stay between the edge
    // lines.
    g.drawHorizontalLine (stripSplit, 152.0f, 219.0f);
    g.drawHorizontalLine (stripSplit + 1, 152.0f, 219.0f);
}

void BackDrop::paintLogoAndTexts (juce::Graphics& g)
{
    // Scaling comes first, so the offset stays at 7, 6 pixels; in the other order it would shrink
    // to 31 percent as well.
    logo->draw (g, 1.0f, juce::AffineTransform::scale (0.31f).translated (7.0f, 6.0f));

    g.setFont (getLookAndFeel().getAlertWindowFont().withHeight (13.0f));
    g.setColour (textColour);
    // Both texts share one row, the name from the left at x 7 and the version ending at x 145,
    // inside the 150-pixel block. Text too long for its box ends in an ellipsis.
    g.drawText (VelvraAudioProcessor::getManufacturerName(), juce::Rectangle<int> (7, 48, 145, 20),
                juce::Justification::topLeft, true);
    g.drawText (versionText, juce::Rectangle<int> (0, 48, 145, 20), juce::Justification::topRight, true);
}

} // namespace velvra
