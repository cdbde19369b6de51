// The grid's lines and labels.
#include "VelvraGrid.h"

#include "VelvraGraph.h"

namespace velvra
{

namespace
{
constexpr juce::uint32 lineColour = 0x19ffffff;
constexpr juce::uint32 labelColour = 0x66ffffff;
}

VelvraGrid::VelvraGrid (VelvraGraph& g) : graph (g)
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
}

void VelvraGrid::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    g.setFont (gridFont);

    // Level labels sit just above their line, ending 2 px from the right edge.
    for (const auto& line : levelLines)
    {
        const int y = (int) graph.levelToY ((float) line.value);
        g.setColour (juce::Colour (lineColour));
        g.fillRect (0, y, w, 1);
        g.setColour (juce::Colour (labelColour));
        g.drawText (line.label, w - 26, y - 10, 24, 10, juce::Justification::right, true);
    }

    // Frequency labels end at their line, on the bottom edge.
    for (const auto& line : frequencyLines)
    {
        const int x = (int) graph.frequencyToX ((float) line.value);
        g.setColour (juce::Colour (lineColour));
        g.fillRect (x, 0, 1, h);
        g.setColour (juce::Colour (labelColour));
        g.drawText (line.label, x - 40, h - 10, 40, 10, juce::Justification::bottomRight, true);
    }
}

} // namespace velvra
