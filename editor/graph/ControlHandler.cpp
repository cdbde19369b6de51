// The band handles: their parameter edits, hover, drag and painting.
#include "ControlHandler.h"

#include "VelvraGraph.h"
#include "widgets/Animation.h"
#include "widgets/PointerPosition.h"

#include <cmath>

namespace velvra
{

namespace
{
// A ctrl-drag widens a bell by this many octaves per pixel downwards.
constexpr double widthPerPixel = 0.02;

// The value's place in its range from 0 to 1, following whatever skew the range has; getY() turns
// it into a height.
float normalised (const AudioParamFloatSync& parameter) noexcept
{
    return parameter.getRange().convertTo0to1 (parameter.getRealValue());
}
}

//==============================================================================
BandHandle::BandHandle (VelvraGraph& g, Kind kind, juce::Colour colour, AudioParamFloatSync* frequency,
                        AudioParamFloatSync* vertical, AudioParamFloatSync* width, AudioParamChoiceSync* onOff)
    : lineRest (kind == bell ? 0.95f : 1.0f),
      bandColour (colour),
      bandKind (kind),
      graph (g),
      frequencyParam (frequency),
      verticalParam (vertical),
      widthParam (width),
      onOffParam (onOff),
      editorParams (kind == bell ? EditorParams { frequency, width, vertical, onOff }
                                 : EditorParams { frequency, vertical, nullptr, onOff })
{
}

// The position is worked out from the parameter at each call and not stored, so a change made by
// the host or a knob moves the handle as well.
float BandHandle::getX() const noexcept
{
    return frequencyParam != nullptr ? graph.frequencyToX (frequencyParam->getRealValue()) : 0.0f;
}

float BandHandle::getY() const noexcept
{
    return graph.proportionToY (verticalParam != nullptr ? normalised (*verticalParam) : 0.5f);
}

float BandHandle::distanceTo (float px, float py) const noexcept
{
    const float dx = getX() - px;
    const float dy = getY() - py;
    return std::sqrt (dy * dy + dx * dx);
}

// Index 1 means on. A handle without an on/off parameter counts as on.
bool BandHandle::isEnabled() const noexcept
{
    return onOffParam == nullptr || onOffParam->getIndex() == 1;
}

// Collects what paint() draws from, with flags as 0 or 1, so that updateHover() can compare two
// looks in one step. A new visual property that can change needs an entry here, or its changes
// cause no repaint.
std::array<float, 10> BandHandle::appearance() const noexcept
{
    return { getX(), getY(), discSize, ringSize, lineSpread, lineAlpha,
             widthParam != nullptr ? widthParam->getRealValue() : 0.0f,
             isHovered ? 1.0f : 0.0f, isSelected ? 1.0f : 0.0f, isEnabled() ? 1.0f : 0.0f };
}

void BandHandle::updateAnimation() noexcept
{
    // No snap: a repaint follows only a change of the handles' look (ControlHandler::updateHover).
    easeToward (discSize, isHovered ? discHovered : discNormal, discEase, 0.0f);
    easeToward (ringSize, isHovered ? ringHovered : ringNormal, ringEase, 0.0f);
    const bool active = isHovered || isSelected;
    // An inactive bell heads for a spread of 0.95, which paintLines() shows as edges drawn
    // slightly inwards; a shelf's target is 1 in both states.
    easeToward (lineSpread, active ? 1.0f : lineRest, spreadEase, 0.0f);
    easeToward (lineAlpha, active ? lineRest : 0.0f, alphaEase, 0.0f);
}

void BandHandle::setFrequencyFromX (float x)
{
    if (frequencyParam == nullptr)
        return;
    const auto& range = frequencyParam->getRange();
    // Snapping also clamps, so an x beyond the graph's edge ends at the range's limit. The host
    // expects the result as 0 to 1, not in hertz.
    frequencyParam->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (graph.xToFrequency (x))));
}

