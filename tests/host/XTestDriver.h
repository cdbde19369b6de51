// A person at the X server: pointer clicks and key strokes sent through the XTest extension,
// and the screen read back. Xlib and XTest are loaded at run time, as JUCE loads Xlib, so the
// test host links neither.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace velvra::test
{

class XTestDriver
{
public:
    // Opens its own connection to the server named by DISPLAY; isReady says whether that worked.
    XTestDriver();
    ~XTestDriver();

    XTestDriver (const XTestDriver&) = delete;
    XTestDriver& operator= (const XTestDriver&) = delete;

    bool isReady() const noexcept { return display != nullptr; }

    enum class Click
    {
        held, // the button stays down for a moment, as most clicks are
        tap   // press and release at once, as touchpad taps and xdotool send them
    };

    // A double-click of the left button at a point on the screen.
    void doubleClick (juce::Point<int> screenPoint, Click kind);
    void click (juce::Point<int> screenPoint);
    // Types the characters (digits, letters, '.', '-') one key after another.
    void type (const juce::String& text);
    void pressReturn();
    void pressEscape();

    // The top-left corner of a window on the screen, and whether it has a window that is mapped
    // and viewable this many levels below it (1: the plug-in's own window inside the host's; 2:
    // a window inside the plug-in's, as OpenGL's).
    juce::Point<int> screenOrigin (void* window) const;
    bool hasViewableWindowBelow (void* window, int levels) const;

    // The pixels of an area of the screen.
    juce::Image grab (juce::Rectangle<int> screenArea) const;

private:
    void moveTo (juce::Point<int> screenPoint);
    void button (bool press, unsigned long delayMs);
    void key (unsigned long keysym);
    void flush() const;
    void pause (unsigned long ms) const;

    struct Library;
    std::unique_ptr<Library> x;
    void* display = nullptr;
};

} // namespace velvra::test
