// How the menu frame's toolbar tells its owner that the user closed the frame.
#pragma once

namespace velvra
{

class MenuListener
{
public:
    virtual ~MenuListener() = default;

    /** The owner deletes the frame here; the call never comes from inside a button's own
        click handling, so deleting the frame is safe. */
    // [message thread]
    virtual void menuClosed() = 0;
};

} // namespace velvra
