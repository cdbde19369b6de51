// Typing into a value label.
//
// JUCE gives the open editor the keyboard focus only while the window holds the X focus, and a
// window manager or host may move the X focus at any time (a quick double-click lands before the
// window manager's focus change, a host moves it to its own windows). The editor is modal, so
// keys then reach this label, or the component JUCE restores the focus to; and the label's own
// rule, committing whenever the text changes without the focus, would end editing on the first
// key. Here the label hands such keys to its editor, asks for the focus again, and keeps the
// editor open until the user ends it.
#include "TypedValueLabel.h"

#include "PointerPosition.h"

namespace velvra
{

bool TypedValueLabel::keyPressed (const juce::KeyPress& key)
{
    auto* editor = getCurrentTextEditor();
    if (editor == nullptr)
        return false;

    if (! editor->hasKeyboardFocus (false))
        editor->grabKeyboardFocus();

    // Return and escape end editing in here, which deletes the editor: it is not touched after.
    editor->keyPressed (key);
    return true;
}

void TypedValueLabel::textEditorFocusLost (juce::TextEditor& editor)
{
    // The loss is reported later than it happened: the focus may be back already.
    if (editor.hasKeyboardFocus (false) || focusLeftForAMoment())
        return;

    // Loss of focus keeps what was typed, as return does.
    textEditorReturnKeyPressed (editor);
}

bool TypedValueLabel::focusLeftForAMoment() const
{
    // With nothing in this window focused, the window lost the X focus. While the pointer is
    // still over the window, that was the window manager or the host moving it during a click
    // here, not the user going elsewhere: the keys come back to this editor.
    if (juce::Component::getCurrentlyFocusedComponent() != nullptr)
        return false;

    auto* window = getTopLevelComponent();
    return window != nullptr && window->getLocalBounds().contains (PointerPosition::relativeTo (*window));
}

} // namespace velvra
