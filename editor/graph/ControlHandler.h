// The graph's front layer: one draggable handle per weighting band. A handle's x is its band's
// frequency, its y the band's sensitivity (bells) or q (shelves). Dragging edits both, ctrl-drag
// edits a bell's width instead of its sensitivity, a double-click switches the band, and a press
// hands the band to the band editor. Hover is decided on the graph's tick.
#pragma once

#include "VelvraAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

namespace velvra
{

class VelvraGraph;

struct BandHandle
{
    enum Kind { shelf = 1, bell = 2 };

    struct EditorParams
    {
        AudioParamFloatSync* frequency;
        AudioParamFloatSync* second;
        AudioParamFloatSync* third; // null for shelves
        AudioParamChoiceSync* onOff;
    };

    BandHandle (VelvraGraph& graph, Kind kind, juce::Colour colour, AudioParamFloatSync* frequency,
                AudioParamFloatSync* vertical, AudioParamFloatSync* width, AudioParamChoiceSync* onOff);

    float getX() const noexcept;
    float getY() const noexcept;
    float distanceTo (float px, float py) const noexcept;
    bool isEnabled() const noexcept;
    // Everything the handle layer's paint reads of this handle, to tell whether a repaint would differ.
    std::array<float, 10> appearance() const noexcept;

    // [message thread] Eases the sizes and lines one tick toward their targets.
    void updateAnimation() noexcept;
    // [message thread] Parameter writes, through the host-notifying setter.
    void setFrequencyFromX (float x);
    void setVerticalFromY (float y, float dy, bool ctrl);
    void toggleEnabled();
    // [message thread] Gestures on the frequency, vertical and width parameters that exist. Ending
    // is idempotent, so every path that abandons a drag may call it.
    void beginGestures();
    void endGestures();
    void setCaptions (juce::String first, juce::String second, juce::String third);

    float discSize = 12.0f;
    const float discNormal = 12.0f, discHovered = 18.0f;
    float ringSize = 18.0f;
    const float ringNormal = 18.0f, ringHovered = 28.0f;
    float lineSpread = 1.0f;
    const float lineRest;
    float lineAlpha = 0.0f;
    const float discEase = 0.5f, ringEase = 0.5f, spreadEase = 0.5f, alphaEase = 0.1f;
    const juce::Colour bandColour;
    const juce::Colour ringColour { 0x4cffffff };
    bool isHovered = false, isSelected = false;
    const Kind bandKind;
    VelvraGraph& graph;
    AudioParamFloatSync* const frequencyParam;
    AudioParamFloatSync* const verticalParam;
    AudioParamFloatSync* const widthParam;
    AudioParamChoiceSync* const onOffParam;
    EditorParams editorParams;
    std::array<juce::String, 3> editorCaptions;

private:
    template <typename Function>
    void forEachMovedParam (Function&& function) const
    {
        for (auto* parameter : { frequencyParam, verticalParam, widthParam })
            if (parameter != nullptr)
                function (*parameter);
    }

    bool gesturesOpen = false;
};

class ControlHandler : public juce::Component
{
public:
    ControlHandler (VelvraAudioProcessor& processor, VelvraGraph& graph);
    ~ControlHandler() override;

    // [message thread] Once per graph tick: finds the handle under the pointer and animates.
    void updateHover();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    // [message thread, or GL thread with the message lock held]
    void paint (juce::Graphics& g) override;

    int getNumHandles() const noexcept { return (int) bandHandles.size(); }
    BandHandle& getHandle (int index) noexcept { return bandHandles[(size_t) index]; }
    int getHoveredIndex() const noexcept { return hoveredIndex; }
    int getSelectedIndex() const noexcept { return selectedIndex; }
    int getDraggedIndex() const noexcept { return draggedIndex; }

private:
    void startDrag (const juce::MouseEvent& e);
    void rebase (const juce::MouseEvent& e);
    // Ends the drag and every gesture it opened; the selection stays.
    void endDrag();
    bool visibleUpToTheTop() const noexcept;
    void paintLines (juce::Graphics& g, const BandHandle& handle, float x) const;

    const float hoverRadius = 12.0f;
    float anchorX = 0.0f, anchorY = 0.0f;
    float offsetX = 0.0f, offsetY = 0.0f;
    int draggedIndex = -1, selectedIndex = -1, hoveredIndex = -1;
    bool ctrlHeld = false;
    std::vector<BandHandle> bandHandles;
    // What the handles looked like at the last repaint request; an unchanged look needs no repaint.
    std::vector<std::array<float, 10>> shownAppearance;
    VelvraGraph& graph;
};

} // namespace velvra
