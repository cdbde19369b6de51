// What the overlays ask of the editor window that owns them: opening the menu frame and the
// preset browser, and closing the browser.
#pragma once

namespace velvra
{

class EditorWindowActions
{
public:
    virtual ~EditorWindowActions() = default;

    // [message thread]
    virtual void showSettingsMenu() = 0;
    virtual void showPresetMenu() = 0;

    /** Deletes the open preset browser. The browser calls this after its own callbacks have
        returned, never from inside them. */
    virtual void closePresetMenu() = 0;
};

} // namespace velvra