// With ctrl only dy counts and y is ignored; without it the reverse holds. At 0.02 octaves per
// pixel, 10 pixels down take a width of 1.0 to 1.2. A shelf has no widthParam, so a ctrl-drag
// leaves its vertical value alone.
void BandHandle::setVerticalFromY (float y, float dy, bool ctrl)
{
    if (ctrl)
    {
        if (widthParam == nullptr)
            return;
        const auto& range = widthParam->getRange();
        const auto width = (float) ((double) widthParam->getRealValue() + (double) dy * widthPerPixel);
        widthParam->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (width)));
        return;
    }

    // The inverse of getY(): the proportion is the normalised value. It is clamped because a drag
    // can leave the graph.
    if (verticalParam != nullptr)
        verticalParam->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, graph.yToProportion (y)));
}

void BandHandle::toggleEnabled()
{
    // 0 and 1 are the first and last choice in normalised form, which matches isEnabled() as long
    // as the parameter has two choices.
    if (onOffParam != nullptr)
        onOffParam->setValueNotifyingHost (onOffParam->getIndex() == 1 ? 0.0f : 1.0f);
}

// A host treats the edits between begin and end as one, so the gesture spans the whole drag. The
// flag keeps the calls paired however often either method is called.
void BandHandle::beginGestures()
{
    if (gesturesOpen)
        return;
    gesturesOpen = true;
    forEachMovedParam ([] (AudioParamFloatSync& parameter) { parameter.beginChangeGesture(); });
}

void BandHandle::endGestures()
{
    if (! gesturesOpen)
        return;
    gesturesOpen = false;
    forEachMovedParam ([] (AudioParamFloatSync& parameter) { parameter.endChangeGesture(); });
}

void BandHandle::setCaptions (juce::String first, juce::String second, juce::String third)
{
    editorCaptions = { std::move (first), std::move (second), std::move (third) };
}

//==============================================================================
ControlHandler::ControlHandler (VelvraAudioProcessor& processor, VelvraGraph& g) : graph (g)
{
    const auto& p = processor.getVelvraParameters();
    struct Row
    {
        BandHandle::Kind kind;
        juce::uint32 colour;
    };
    // The row index is the band index into the parameter arrays below, so the rows must stay in
    // band order.
    constexpr Row rows[VelvraParameters::numBands] { { BandHandle::shelf, 0xff516470 },
                                                     { BandHandle::bell, 0xffd76263 },
                                                     { BandHandle::bell, 0xffffce61 },
                                                     { BandHandle::bell, 0xff8f5bef },
                                                     { BandHandle::shelf, 0xffd1e6f4 } };

    // selectBand() is given a handle's address, so the vector must not reallocate once handles are
    // in use.
    bandHandles.reserve (VelvraParameters::numBands);
    for (size_t b = 0; b < VelvraParameters::numBands; ++b)
    {
        const bool bell = rows[b].kind == BandHandle::bell;
        // A bell moves its sensitivity vertically and its width with ctrl. A shelf moves its width
        // parameter vertically, captioned "q", and passes null for the ctrl-drag.
        auto& handle = bandHandles.emplace_back (graph, rows[b].kind, juce::Colour (rows[b].colour), p.bandFrequency[b],
                                                 bell ? p.bandSensitivity[b] : p.bandWidth[b],
                                                 bell ? p.bandWidth[b] : nullptr, p.bandEnabled[b]);
        if (bell)
            handle.setCaptions ("frequency", "bandwidth", "sens");
        else
            handle.setCaptions ("frequency", "q", "");
    }

    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    // Nothing has been recorded yet, so this first call fills shownAppearance and asks for a
    // repaint.
    updateHover();
}

ControlHandler::~ControlHandler()
{
    // Closes a gesture still open when the layer goes in the middle of a drag.
    endDrag();
}

