// The label that a value is typed into after a double-click (the number slider, the knob's value
// text). Its editor, once open, takes every key that reaches the editor's window, whichever
// component holds the keyboard focus, and closes only by return, escape, a click elsewhere or
// the focus going elsewhere; typed text is never committed half-way.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velvra
{

class TypedValueLabel : public juce::Label
{
public:
    TypedValueLabel() = default;

    // While the editor is open, a key that reaches the label (the open editor is modal, so keys
    // meant for any other component of the window come here) goes into the editor.
    bool keyPressed (const juce::KeyPress& key) override;

protected:
    // A change of the typed text does not end editing, with or without the keyboard focus.
    void textEditorTextChanged (juce::TextEditor&) override {}
    // Commits the typed text when the focus has gone elsewhere.
    void textEditorFocusLost (juce::TextEditor&) override;

private:
    bool focusLeftForAMoment() const;
};

} // namespace velvra
