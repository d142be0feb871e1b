// Mass rename: reading the settings file, the renames a group gives, and the sheet reached from
// the toolbar.
#include "codewindow/mass_rename.h"

#include "codewindow/shown_code_window.h"
#include "core/files/well_known_folders.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/controls/toolbar.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/view.h"
#include "support/environment.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

CFRef<XBCodeWindowMassRenameSettings*> settingsOf(const char* csv)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(csv));
    return CFRef<XBCodeWindowMassRenameSettings*>::adopt(XBCodeWindowMassRenameSettings::initWithCSVText(text.get()));
}

TEST(MassRenameSettings, RowsGiveNamesPerGroup)
{
    const auto settings = settingsOf("id,English,French,\n"
                                     "g1,Goal,But\n"
                                     "g2,Miss\n"
                                     "g3,Shot,Tir,extra,beyond\n"
                                     ",Orphan,Orphelin\n"
                                     "g3,,Frappe\n"
                                     "g4,,\n");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->groupHeadings(), (std::vector<std::string>{"English", "French", ""}));
    struct Case {
        const char* id;
        const char* group;
        const char* expected;
    };
    const Case cases[] = {
        {"g1", "French", "But"},
        {"g2", "French", ""},             // a short row names only its own cells
        {"g3", "English", ""},            // a later row replaces the earlier one completely
        {"g3", "French", "Frappe"},
        {"g4", "English", ""},
        {"G1", "English", ""},            // identifiers match exactly
    };
    for (const Case& c : cases)
        EXPECT_EQ(settings->getNewNameForButtonId_groupHeading(c.id, c.group), c.expected) << c.id << " " << c.group;
    EXPECT_EQ(settings->getNewNameForButtonId_groupHeading("g1", "German"), "") << "not a group";
    EXPECT_TRUE(settings->allNewNamesByGroupHeadingForButtonId("g4").empty());
}

class MassRenameSheet : public ShownCodeWindow {
protected:
    MassRenameSheet()
    {
        folder = CFStringToUTF8(
            FILE__Get_path_to_Documents_SubFolder__1103(CFSTR("RavelStone User Data"), CFSTR("code_window")));
        XBCodeWindowMassRenameSettings::reloadDefaultSettings();
    }
    ~MassRenameSheet() override
    {
        for (const char* name : {"batch_rename.csv", "names.csv"})
            fs::remove(fs::path(folder) / name);
        XBCodeWindowMassRenameSettings::reloadDefaultSettings();
    }
    CWButton* addIdentified(CFStringRef name, CFStringRef identifier)
    {
        CWButton* button = addButton(name, CWButtonType_Code, CGRectMake(0, 0, 80, 30));
        button->setP_identifier(identifier);
        return button;
    }
    NSToolbarItem* renameItem()
    {
        return window_->toolbar()->itemWithIdentifier(CFSTR("CodeWindowController_XB.toolbar.massRename"));
    }
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    std::string folder;
};

TEST_F(MassRenameSheet, WithoutSettingsTheToolbarItemSaysSo)
{
    addIdentified(CFSTR("Pass"), CFSTR("p"));
    prompts.queueAnswer(1);
    ASSERT_TRUE(renameItem()->performClick());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].alert.messageText, "No button rename settings exist");
}

TEST_F(MassRenameSheet, TheChosenGroupRenamesTheButtonsItNames)
{
    std::ofstream(fs::path(folder) / "names.csv") << "id,Ignored\np,Wrong\n";
    std::ofstream(fs::path(folder) / "batch_rename.csv") << "id,English,French\np,Pass,Passe\ns,Shot,Tir\n";
    CWButton* pass = addIdentified(CFSTR("Pass"), CFSTR("p"));
    CWButton* twin = addIdentified(CFSTR("Pass again"), CFSTR("p"));
    CWButton* other = addIdentified(CFSTR("Other"), CFSTR("x"));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(CFSTR("Gone"), CFSTR("codeWindow.massRenameSheet.lastRenameGroup"));

    const CFArrayRef buttons = document_->p_codeButtons();
    const auto sheet = CFRef<XBCodeWindowButtonRenameSheetController*>::adopt(
        XBCodeWindowButtonRenameSheetController::initWithCodeButtons(buttons));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(XBCodeWindowButtonRenameSheetController::_allRenameGroups(), (std::vector<std::string>{"English", "French"}))
        << "batch_rename.csv comes first";
    EXPECT_EQ(sheet->_renameGroup(), "French") << "the last group when the remembered one is gone";
    EXPECT_EQ(sheet->_allExpectedRenames().size(), 2u);

    sheet->runModalForWindow(window_);
    EXPECT_EQ(window_->attachedSheet(), sheet->window());
    sheet->rename(nullptr);
    EXPECT_EQ(CFStringToUTF8(pass->p_primaryName()), "Passe");
    EXPECT_EQ(CFStringToUTF8(twin->p_primaryName()), "Passe");
    EXPECT_EQ(CFStringToUTF8(other->p_primaryName()), "Other");
    EXPECT_EQ(window_->attachedSheet(), nullptr);
    EXPECT_TRUE(document_->isDocumentEdited());
    const auto remembered = static_cast<CFStringRef>(
        NSUserDefaults::standardUserDefaults()->objectForKey(CFSTR("codeWindow.massRenameSheet.lastRenameGroup")));
    EXPECT_EQ(CFStringToUTF8(remembered), "French");

    std::ofstream(fs::path(folder) / "batch_rename.csv") << "id,German\np,Pass\n";
    EXPECT_EQ(XBCodeWindowButtonRenameSheetController::_allRenameGroups().size(), 2u) << "kept until reloaded";
    XBCodeWindowMassRenameSettings::reloadDefaultSettings();
    EXPECT_EQ(XBCodeWindowButtonRenameSheetController::_allRenameGroups(), std::vector<std::string>{"German"});
}

TEST_F(MassRenameSheet, TranslatedControlsKeepTheirSpacing)
{
    std::ofstream(fs::path(folder) / "batch_rename.csv") << "id,English\np,Pass\n";
    addIdentified(CFSTR("Pass"), CFSTR("p"));
    const auto sheet = CFRef<XBCodeWindowButtonRenameSheetController*>::adopt(
        XBCodeWindowButtonRenameSheetController::initWithCodeButtons(document_->p_codeButtons()));
    sheet->runModalForWindow(window_);
    const NSView* content = NSWindow_contentView(sheet->window());
    ASSERT_EQ(content->subviews().size(), 5u);
    const auto right = [](const NSView* view) { return view->frame().origin.x + view->frame().size.width; };
    const NSView* label = content->subviews()[0];
    const NSView* group = content->subviews()[1];
    const NSView* cancel = content->subviews()[3];
    const NSView* rename = content->subviews()[4];
    EXPECT_DOUBLE_EQ(group->frame().origin.x, right(label) + 6);
    EXPECT_DOUBLE_EQ(right(rename), content->frame().size.width - 20);
    EXPECT_DOUBLE_EQ(right(cancel), rename->frame().origin.x - 6);
    sheet->cancel(nullptr);
}

}  // namespace
