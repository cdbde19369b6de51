/*
 * Shows the preset tree as columns side by side, each a tree view whose hidden root is a
 * PresetItem for one folder. Selecting a folder replaces the columns to its right with one for its
 * contents; loading and saving go to the preset manager, and a save dialog's result ends in a
 * rescan that rebuilds the first column. Views and roots live in two arrays that must keep
 * matching indexes. Closing is posted as a message, because the requests come from callbacks of
 * objects the browser owns.
 */
#include "PresetMenu.h"

#include "ButtonIcons.h"

#include "FileAccess.h"

namespace velvra
{

// A ValueTree is a shared handle, so the item refers to the node it was given and does not copy
// its contents.
PresetItem::PresetItem (juce::ValueTree node, PresetMenu& menuToUse) : tree (std::move (node)), menu (menuToUse)
{
    tree.addListener (this);
    setDrawsInLeftMargin (true);
}

PresetItem::~PresetItem()
{
    tree.removeListener (this);
}

// Tells a column's hidden root from the rows listed in it. Only the root fills itself with
// sub-items; a folder row stays empty here and shows its contents in the next column.
bool PresetItem::isRootOfItsView()
{
    return getOwnerView() != nullptr && getOwnerView()->getRootItem() == this;
}

// A view with a hidden root opens that root as soon as it is set, so this callback is what first
// fills a new column.
void PresetItem::itemOpennessChanged (bool isNowOpen)
{
    if (! isRootOfItsView())
        return;

    if (isNowOpen)
        refreshSubItems();
    else
        clearSubItems();
}

void PresetItem::refreshSubItems()
{
    if (! isRootOfItsView())
        return;

    // Without this a second refresh would list every child twice.
    clearSubItems();

    for (const auto& child : tree)
        addSubItem (new PresetItem (child, menu));
}

void PresetItem::refreshAndRepaint()
{
    refreshSubItems();
    repaintItem();
}

void PresetItem::paintItem (juce::Graphics& g, int width, int height)
{
    auto& look = getOwnerView()->getLookAndFeel();
    g.setColour (look.findColour (juce::Label::textColourId));
    g.setFont (look.getAlertWindowFont());
    g.drawText (tree[PresetManager::nameProperty].toString(), 4, 0, width - 4, height, juce::Justification::centredLeft, true);
}

void PresetItem::itemDoubleClicked (const juce::MouseEvent&)
{
    // Folders are handed over too; the preset manager ignores them.
    loadItemPreset();
    // closeMenu just posts the deletion, so this item is still alive when the callback returns.
    menu.closeMenu();
}

void PresetItem::itemSelectionChanged (bool isNowSelected)
{
    auto* view = getOwnerView();

    // Rows that cannot hold sub-items open no column.
    if (! mightContainSubItems() || view == nullptr)
        return;

    // The new column gets a second item for the same node as its root, since this one stays a row
    // in its own view. A deselected folder drops the later columns only if nothing in its view is
    // selected, so a column belonging to another selected row is left alone.
    if (isNowSelected)
        menu.showColumnAfter (view, std::make_unique<PresetItem> (tree, menu));
    else if (view->getNumSelectedItems() == 0)
        menu.showColumnAfter (view, nullptr);
}

void PresetItem::loadItemPreset()
{
    menu.loadNode (tree);
}

// Width that shows the longest child name in full. With a widest name of 120, two spaces measuring
// 8 and an indent of 20, the result is 120 + 8 + 20 + 10 = 158. An item without a view gives 0,
// which layOutColumns raises to its minimum.
int PresetItem::getColumnWidth()
{
    auto* view = getOwnerView();

    if (view == nullptr)
        return 0;

    const auto font = view->getLookAndFeel().getAlertWindowFont();
    auto widest = 0;

    for (const auto& child : tree)
        widest = juce::jmax (widest, font.getStringWidth (child[PresetManager::nameProperty].toString()));

    return widest + font.getStringWidth ("  ") + view->getIndentSize() + 10;
}

//==============================================================================
PresetMenu::PresetMenu (PresetManager& presetManagerToUse, EditorWindowActions& editorToUse,
                        std::unique_ptr<PresetSaveDialog> saveDialogToUse)
    : presetManager (presetManagerToUse), editor (editorToUse), saveDialog (std::move (saveDialogToUse))
{
    // Passing false keeps the viewport from deleting columnHolder, which it does not own. The
    // viewport scrolls sideways only; each column has its own vertical scroll bar.
    viewport.setViewedComponent (&columnHolder, false);
    viewport.setScrollBarsShown (false, true);

    addAndMakeVisible (viewport);
    addAndMakeVisible (sidePanel);

    for (auto* child : { (juce::Component*) &titleLabel, (juce::Component*) &closeButton, (juce::Component*) &loadButton,
                         (juce::Component*) &defaultButton, (juce::Component*) &saveButton, (juce::Component*) &messageLabel })
        sidePanel.addAndMakeVisible (child);

    titleLabel.setMinimumHorizontalScale (0.8f);
    titleLabel.setEditable (false, false, false);
    titleLabel.setText (presetManager.getCurrentPresetName(), juce::dontSendNotification);
    messageLabel.setJustificationType (juce::Justification::topLeft);
    messageLabel.setMinimumHorizontalScale (1.0f);
    sidePanel.repaint();

    for (auto* button : { (juce::Button*) &closeButton, (juce::Button*) &loadButton, (juce::Button*) &defaultButton, (juce::Button*) &saveButton })
        button->addListener (this);

    rebuildColumns();

    addAndMakeVisible (shadowArea);
    shadower = std::make_unique<juce::DropShadower> (juce::DropShadow (juce::Colour (0xcc000000), 60, {}));
    shadower->setOwner (&shadowArea);
}

PresetMenu::~PresetMenu()
{
    // The shadower is attached to shadowArea, so it goes while that component still exists.
    shadower.reset();
    removeColumnsAfter (-1);

    for (auto* button : { (juce::Button*) &saveButton, (juce::Button*) &defaultButton, (juce::Button*) &loadButton, (juce::Button*) &closeButton })
        button->removeListener (this);
}

void PresetMenu::presetChanged (const juce::String& newName)
{
    titleLabel.setText (newName, juce::dontSendNotification);
    sidePanel.repaint();
}

void PresetMenu::buttonClicked (juce::Button* button)
{
    if (button == &closeButton)
        closeMenu();
    else if (button == &loadButton)
        loadSelected();
    else if (button == &defaultButton)
        saveUserDefault();
    else if (button == &saveButton)
        saveAsUserPreset();
}

void PresetMenu::closeMenu()
{
    // The exchange returns the old flag: the first request gets false and posts the message, a
    // repeated one gets true and stops, so the editor is asked to close once.
    if (std::exchange (closing, true))
        return;

    // Deleting the browser now would delete the button or tree item whose callback is running.
    juce::MessageManager::callAsync ([menu = juce::Component::SafePointer<PresetMenu> (this)]
                                     {
                                         if (menu == nullptr)
                                             return;

                                         menu->removeColumnsAfter (-1);
                                         // This call deletes the browser, so nothing may use the
                                         // menu after it.
                                         menu->editor.closePresetMenu();
                                     });
}

void PresetMenu::loadSelected()
{
    // Only the last column is asked. Selecting a folder opens a new last column with no selection,
    // so load does nothing until a row there is picked.
    if (columnViews.isEmpty())
        return;

    if (auto* item = dynamic_cast<PresetItem*> (columnViews.getLast()->getSelectedItem (0)))
        item->loadItemPreset();
}

void PresetMenu::saveUserDefault()
{
    // Success passes an empty text, which also clears an earlier message.
    showMessage (presetManager.saveUserDefaultPreset()
                     ? juce::String()
                     : "The user default preset was not saved: the settings file could not be written.");
}

//==============================================================================
void PresetMenu::saveAsUserPreset()
{
    // The dialog may answer after the browser is gone; the pointer is then null and the answer is
    // dropped.
    saveDialog->launch (presetManager.getUserPresetsFolder(), "*" + PresetManager::getPresetFileExtension(),
                        [menu = juce::Component::SafePointer<PresetMenu> (this)] (const juce::File& chosen)
                        {
                            if (menu != nullptr)
                                menu->saveChosenFile (chosen);
                        });
}

void PresetMenu::saveChosenFile (const juce::File& chosen)
{
    // The dialog asks about the name as typed; with the extension added it may name another file,
    // and one that exists is not replaced unless the user says so.
    const auto target = PresetManager::withPresetExtension (chosen);
    // If the user types Lead and Lead with the extension already exists, the dialog has checked
    // just the bare name, so the second question is put here. It is skipped when whyNotSaved would
    // refuse the file anyway.
    if (chosen != juce::File() && target != chosen && target.existsAsFile() && whyNotSaved (chosen).isEmpty())
    {
        saveDialog->confirmReplace (target, [menu = juce::Component::SafePointer<PresetMenu> (this), chosen] (bool replace)
                                    {
                                        // A refusal is passed on as an empty file, the same as a
                                        // cancelled dialog: nothing is written, but the folders
                                        // are still rescanned.
                                        if (menu != nullptr)
                                            menu->saveAndRescan (replace ? chosen : juce::File());
                                    });
        return;
    }

    saveAndRescan (chosen);
}

void PresetMenu::saveAndRescan (const juce::File& chosen)
{
    if (chosen != juce::File())
    {
        // Checked again here because the disk may have changed while the replace question was
        // open. The save is attempted only if no problem was found.
        auto problem = whyNotSaved (chosen);

        if (problem.isEmpty() && ! presetManager.saveUserPreset (chosen))
            problem = PresetManager::withPresetExtension (chosen).getFileName().quoted() + " could not be written and was not saved.";

        showMessage (problem);
    }

    // Also after a cancelled dialog: the folders may have changed meanwhile.
    rebuildColumns();
    // The rebuilt column has no bounds until the layout runs.
    resized();
}

// Returns the reason a save must not be tried, or an empty text. The folder test looks at the name
// as chosen, the other two at the name with its extension.
juce::String PresetMenu::whyNotSaved (const juce::File& chosen) const
{
    if (chosen.isDirectory())
        return chosen.getFileName().quoted() + " is a folder; nothing was saved.";

    const auto target = PresetManager::withPresetExtension (chosen);
    const auto extension = PresetManager::getPresetFileExtension();

    // A name made of spaces before the extension trims to nothing and is refused, as is the bare
    // extension.
    if (target.getFileName().dropLastCharacters (extension.length()).trim().isEmpty())
        return "A preset needs a name before " + extension.quoted() + "; nothing was saved.";

    if (FileAccess::isWriteProtected (target))
        return target.getFileName().quoted() + " is read-only and was not saved.";

    return {};
}

void PresetMenu::showMessage (const juce::String& text)
{
    messageLabel.setText (text, juce::dontSendNotification);
}

//==============================================================================
void PresetMenu::rebuildColumns()
{
    // The old items hold nodes of the tree and listen to them, so they go before the rescan.
    removeColumnsAfter (-1);
    presetManager.rescanPresets();
    addColumn (std::make_unique<PresetItem> (presetManager.getPresetTree(), *this));
}

// Keeps the columns up to and including index; -1 removes them all. With three columns and index
// 0, views 1 and 2 let go of their roots, keep is 1, and two entries leave each array.
void PresetMenu::removeColumnsAfter (int index)
{
    // Views first let go of their roots, so no view is left pointing at a deleted item.
    for (int i = index + 1; i < columnViews.size(); ++i)
        columnViews.getUnchecked (i)->setRootItem (nullptr);

    const auto keep = juce::jmax (0, index + 1);
    columnRoots.removeLast (columnRoots.size() - keep);
    columnViews.removeLast (columnViews.size() - keep);
}

// A null root adds nothing, which lets showColumnAfter serve for plain removal too.
void PresetMenu::addColumn (std::unique_ptr<PresetItem> rootItem)
{
    if (rootItem == nullptr)
        return;

    auto* view = columnViews.add (std::make_unique<juce::TreeView>());
    view->setRootItemVisible (false);
    view->setDefaultOpenness (false);
    view->setMultiSelectEnabled (false);
    // A tree view does not own its root item; columnRoots does, and it gains its entry together
    // with columnViews.
    view->setRootItem (columnRoots.add (std::move (rootItem)));
    view->getViewport()->setScrollBarsShown (true, false);
    view->getViewport()->setScrollBarThickness (10);
    columnHolder.addAndMakeVisible (view);
}

void PresetMenu::showColumnAfter (juce::TreeView* view, std::unique_ptr<PresetItem> item)
{
    // The given view itself is kept, so the row whose selection callback led here survives the
    // removal.
    removeColumnsAfter (columnViews.indexOf (view));
    addColumn (std::move (item));
    resized();
}

//==============================================================================
int PresetMenu::getButtonWidth()
{
    // "Set as default" is the shortest of the three.
    auto& look = getLookAndFeel();
    return juce::jmax (look.getTextButtonWidthToFitText (loadButton, buttonHeight),
                       look.getTextButtonWidthToFitText (saveButton, buttonHeight));
}

void PresetMenu::resized()
{
    ButtonIcons::updateCloseImages (closeButton);

    auto area = getLocalBounds().withTrimmedTop (30).withTrimmedBottom (5);
    const auto buttonWidth = getButtonWidth();

    // The extra five percent becomes the side margins: a button width of 120 gives a panel of 126,
    // and layOutSidePanel takes 3 off each side, leaving 120 for the buttons.
    sidePanel.setBounds (area.removeFromLeft ((int) (buttonWidth * 1.05)).withTrimmedBottom (10));
    layOutSidePanel (buttonWidth);

    area.removeFromLeft (1);
    viewport.setBounds (area);
    viewport.setScrollBarThickness (10);
    const auto total = layOutColumns (area);

    // While the columns do not fill the viewport, the shadow ends near the last one: a button
    // width of 120 and columns of 300 give 420. Otherwise it spans the whole browser.
    const auto shadowWidth = total < viewport.getWidth() ? buttonWidth + total : getWidth();
    shadowArea.setBounds (sidePanel.getX(), sidePanel.getY(), shadowWidth, columnHolder.getHeight());
    // shadowArea was added after the panel and the viewport and would otherwise lie over them.
    shadowArea.toBack();

    // Scrolls to the right end so that the newest column is in view.
    if (columnHolder.getWidth() > viewport.getWidth())
        viewport.setViewPositionProportionately (1.0, 0.0);
}

void PresetMenu::layOutSidePanel (int buttonWidth)
{
    const auto margin = (int) (buttonWidth * 0.025);
    auto inner = sidePanel.getLocalBounds().withTrimmedLeft (margin).withTrimmedRight (margin);

    closeButton.setBounds (inner.removeFromTop (buttonHeight).removeFromRight (buttonHeight));

    titleLabel.setColour (juce::Label::backgroundColourId, findColour (juce::TextEditor::backgroundColourId));
    titleLabel.setFont (getLookAndFeel().getLabelFont (titleLabel).withHeight (18.0f));
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setBounds (inner.removeFromTop (60).reduced (2));

    inner.removeFromTop (buttonHeight);

    for (auto* button : { &loadButton, &defaultButton, &saveButton })
        button->setBounds (inner.removeFromTop (buttonHeight));

    messageLabel.setFont (getLookAndFeel().getLabelFont (messageLabel).withHeight (14.0f));
    // The message gets what is left below the buttons, less a gap of 8 and at most 80 pixels: 60
    // left gives 52, 200 left gives 80.
    messageLabel.setBounds (inner.withTrimmedTop (8).withHeight (juce::jmin (inner.getHeight() - 8, 80)));
}

int PresetMenu::layOutColumns (juce::Rectangle<int> area)
{
    // No column is narrower than a sixth of the browser. At a width of 900 that is 150, so columns
    // needing 120 and 210 become 150 and 210, and with one pixel after each the total is 362.
    const auto minimumWidth = getWidth() / 6;
    juce::Array<int> widths;
    auto total = 0;

    for (auto* root : columnRoots)
    {
        widths.add (juce::jmax (root->getColumnWidth(), minimumWidth));
        total += widths.getLast() + 1;
    }

    // The 10 pixels taken off the height leave room for the viewport's horizontal scroll bar.
    columnHolder.setSize (total, area.getHeight() - 10);
    auto columns = columnHolder.getLocalBounds();

    for (int i = 0; i < columnViews.size(); ++i)
    {
        // The widths were collected from the roots, so this relies on view i showing root i.
        columnViews.getUnchecked (i)->setBounds (columns.removeFromLeft (widths[i]));
        columns.removeFromLeft (1);
    }

    return total;
}

} // namespace velvra