// isVisible() reports a component's own flag, which stays true when an ancestor is hidden, so the
// whole chain of parents is checked.
bool ControlHandler::visibleUpToTheTop() const noexcept
{
    for (const juce::Component* c = this; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return true;
}

// Polls the pointer, marks the hovered handle and advances each handle's animation, so it has to
// be called regularly for hover and easing to move on.
void ControlHandler::updateHover()
{
    // A layer hidden mid-drag never hears the mouse-up: its gestures end here.
    if (draggedIndex >= 0 && ! visibleUpToTheTop())
        endDrag();

    const auto pointer = PointerPosition::relativeTo (*this).toFloat();
    hoveredIndex = -1;
    // The limit shrinks with each hit, so the nearest handle wins: at 8 and 5 pixels, both within
    // the radius, the second is taken. On a tie the lower index stays.
    float best = hoverRadius;
    for (int i = 0; i < getNumHandles(); ++i)
    {
        if (const float d = bandHandles[(size_t) i].distanceTo (pointer.x, pointer.y); d < best)
        {
            hoveredIndex = i;
            best = d;
        }
    }

    // During a drag the flags are left as they were, so other handles do not light up as the
    // pointer passes them.
    if (draggedIndex >= 0)
        hoveredIndex = draggedIndex;
    else
        for (int i = 0; i < getNumHandles(); ++i)
            bandHandles[(size_t) i].isHovered = i == hoveredIndex;

    // Once the easings have settled and no parameter moved, a repaint would draw the same pixels,
    // and with it every layer below would be composited again for nothing.
    bool changed = shownAppearance.size() != bandHandles.size();
    shownAppearance.resize (bandHandles.size());
    for (size_t i = 0; i < bandHandles.size(); ++i)
    {
        // Every handle is advanced and recorded, even once a change has been found; stopping early
        // would freeze the remaining animations for this call.
        bandHandles[i].updateAnimation();
        const auto look = bandHandles[i].appearance();
        changed = changed || look != shownAppearance[i];
        shownAppearance[i] = look;
    }
    if (changed)
        repaint();
}

void ControlHandler::mouseDown (const juce::MouseEvent& e)
{
    // A drag whose mouse-up never arrived ends before anything new begins.
    endDrag();

    // The press goes to the handle found by the last updateHover(), not to one looked up from the
    // event's position.
    if (hoveredIndex >= 0)
    {
        startDrag (e);
        return;
    }

    // A press beside the handles clears the highlight without telling the graph, so the band
    // editor stays bound to the last band.
    if (selectedIndex >= 0)
    {
        bandHandles[(size_t) selectedIndex].isSelected = false;
        selectedIndex = -1;
    }
}

// Needs a valid hoveredIndex, which mouseDown() has checked.
void ControlHandler::startDrag (const juce::MouseEvent& e)
{
    if (selectedIndex >= 0)
        bandHandles[(size_t) selectedIndex].isSelected = false;

    auto& handle = bandHandles[(size_t) hoveredIndex];
    graph.selectBand (&handle);
    selectedIndex = draggedIndex = hoveredIndex;
    handle.beginGestures();
    handle.isSelected = true;
    // The offset is the pointer's distance from the handle's centre. With the handle at x = 100
    // and a press at 104 it is 4, so dragging to 114 gives 110 and the handle moves by the same 10
    // pixels.
    anchorX = handle.getX();
    anchorY = handle.getY();
    offsetX = (float) e.x - anchorX;
    offsetY = (float) e.y - anchorY;
}

void ControlHandler::rebase (const juce::MouseEvent& e)
{
    ctrlHeld = e.mods.isCtrlDown();
    if (draggedIndex < 0)
        return;
    const auto& handle = bandHandles[(size_t) draggedIndex];
    // During a ctrl-drag the pointer moves vertically while a bell stays at its height. If it went
    // 30 pixels down, the old offset would throw the bell 30 pixels down once ctrl is released.
    anchorX = handle.getX();
    anchorY = handle.getY();
    offsetX = (float) e.x - anchorX;
    offsetY = (float) e.y - anchorY;
}

void ControlHandler::mouseDrag (const juce::MouseEvent& e)
{
    // Pressing or releasing ctrl mid-drag re-bases the offsets, so the handle never jumps.
    if (e.mods.isCtrlDown() != ctrlHeld)
        rebase (e);

    if (draggedIndex < 0)
        return;

    const float newX = (float) e.x - offsetX;
    const float newY = (float) e.y - offsetY;
    // The anchor moves on with every event, so dy is the step since the last one and the width
    // grows by adding up these steps. Right after a rebase it is 0.
    const float dy = newY - anchorY;
    anchorX = newX;
    anchorY = newY;

    auto& handle = bandHandles[(size_t) draggedIndex];
    handle.setFrequencyFromX (newX);
    handle.setVerticalFromY (newY, dy, ctrlHeld);
    repaint();
}

void ControlHandler::mouseUp (const juce::MouseEvent&)
{
    endDrag();
}

// Does nothing without a drag, so it may be called at any time. The selection stays, and the
// released handle keeps its ring.
void ControlHandler::endDrag()
{
    if (draggedIndex >= 0)
    {
        bandHandles[(size_t) draggedIndex].endGestures();
        offsetX = offsetY = 0.0f;
    }
    draggedIndex = -1;
}

void ControlHandler::mouseDoubleClick (const juce::MouseEvent&)
{
    // The clicks have already passed through mouseDown(), so the band is selected as well as
    // toggled.
    if (hoveredIndex >= 0)
        bandHandles[(size_t) hoveredIndex].toggleEnabled();
}

void ControlHandler::paintLines (juce::Graphics& g, const BandHandle& handle, float x) const
{
    const float h = (float) getHeight();
    g.setColour (handle.bandColour.withMultipliedAlpha (handle.lineAlpha));

    if (handle.bandKind == BandHandle::shelf || handle.widthParam == nullptr)
    {
        // A shelf's spread heads for 1, which puts its single line one pixel right of the handle's
        // centre.
        g.drawLine (x + handle.lineSpread, 0.0f, x + handle.lineSpread, h, 1.0f);
        return;
    }

    // The bell's edges lie half its width in octaves below and above its frequency.
    const float halfWidth = std::sqrt (std::pow (2.0f, handle.widthParam->getRealValue()));
    // A width of 2 octaves makes halfWidth the square root of 4, which is 2: a bell at 1000 Hz
    // gets its edges at 500 and 2000 Hz.
    const float f = graph.xToFrequency (x);
    // At a spread of 0.95 an edge at x = 190 is drawn at 200 and one at 400 at 380; as the spread
    // eases to 1 both move outwards into place.
    const float low = graph.frequencyToX (f / halfWidth) / handle.lineSpread;
    const float high = graph.frequencyToX (f * halfWidth) * handle.lineSpread;
    g.drawLine (low, 0.0f, low, h, 1.0f);
    g.drawLine (high, 0.0f, high, h, 1.0f);
}

void ControlHandler::paint (juce::Graphics& g)
{
    for (const auto& handle : bandHandles)
    {
        const float x = handle.getX();
        const float y = handle.getY();

        if (handle.isSelected)
        {
            g.setColour (handle.ringColour);
            g.fillEllipse (x - handle.ringSize / 2.0f, y - handle.ringSize / 2.0f, handle.ringSize, handle.ringSize);
        }

        // Lines are drawn only for an active handle, so they fade in but vanish at once when it is
        // left.
        if (handle.isHovered || handle.isSelected)
            paintLines (g, handle, x);

        g.setColour (handle.bandColour);
        const float d = handle.discSize;
        // The outline of a band that is off is 3 pixels thick and inset by 1.5, so its outer edge
        // matches the filled disc: for d = 12 the ellipse is 9 wide and the stroke brings it back
        // to 12.
        if (handle.isEnabled())
            g.fillEllipse (x - d / 2.0f, y - d / 2.0f, d, d);
        else
            g.drawEllipse (x - d / 2.0f + 1.5f, y - d / 2.0f + 1.5f, d - 3.0f, d - 3.0f, 3.0f);
    }
}

} // namespace velvra
