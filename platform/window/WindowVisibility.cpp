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

bool isViewable (::Window window)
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
} // namespace

bool WindowVisibility::isOnScreen (const juce::Component& component)
{
    if (! isVisibleWithParents (component))
        return false;

    auto* peer = component.getPeer();
    return peer != nullptr && isViewable ((::Window) (juce::pointer_sized_uint) peer->getNativeHandle());
}

} // namespace velvra
