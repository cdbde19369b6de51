// The preset browser: a side panel with the current preset name and the load, set-as-default
// and save buttons, beside a scrolling row of columns, each listing one level of the preset tree.
// Selecting a folder opens its content in a new column in place of any deeper ones.
#pragma once

#include "EditorWindowActions.h"
#include "PresetSaveDialog.h"

#include "PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace velvra
{

class PresetMenu;

/** One entry of a column. The root item of a column lists its node's children; items below it
    never get sub-items, so each column shows exactly one level. */
class PresetItem : public juce::TreeViewItem,
                   private juce::ValueTree::Listener
{
public:
    PresetItem (juce::ValueTree node, PresetMenu& menu);
    ~PresetItem() override;

    bool mightContainSubItems() override { return tree.getNumChildren() > 0; }
    juce::String getUniqueName() const override { return tree.getType().toString(); }
    void itemOpennessChanged (bool isNowOpen) override;
    void paintItem (juce::Graphics&, int width, int height) override;
    void itemDoubleClicked (const juce::MouseEvent&) override;
    void itemSelectionChanged (bool isNowSelected) override;

    void loadItemPreset();
    /** The width the column whose root is this item needs for its widest entry. */
    int getColumnWidth();

    const juce::ValueTree& getNode() const noexcept { return tree; }

private:
    bool isRootOfItsView();
    void refreshSubItems();

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { repaintItem(); }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { refreshAndRepaint(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { refreshAndRepaint(); }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override { refreshAndRepaint(); }
    void refreshAndRepaint();

    juce::ValueTree tree;
    PresetMenu& menu;
};

class PresetMenu : public juce::Component,
                   private juce::Button::Listener,
                   public PresetListener
{
public:
    /** The panel behind the title and the buttons, in the tree's background colour. */
    struct ContainerComponent : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (findColour (juce::TreeView::backgroundColourId)); }
    };

    static constexpr int buttonHeight = 24;

    /** The editor closes the browser when asked to; the save dialog is JUCE's file chooser
        unless a test hands in another. */
    // [message thread]
    PresetMenu (PresetManager& presetManager, EditorWindowActions& editor,
                std::unique_ptr<PresetSaveDialog> saveDialog = std::make_unique<FileChooserSaveDialog>());
    ~PresetMenu() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void presetChanged (const juce::String& newName) override;

    /** Asks the editor to delete this browser once the current callback has returned: the
        button or item that asked is still running then. */
    void closeMenu();
    void saveAsUserPreset();

    void showColumnAfter (juce::TreeView* view, std::unique_ptr<PresetItem> item);
    void loadNode (const juce::ValueTree& node) { presetManager.loadPreset (node); }

    int getNumColumns() const noexcept { return columnViews.size(); }
    juce::TreeView& getColumn (int index) const { return *columnViews.getUnchecked (index); }
    const juce::Label& getTitleLabel() const noexcept { return titleLabel; }
    /** Why the last save did not happen; empty after a save that worked. */
    juce::String getMessage() const { return messageLabel.getText(); }
    juce::Viewport& getViewport() noexcept { return viewport; }
    const juce::Component& getShadowArea() const noexcept { return shadowArea; }
    juce::DrawableButton& getCloseButton() noexcept { return closeButton; }
    juce::TextButton& getLoadButton() noexcept { return loadButton; }
    juce::TextButton& getDefaultButton() noexcept { return defaultButton; }
    juce::TextButton& getSaveButton() noexcept { return saveButton; }

private:
    void buttonClicked (juce::Button*) override;
    void loadSelected();
    void saveUserDefault();
    void saveChosenFile (const juce::File& chosen);
    // Saves to the file (nothing for juce::File()), says why not if it fails, and lists again.
    void saveAndRescan (const juce::File& chosen);
    juce::String whyNotSaved (const juce::File& chosen) const;
    void showMessage (const juce::String& text);

    void rebuildColumns();
    void removeColumnsAfter (int index);
    void addColumn (std::unique_ptr<PresetItem> rootItem);
    int getButtonWidth();
    void layOutSidePanel (int buttonWidth);
    int layOutColumns (juce::Rectangle<int> area);

    PresetManager& presetManager;
    EditorWindowActions& editor;
    std::unique_ptr<PresetSaveDialog> saveDialog;
    juce::OwnedArray<juce::TreeView> columnViews;
    juce::OwnedArray<PresetItem> columnRoots;
    juce::Viewport viewport;
    juce::Label titleLabel;
    ContainerComponent sidePanel;
    juce::Component columnHolder;
    juce::Component shadowArea;
    std::unique_ptr<juce::DropShadower> shadower;
    juce::DrawableButton closeButton { "closeButton", juce::DrawableButton::ImageOnButtonBackground };
    juce::TextButton loadButton { "Load selected" };
    juce::TextButton defaultButton { "Set as default" };
    juce::TextButton saveButton { "Save as user preset" };
    juce::Label messageLabel;
    bool closing = false;
};

} // namespace velvra
