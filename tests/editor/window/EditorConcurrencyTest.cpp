// The whole editor open and ticking on the message thread while the audio thread processes, a
// host thread automates every parameter and another restores the state (which announces a preset
// name). Under ThreadSanitizer this proves the editor's hand-offs race-free.
#include "EditorWindowFixture.h"
#include "../../WaitFor.h"

#include <atomic>
#include <random>
#include <thread>

namespace velvra::test
{
namespace
{

TEST_F (EditorWindowFixture, TheOpenEditorTicksBesideAudioAutomationAndStateRestores)
{
    HelpOpenedOption (processor.getConfigStore()).setValue (true);
    NoOpenGlOption (processor.getConfigStore()).setValue (true);
    prepare();
    juce::MemoryBlock chunk;
    processor.getPresetManager().setCurrentPresetName ("restored");
    processor.getStateInformation (chunk);

    auto& e = openEditor();
    e.setVisible (true);
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, writes { 0 }, restores { 0 };

    std::thread audio ([&]
                       {
                           for (; blocks < 4000 && ! stop; ++blocks)
                               playSine (4000.0, 0.5f, 1);
                       });
    std::thread automation ([&]
                            {
                                std::mt19937 random (11);
                                std::uniform_real_distribution<float> unit (0.0f, 1.0f);
                                const auto& all = processor.getParameters();
                                for (int i = 0; i < 20000 && ! stop; ++i, ++writes)
                                {
                                    // Oversampling and resolution stay put: each change rebuilds the engine.
                                    auto* p = all[i % all.size()];
                                    if (p != &parameter ("oversample") && p != &parameter ("resolution"))
                                        p->setValueNotifyingHost (unit (random));
                                    if (i % 32 == 0)
                                        std::this_thread::yield();
                                }
                            });
    std::thread restorer ([&]
                           {
                               for (; restores < 200 && ! stop; ++restores)
                               {
                                   processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
                                   std::this_thread::sleep_for (std::chrono::milliseconds (2));
                               }
                           });

    int round = 0;
    const auto oneRound = [&]
    {
        runMessageLoopFor (40);
        e.createComponentSnapshot (e.getLocalBounds());
        if (round == 8)
            e.showPresetMenu();
        if (round == 14)
            e.closePresetMenu();
        ++round;
    };
    // The editor keeps ticking until each other thread has done a share of its work beside it,
    // however slowly the machine runs them.
    const bool allRan = waitFor ([&] { return round >= 20 && blocks >= 100 && writes >= 2000 && restores >= 20; }, oneRound);

    stop = true;
    for (auto* t : { &audio, &automation, &restorer })
        t->join();
    dispatchPendingMessages();

    EXPECT_TRUE (allRan) << blocks << " blocks, " << writes << " writes, " << restores << " restores";
    EXPECT_EQ (panel().getToolbar().getPresetButton().getButtonText(), "restored");
}

} // namespace
} // namespace velvra::test
