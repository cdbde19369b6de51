// The whole editor open and ticking on the message thread while the audio thread processes, a
// host thread automates every parameter and another restores the state (which announces a preset
// name). Under ThreadSanitizer this proves the editor's hand-offs race-free.
#include "EditorWindowFixture.h"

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

    std::thread audio ([&]
                       {
                           for (int block = 0; block < 4000 && ! stop; ++block)
                               playSine (4000.0, 0.5f, 1);
                       });
    std::thread automation ([&]
                            {
                                std::mt19937 random (11);
                                std::uniform_real_distribution<float> unit (0.0f, 1.0f);
                                const auto& all = processor.getParameters();
                                for (int i = 0; i < 20000 && ! stop; ++i)
                                {
                                    // Oversampling and resolution stay put: each change rebuilds the engine.
                                    auto* p = all[i % all.size()];
                                    if (p != &parameter ("oversample") && p != &parameter ("resolution"))
                                        p->setValueNotifyingHost (unit (random));
                                    if (i % 32 == 0)
                                        std::this_thread::yield();
                                }
                            });
    std::thread restores ([&]
                          {
                              for (int i = 0; i < 200 && ! stop; ++i)
                              {
                                  processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
                                  std::this_thread::sleep_for (std::chrono::milliseconds (2));
                              }
                          });

    for (int i = 0; i < 20; ++i)
    {
        runMessageLoopFor (40);
        e.createComponentSnapshot (e.getLocalBounds());
        if (i == 8)
            e.showPresetMenu();
        if (i == 14)
            e.closePresetMenu();
    }

    stop = true;
    for (auto* t : { &audio, &automation, &restores })
        t->join();
    runMessageLoopFor (20);

    EXPECT_EQ (panel().getToolbar().getPresetButton().getButtonText(), "restored");
}

} // namespace
} // namespace velvra::test
