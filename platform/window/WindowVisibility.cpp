// Asks through JUCE's own connection to the X server and its loaded Xlib, as JUCE's wrappers do.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "WindowVisibility.h"

namespace velvra
{

namespace
{
bool isVisibleWithParents (const juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return true;
}

bool askIsViewable (::Window window)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return true;

    XWindowAttributes attributes {};
    juce::XWindowSystemUtilities::ScopedXLock xLock;
    if (juce::X11Symbols::getInstance()->xGetWindowAttributes (display, window, &attributes) == 0)
        return true;

    return attributes.map_state == IsViewable;
}

bool isViewable (::Window window)
{
    // The last answer, for the window asked about last: an editor's widgets all ask for one.
    struct Answer
    {
        ::Window window = 0;
        juce::uint32 time = 0;
        bool viewable = true;
    };
    static Answer last;

    const auto now = juce::Time::getMillisecondCounter();
    if (last.window != window || now - last.time >= WindowVisibility::answerLifetimeMs)
        last = { window, now, askIsViewable (window) };
    return last.viewable;
}
} // namespace

bool WindowVisibility::isHidden (const juce::Component& component)
{
    auto* peer = component.getPeer();
    if (peer == nullptr)
        return false;

    return ! isVisibleWithParents (component) || ! isViewable ((::Window) (juce::pointer_sized_uint) peer->getNativeHandle());
}

} // namespace velvra
