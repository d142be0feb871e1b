// The code window settings sheet: opened from the toolbar, its fill types, the image chooser and
// the controls acting on the document.
#include "codewindow/code_window_settings_sheet.h"

#include "codewindow/shown_code_window.h"
#include "platform/appkit/color.h"
#include "platform/appkit/controls/color_well.h"
#include "platform/appkit/image.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/controls/toolbar.h"
#include "platform/appkit/event_pump.h"
#include "support/environment.h"

#include <filesystem>
#include <fstream>

namespace {

class CodeWindowSettingsSheet : public ShownCodeWindow {
protected:
    XBCodeWindowSettingsSheetController* open()
    {
        NSToolbarItem* item = window_->toolbar()->itemWithIdentifier(CFSTR("CodeWindowController_XB.toolbar.settings"));
        EXPECT_TRUE(item && item->performClick());
        return controller_->p_settingsSheet();
    }
    // Closes the sheet and the colour panel its well opened, and lets the run loop turn once as it
    // would after the analyst's click: a sheet hidden before it was mapped is hidden at that turn,
    // which would otherwise come in the next test's first waiting loop and close its open menu.
    void close(XBCodeWindowSettingsSheetController* sheet)
    {
        sheet->tryToPerform_with(CFSTR("closeSheet:"), nullptr);
        if (NSColorPanel::sharedColorPanelExists())
            NSColorPanel::sharedColorPanel()->orderOut();
        platform::eventPump().processPendingEvents();
    }
    void answerOpen(bool confirmed, const std::string& path)
    {
        platform::OpenPanelAnswer answer;
        answer.confirmed = confirmed;
        answer.path = path;
        prompts.queueOpenPanelAnswer(answer);
    }
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
};

TEST_F(CodeWindowSettingsSheet, FillTypesAreListedInOrder)
{
    const auto types = XBCodeWindowSettingsSheetController::imageFillTypes();
    const std::vector<std::string> labels{"No Scaling", "Scale to fit", "Scale to fill", "Tile"};
    ASSERT_EQ(types.size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(CFStringToUTF8(types[i].label.get()), labels[i]);
        EXPECT_EQ(types[i].value, i);
    }
    EXPECT_EQ(XBCodeWindowSettingsSheetController::initWithDocument(nullptr), nullptr);
}

TEST_F(CodeWindowSettingsSheet, TheSheetEditsTheDocumentAndClosesFromTheToolbar)
{
    XBCodeWindowSettingsSheetController* sheet = open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(window_->attachedSheet(), sheet->window());
    EXPECT_EQ(sheet->fillTypePopUp()->indexOfSelectedItem(), NSInteger(document_->backgroundImageFillType()));

    sheet->fillTypePopUp()->selectItemAtIndex(3);
    sheet->fillTypePopUp()->performClick();
    EXPECT_EQ(document_->backgroundImageFillType(), CWImageFillType_Tile);

    sheet->colorWell()->setColor(NSColor::colorWithDeviceRed_green_blue_alpha(0, 0.5, 0, 1));
    sheet->colorWell()->performClick();
    sheet->colorWell()->takeColorFromPanel(NSColor::colorWithDeviceRed_green_blue_alpha(0, 0.5, 0, 1));
    EXPECT_DOUBLE_EQ(document_->backgroundColor()->greenComponent(), 0.5);

    sheet->guidesCheck()->performClick();
    EXPECT_TRUE(document_->showIPadGuides());

    close(sheet);
    EXPECT_EQ(window_->attachedSheet(), nullptr);
    EXPECT_EQ(controller_->p_settingsSheet(), nullptr);
}

TEST_F(CodeWindowSettingsSheet, TheImageChooserSetsOrKeepsTheImage)
{
    XBCodeWindowSettingsSheetController* sheet = open();
    ASSERT_NE(sheet, nullptr);
    const std::string picture = std::string(QUILL_SOURCE_DIR) + "/resources/images/BUTTON__BLANK.png";
    answerOpen(true, picture);
    sheet->chooseBackgroundImage(nullptr);
    ASSERT_NE(document_->backgroundImage(), nullptr);

    answerOpen(false, "");
    sheet->chooseBackgroundImage(nullptr);
    EXPECT_NE(document_->backgroundImage(), nullptr) << "cancelling keeps the image";

    const auto notImage = std::filesystem::temp_directory_path() / "not-an-image.png";
    std::ofstream(notImage) << "text";
    answerOpen(true, notImage.string());
    sheet->chooseBackgroundImage(nullptr);
    EXPECT_EQ(document_->backgroundImage(), nullptr) << "a file that is no image leaves none";
    std::filesystem::remove(notImage);
    close(sheet);
}

}  // namespace
