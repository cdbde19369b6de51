// The main panel's back layer: the background gradients, the lines of the band strip, the logo,
// the maker's name and the version, and the soft shadows under the controls of the left column.
// The backdrop and each shadow are buffered to images, so gradients and blurs are rendered only
// when they change.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace velvra
{

// The blurred shadow of a disc of the given diameter, centred in a square of the given size.
class KnobShadow : public juce::Component
{
public:
    KnobShadow();

    // Bounds from the fields below; repaints.
    void updateBounds();
    void paint (juce::Graphics& g) override;

    int diameter = 0;
    int size = 0;
    int centreX = 0, centreY = 0;
};

// The blurred shadow of a rectangle, with a margin of the blur radius on every side.
class RectShadow : public juce::Component
{
public:
    RectShadow();

    // Bounds from the fields below; repaints.
    void updateBounds();
    void paint (juce::Graphics& g) override;

    int radius = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

class BackDrop : public juce::Component
{
public:
    static constexpr int numKnobShadows = 9;
    static constexpr int numRectShadows = 5;

    BackDrop();

    // [message thread] Shows "version " followed by the text.
    void setVersionText (juce::String text);
    const juce::String& getVersionText() const noexcept { return versionText; }

    // 1 to 9: under the depth, sharpness and selectivity knobs, the three band knobs, and the
    // band, delta and bypass toggles' discs.
    KnobShadow& getKnobShadow (int number) { return *knobShadows.at ((size_t) number - 1); }
    // 1 to 5: under the stereo-link slider, the oversample and resolution selectors, and the
    // wet and trim sliders.
    RectShadow& getRectShadow (int number) { return *rectShadows.at ((size_t) number - 1); }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void paintBackground (juce::Graphics& g) const;
    void paintLogoAndTexts (juce::Graphics& g);

    std::array<std::unique_ptr<KnobShadow>, numKnobShadows> knobShadows;
    std::array<std::unique_ptr<RectShadow>, numRectShadows> rectShadows;
    std::unique_ptr<juce::Drawable> logo;
    juce::String versionText;
};

} // namespace velvra
