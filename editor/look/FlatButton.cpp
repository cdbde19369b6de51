/*
 * Fills a text button's body with one flat colour, worked out from its focus, enabled and mouse
 * state, and leaves its text to other code.
 */
#include "FlatButton.h"

namespace velvra
{

void drawFlatButtonBackground (juce::Graphics& g, juce::Button& button,
                               const juce::Colour& backgroundColour, bool mouseOver, bool buttonDown)
{
    auto base = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                    .withMultipliedAlpha (button.isEnabled() ? 0.9f : 0.5f);

    if (buttonDown)
        base = base.contrasting (0.2f);
    else if (mouseOver)
        base = base.contrasting (0.1f);

    // The body is inset by half a pixel on each side: a 100 px wide button fills 0.5 to 99.5.
    const auto width = (float) button.getWidth() - 1.0f;
    const auto height = (float) button.getHeight() - 1.0f;

    if (width <= 0.0f || height <= 0.0f)
        return;

    const bool left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();

    juce::Path body;
    // A corner is rounded only when neither of its two sides is connected, so joined buttons meet
    // in square corners.
    body.addRoundedRectangle (0.5f, 0.5f, width, height, 1.0f, 1.0f,
                              ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));
    g.setColour (base);
    g.fillPath (body);
}

} // namespace velvra
