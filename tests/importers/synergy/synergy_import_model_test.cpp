// The Synergy import window's model: the proposed package, the folder's error text and the
// reworded import errors.
#include "importers/synergy/synergy_import_model.h"

#include "platform/appkit/services/document.h"
#include "platform/cf/error_recovery.h"
#include "platform/appkit/services/user_defaults.h"
#include "support/environment.h"
#include "platform/cf/string.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SynergyModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::path(testing::TempDir()) / ("synergy-model-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "out" / "Game1.GZpkg");
        fs::create_directories(root_ / "Game1");
        const auto out = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((root_ / "out").string()));
        NSUserDefaults::standardUserDefaults()->setObject_forKey(out.get(), KQLocalNavigationLocationSynergyOutputKey);
    }
    void TearDown() override
    {
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(KQLocalNavigationLocationSynergyOutputKey);
        fs::remove_all(root_);
    }
    fs::path root_;
};

TEST_F(SynergyModel, AChosenFolderProposesAFreePackageNameAndShowsWhyItIsInvalid)
{
    KQSynergyImportViewModel model;
    int updates = 0;
    model.modelDidUpdateCallBack([&](bool progressOnly) { updates += progressOnly ? 100 : 1; });
    model.updateImportFolderURL((root_ / "Game1").string());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(model.synergyImporterState(), 1);
    EXPECT_EQ(model.outputPkgURL(), (root_ / "out" / "Game1 (2).GZpkg").string());
    EXPECT_FALSE(model.importButtonEnabled()) << "a folder without \"video\"";
    EXPECT_EQ(model.stringForImportFolderErrorLabel(), "Not a valid Synergy folder");
    EXPECT_EQ(model.importFolderURL(), "") << "the user chooses the folder again";
    EXPECT_EQ(model.stringValueForProgressErrorLabel(), "") << "no import running";
}

TEST_F(SynergyModel, ImportErrorsAreRewordedWithTheConversionHintForAFile)
{
    KQSynergyImportViewModel model;
    const auto url = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("/clips/video/clip3.mov"));
    CFRef<CFErrorRef> reworded =
        model.errorWithRewording(ZBImportErrors::errorWithCode_underlyingError_URL(ZBImportErrorClipsImport, nullptr, url.get()).get());
    EXPECT_EQ(CFErrorGetCode(reworded.get()), ZBImportErrorClipsImport);
    EXPECT_EQ(ZBErrorDescription(reworded.get()), "Error importing video files");
    const auto info = CFRef<CFDictionaryRef>::adopt(CFErrorCopyUserInfo(reworded.get()));
    const auto* suggestion = static_cast<CFStringRef>(CFDictionaryGetValue(info.get(), kCFErrorLocalizedRecoverySuggestionKey));
    ASSERT_TRUE(suggestion);
    EXPECT_EQ(CFStringToUTF8(suggestion).rfind("clip3.mov is in a format not supported by Quillmatch", 0), 0u);

    // Presented, the error offers "Fenwy Support", which asks for the support page (here, with no
    // site address set, the user is told so); "OK" asks for nothing.
    auto& prompts = testsupport::scriptedPrompts();
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("KQSupportWebsite"));
    for (const int option : {0, 1}) {
        prompts.reset();
        prompts.queueAnswer(option);
        NSDocument::presentError(reworded.get());
        ASSERT_EQ(prompts.shown().size(), option == 1 ? 2u : 1u) << option;
        EXPECT_EQ(prompts.shown()[0].alert.buttons, (std::vector<std::string>{"OK", "Fenwy Support"}));
    }
    EXPECT_NE(prompts.shown()[1].alert.messageText.find("No address"), std::string::npos);

    CFRef<CFErrorRef> other = model.errorWithRewording(ZBImportErrors::errorWithCode_underlyingError(ZBImportErrorClipPreparation, nullptr).get());
    const auto otherInfo = CFRef<CFDictionaryRef>::adopt(CFErrorCopyUserInfo(other.get()));
    EXPECT_FALSE(CFDictionaryGetValue(otherInfo.get(), kCFErrorLocalizedRecoveryOptionsKey)) << "no file, no options";
    EXPECT_EQ(ZBErrorDescription(other.get()), "Video clip import preparation error");
    EXPECT_FALSE(model.wrappingSynergyImporterError(nullptr));
}

}  // namespace
