// The older file dialogs' small services: the typed-name warning, the custom buttons' titles and
// the extension-hidden flag of a file location.
#include "ui/dialogs/file_dialog_utilities.h"

#include "core/files/file_paths.h"
#include "core/flags.h"
#include "support/environment.h"
#include "tests/ui/translation_support.h"
#include "ui/dialogs/put_file_dialog.h"

#include <gtest/gtest.h>

#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class LongNamesScope {
public:
    explicit LongNamesScope(SInt32 allow) : saved_(g_LONG_FILE_NAMES___allow) { g_LONG_FILE_NAMES___allow = allow; }
    ~LongNamesScope() { g_LONG_FILE_NAMES___allow = saved_; }

private:
    SInt32 saved_;
};

TEST(TypedFileName, WarnsOnlyWhileTheNameGrowsToTheLimitOrBeyond)
{
    testsupport::ScopedFakeClock clock;
    const LongNamesScope shortNames(0);
    g_Check_File_name_last_length = 0;
    struct Typed {
        std::size_t length;
        SInt32 warned;
    };
    // With a limit of 30: the 30th character warns (excess 1), the 31st too (excess 2); deleting
    // warns nothing, and growing again warns again.
    for (const Typed& t : {Typed{28, 0}, Typed{29, 0}, Typed{30, 1}, Typed{31, 1}, Typed{30, 0}, Typed{29, 0},
                           Typed{30, 1}, Typed{30, 0}}) {
        SCOPED_TRACE(t.length);
        const double before = clock.uptimeSeconds();
        EXPECT_EQ(Check_File_name_is_less_than(std::string(t.length, 'g'), 30), t.warned);
        EXPECT_EQ(g_Check_File_name_last_length, static_cast<SInt32>(t.length));
        EXPECT_DOUBLE_EQ(clock.uptimeSeconds() - before, t.warned ? 1.0 : 0.0) << "the warning stays for a second";
    }
    // Characters, not bytes, are counted.
    g_Check_File_name_last_length = 0;
    std::string accented;
    for (int n = 0; n < 29; ++n)
        accented += "\xC3\xA9";
    EXPECT_EQ(Check_File_name_is_less_than(accented, 30), 0);

    const LongNamesScope longNames(1);
    g_Check_File_name_last_length = 0;
    EXPECT_EQ(Check_File_name_is_less_than(std::string(40, 'g'), 30), 0);
}

TEST(TypedFileName, TheOlderSaveDialogWatchesTheTypedNameFromAFreshStart)
{
    testsupport::ScopedFakeClock clock;
    const LongNamesScope shortNames(0);
    auto& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    platform::SavePanelAnswer answer;
    answer.confirmed = true;
    answer.path = (fs::temp_directory_path() / "Match.txt").string();
    answer.typedNames = {std::string(29, 'm'), std::string(30, 'm'), std::string(31, 'm'), std::string(30, 'm')};
    prompts.queueSavePanelAnswer(answer);
    g_Check_File_name_last_length = 45;   // left by an earlier dialog
    const double before = clock.uptimeSeconds();
    FSSpec file{};
    SInt32 chosen = 0;
    EXPECT_EQ(NAVIGATION_SERVICES__Generic_Save_As_File__DEP(PSTR("Match"), PSTR("Save"), PSTR("Save as"), &file, &chosen), 0);
    EXPECT_EQ(chosen, 1);
    EXPECT_DOUBLE_EQ(clock.uptimeSeconds() - before, 2.0) << "two warnings, at 30 and 31 characters";
    prompts.reset();
}

TEST(CustomDialogButtons, TitlesAreTranslatedUpToTheFirstItemThatIsNoControl)
{
    translation_test::ResourceFolder resources;
    resources.writeTable("TRANS_MAIN_Aus_English.plist", {{"Save", "Save it"}, {"Movies", "Films"}, {"Open", "Open it"}});
    translation_test::BundleScope bundle(resources.path());
    translation_test::LanguageScope language(kLanguageAustralian);
    using Kind = platform::AccessoryControl::Kind;
    const auto control = [](Kind kind, const char* label) {
        platform::AccessoryControl c;
        c.kind = kind;
        c.label = label;
        return c;
    };
    platform::AccessoryView view{control(Kind::checkBox, "Save"), control(Kind::button, ""), control(Kind::popUp, "Movies"),
                                 control(Kind::note, "Open"), control(Kind::button, "Open")};
    EXPECT_EQ(First_Custom_Control_NavServ(view), 1);
    EXPECT_EQ(Translate_Custom_Dialog_Buttons(&view), 0);
    EXPECT_EQ(view[0].label, "Save it");
    EXPECT_EQ(view[1].label, "") << "an empty title stays empty";
    EXPECT_EQ(view[2].label, "Films");
    EXPECT_EQ(view[3].label, "Open") << "a note is no control and ends the translation";
    EXPECT_EQ(view[4].label, "Open");

    platform::AccessoryView none{control(Kind::note, "Save")};
    EXPECT_EQ(First_Custom_Control_NavServ(none), -1);
    EXPECT_EQ(First_Custom_Control_NavServ({}), -1);
    EXPECT_EQ(Translate_Custom_Dialog_Buttons(&none), 0);
    EXPECT_EQ(none[0].label, "Save") << "a dialog without custom controls keeps its texts";
    EXPECT_EQ(Translate_Custom_Dialog_Buttons(nullptr), 0);
}

TEST(HideFileExtension, SetsAndClearsTheFlagOfTheItemALocationNames)
{
    const fs::path file = fs::temp_directory_path() / ("qm_hide_" + std::to_string(getpid()) + ".TLcodes");
    std::ofstream(file) << "x";
    if (setxattr(file.c_str(), "user.quillmatch.probe", "1", 1, 0) != 0) {
        fs::remove(file);
        GTEST_SKIP() << "no user extended attributes here";
    }
    FSRef ref{};
    FSSpec spec{};
    ASSERT_EQ(FILE__Copy_NSString_to_FSRef(translation_test::string(file.string()).get(), &ref), 0);
    ASSERT_EQ(FSRef_to_FFSpec(&ref, &spec), 0);
    char flag = 0;
    EXPECT_EQ(Hide_File_Extension(&spec, 1), 0);
    EXPECT_EQ(getxattr(file.c_str(), "user.quillmatch.extension_hidden", &flag, 1), 1);
    EXPECT_EQ(Hide_File_Extension(&spec, 0), 0);
    EXPECT_LT(getxattr(file.c_str(), "user.quillmatch.extension_hidden", &flag, 1), 0);
    EXPECT_EQ(Hide_File_Extension(nullptr, 1), 0);
    fs::remove(file);
}

}  // namespace
