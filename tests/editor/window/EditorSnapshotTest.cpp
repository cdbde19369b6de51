// Pictures of the whole editor in its three states, over the running engine with a sine playing so
// that the reduction curve shows, written into the build tree for a person to look at; a few
// pixels are probed.
#include "EditorWindowFixture.h"

namespace velvra::test
{
namespace
{

struct EditorSnapshotTest : EditorWindowFixture
{
    EditorSnapshotTest()
    {
        HelpOpenedOption (processor.getConfigStore()).setValue (true);
        NoOpenGlOption (processor.getConfigStore()).setValue (true);
        prepare();
    }

    /** The editor ticks while the sine keeps playing, until every easing has settled. */
    juce::Image settle (const juce::String& name)
    {
        for (int i = 0; i < 12; ++i)
        {
            playSine (4000.0, 0.5f, 8);
            for (int tick = 0; tick < 3; ++tick)
                tickEditor();
            dispatchPendingMessages();
        }
        return snapshot (*editor, name);
    }
};

TEST_F (EditorSnapshotTest, TheWholeEditorInEachState)
{
    auto& e = openEditor();
    e.setVisible (true);
    const auto panelImage = settle ("editor-panel");

    EXPECT_EQ (panelImage.getWidth(), 727);
    EXPECT_EQ (panelImage.getHeight(), 400);
    EXPECT_EQ (panelImage.getPixelAt (726, 399).getAlpha(), 255) << "the panel covers the editor";

    // The reduction hangs down at the sine and nowhere far from it: just below the graph's 0 dB
    // line the grey ground shows through at the sine, the blue fill elsewhere.
    auto& graph = panel().getGraph();
    const int zeroDb = (int) graph.levelToY (0.0f) + 6;
    const int atSine = graph.getX() + (int) graph.frequencyToX (4000.0f);
    const int farAway = graph.getX() + (int) graph.frequencyToX (150.0f);
    EXPECT_GT (panelImage.getPixelAt (atSine, zeroDb).getRed(), panelImage.getPixelAt (farAway, zeroDb).getRed() + 40);

    e.showPresetMenu();
    const auto browserImage = settle ("editor-browser");
    EXPECT_GT (colourDistance (browserImage.getPixelAt (200, 300), panelImage.getPixelAt (200, 300)), 20) << "the browser's side panel";
    EXPECT_EQ (browserImage.getPixelAt (600, 300), panelImage.getPixelAt (600, 300)) << "the graph shows beside the columns";

    e.showSettingsMenu();
    const auto menuImage = settle ("editor-menu");
    for (auto [x, y] : { std::pair { 75, 60 }, std::pair { 400, 300 } })
        EXPECT_GT (colourDistance (menuImage.getPixelAt (x, y), panelImage.getPixelAt (x, y)), 20) << "the frame covers the panel at " << x << ", " << y;
}

} // namespace
} // namespace velvra::test
