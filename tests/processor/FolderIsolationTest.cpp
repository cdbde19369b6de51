// Every processor these tests construct keeps its options and presets in temporary folders,
// never in the machine's /opt or the user's home: the roots are replaced for the whole run.
#include "StateTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    struct TemporaryRootsForTheRun : ::testing::Environment
    {
        void SetUp() override { roots = std::make_unique<velvra::test::TemporaryRoots>(); }
        void TearDown() override { roots.reset(); }
        std::unique_ptr<velvra::test::TemporaryRoots> roots;
    };

    auto* const temporaryRoots =
        static_cast<TemporaryRootsForTheRun*> (::testing::AddGlobalTestEnvironment (new TemporaryRootsForTheRun));
}

TEST (FolderIsolation, ProcessorsKeepTheirFilesInTheTemporaryRoots)
{
    juce::ScopedJuceInitialiser_GUI messageThread;
    velvra::VelvraAudioProcessor processor;
    const auto configFile = processor.getConfigStore().getConfigFile();
    EXPECT_TRUE (configFile.isAChildOf (temporaryRoots->roots->get().commonApplicationData)
                 || configFile.isAChildOf (temporaryRoots->roots->get().userDocuments)
                 || configFile.isAChildOf (temporaryRoots->roots->get().temporary))
        << configFile.getFullPathName();
}
