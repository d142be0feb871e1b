// The event-data import dialogs open with their titles in the interface language.
#include "importers/amisco/amisco_paste.h"
#include "importers/nhl/nhl_report_import.h"
#include "tests/ui/translation_support.h"

#include <gtest/gtest.h>

TEST(ImportDialogTitles, EachDialogOpensTitledInGerman)
{
    translation_test::ResourceFolder resources;
    resources.writeTable("TRANS_MAIN_German.plist", {{"NHL play by play import", "NHL-Spielverlauf importieren"},
                                                     {"NHL shift import", "NHL-Schichten importieren"},
                                                     {"Amisco import", "Amisco-Import"}});
    translation_test::BundleScope bundle(resources.path());
    translation_test::LanguageScope german(kLanguageGerman);
    constexpr OSType kCancel = 0x6E6F7421;   // 'not!'
    struct Dialog {
        SInt32 (*open)();
        NSWindow* (*window)();
        OSStatus (*command)(OSType);
        const char* title;
    };
    for (const Dialog& dialog : {Dialog{NHL_Get_User_Input__1_Or_Many_Timelines, g_NHL_Number_Of_Timelines__Window,
                                        NHL_Timelines_WindowEventHandler, "NHL-Spielverlauf importieren"},
                                 Dialog{NHL_Shift_Get_User_Input__1_Or_Many_Timelines, g_NHL_Number_Of_Timelines__Window,
                                        NHL_Timelines_WindowEventHandler, "NHL-Schichten importieren"},
                                 Dialog{IMPORT__Paste_AMISCO_data, g_amisco_lead_lag_window, amiscoWindowEventHandler,
                                        "Amisco-Import"}}) {
        ASSERT_EQ(dialog.open(), 0);
        ASSERT_NE(dialog.window(), nullptr);
        EXPECT_EQ(translation_test::utf8(dialog.window()->title()), dialog.title);
        EXPECT_EQ(dialog.command(kCancel), noErr);
        EXPECT_EQ(dialog.window(), nullptr);
    }
}
