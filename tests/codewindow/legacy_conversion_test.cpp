// Converting legacy code windows into code window documents: buttons, links, hotkeys and label
// blocking, opening a legacy file as a document, and converting an open legacy window.
#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_conversion.h"
#include "codewindow/code_window_document.h"
#include "codewindow/legacy/code_input_window.h"
#include "codewindow/legacy_conversion.h"
#include "core/text/translation.h"
#include "platform/appkit/text/font.h"
#include "ui/image_utilities.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"
#include "support/two_colour_png.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

using testsupport::cfText;

namespace legacy_conversion_test {

namespace fs = std::filesystem;

const CWButton* buttonAt(CFArrayRef buttons, CFIndex i)
{
    return static_cast<const CWButton*>(CFArrayGetValueAtIndex(buttons, i));
}

const CWLink* linkAt(CFArrayRef links, CFIndex i)
{
    return static_cast<const CWLink*>(CFArrayGetValueAtIndex(links, i));
}

// A legacy window object of named buttons, without a window.
class LegacyWindow {
public:
    explicit LegacyWindow(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            model.button(model.Add_New_Code_Object())->setPrimaryName(cfText(name).get());
    }
    Click_Object_class__& operator[](SInt32 number) { return *model.button(number); }
    static void link(Connected_Button_List& list, SInt32 number) { list.push_back({number}); }

    Code_Input_class__ model;
};

struct Converted {
    CFRef<CFArrayRef> buttons, links;
};

Converted convert(const Code_Input_class__& model)
{
    Converted out;
    EXPECT_TRUE(ImportAllButtonsAndLinksFromLegacyCodeWindow_XB(&model, &out.buttons, &out.links));
    return out;
}

TEST(LegacyConversion, ButtonsKeepTheirOrderAndExclusiveLinksKeptByBothButtonsBecomeOne)
{
    LegacyWindow w{"Attack", "Defence", "Wing"};
    w[3].c_object_type = kLabelButtonType;
    LegacyWindow::link(w[1].c_EXCLUSIVE_LINK__Buttons_List, 2);
    LegacyWindow::link(w[2].c_EXCLUSIVE_LINK__Buttons_List, 1);
    LegacyWindow::link(w[1].c_ACTIVATE__Buttons_List, 3);
    const Converted c = convert(w.model);
    ASSERT_EQ(3, CFArrayGetCount(c.buttons.get()));
    const char* names[] = {"Attack", "Defence", "Wing"};
    for (CFIndex i = 0; i < 3; ++i)
        EXPECT_EQ(names[i], CFStringToUTF8(buttonAt(c.buttons.get(), i)->p_primaryName()));
    EXPECT_EQ(CWButtonType_Label, buttonAt(c.buttons.get(), 2)->p_codeButtonType());
    ASSERT_EQ(2, CFArrayGetCount(c.links.get()));
    const struct { CWLinkType type; CFIndex from, to; } wanted[] = {{CWLinkType_Exclusive, 0, 1}, {CWLinkType_Activation, 0, 2}};
    for (CFIndex i = 0; i < 2; ++i) {
        const CWLink* link = linkAt(c.links.get(), i);
        EXPECT_EQ(wanted[i].type, link->type());
        EXPECT_EQ(buttonAt(c.buttons.get(), wanted[i].from), link->fromButton());
        EXPECT_EQ(buttonAt(c.buttons.get(), wanted[i].to), link->toButton());
    }
}

TEST(LegacyConversion, ALinkToAMissingButtonIsLeftOutWithAWarning)
{
    LegacyWindow w{"Attack", "Defence"};
    LegacyWindow::link(w[1].c_ACTIVATE__Buttons_List, 7);
    LegacyWindow::link(w[1].c_ACTIVATE__Buttons_List, 2);
    testing::internal::CaptureStderr();
    const Converted c = convert(w.model);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Importing link to button 6, but button doesn't exist"), std::string::npos);
    ASSERT_EQ(1, CFArrayGetCount(c.links.get()));
    EXPECT_EQ(buttonAt(c.buttons.get(), 1), linkAt(c.links.get(), 0)->toButton());
}

TEST(LegacyConversion, TypesConvertByTheTableAndOthersBecomeInactiveWithAWarning)
{
    const struct { SInt32 legacy; CWButtonType converted; bool warned; } cases[] = {
        {kCodeButtonType, CWButtonType_Code, false},
        {kLabelButtonType, CWButtonType_Label, false},
        {kInactiveButtonType, CWButtonType_Inactive, false},
        {kGroupLabelButtonType, CWButtonType_Inactive, true},
        {99, CWButtonType_Inactive, true},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.converted, NewButtonTypeForLegacyButtonType_XB(c.legacy)) << c.legacy;
        const bool warned = testing::internal::GetCapturedStderr().find("unhandled LegacyCodeButtonType_XB") != std::string::npos;
        EXPECT_EQ(c.warned, warned) << c.legacy;
    }
}

// A pasted picture becomes the converted button's image, its white clear; a plain button (whose
// picture the legacy window makes from its colour) and a picture the platform cannot read give
// none.
TEST(LegacyConversion, APastedPictureBecomesTheButtonsImageWithItsWhiteClear)
{
    LegacyWindow w{"Pasted", "Plain", "Unreadable"};
    const std::string png = testsupport::halfRedHalfWhitePNG(20, 10);
    w[1].c_pic_H = png;
    w[2].c_pic_H = png;
    w[2].c_old_button_flags = 1;
    w[3].c_pic_H = "PICT";
    const Converted c = convert(w.model);
    CGImageRef image = buttonAt(c.buttons.get(), 0)->p_backgroundCGImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(CGImageGetWidth(image), 20u);
    const auto pixels = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(image));
    const UInt8* row = CFDataGetBytePtr(pixels.get()) + 5 * 20 * 4;
    EXPECT_EQ((std::vector<int>{row[4 * 2], row[4 * 2 + 3]}), (std::vector<int>{255, 255})) << "red stays";
    EXPECT_EQ(row[4 * 15 + 3], 0) << "white is clear";
    EXPECT_EQ(buttonAt(c.buttons.get(), 1)->p_backgroundCGImage(), nullptr);
    EXPECT_EQ(buttonAt(c.buttons.get(), 2)->p_backgroundCGImage(), nullptr);
}

TEST(LegacyConversion, LabelBlockingBorderAndSettingsCarryOver)
{
    const struct { SInt32 all, unlessLastDown; bool block, blockUnless; } blocking[] = {
        {1, 1, true, false},
        {1, 0, true, false},
        {0, 1, true, true},
        {0, 0, false, false},
    };
    for (const auto& b : blocking) {
        LegacyWindow w{"Shot"};
        w[1].c_BLOCK_ALL_LABELS_ON = b.all;
        w[1].c_BLOCK_LABELS_UNLESS_LAST_DOWN__is_ON = b.unlessLastDown;
        const Converted c = convert(w.model);
        const CWButton* button = buttonAt(c.buttons.get(), 0);
        EXPECT_EQ(b.block, button->p_blockLabels()) << b.all << b.unlessLastDown;
        if (b.block)
            EXPECT_EQ(b.blockUnless, button->p_blockLabelsUnlessLastDown()) << b.all << b.unlessLastDown;
    }

    LegacyWindow w{"Shot"};
    Click_Object_class__& legacy = w[1];
    legacy.c_framed = 0;
    legacy.c_rect = {20, 10, 52, 110};   // top, left, bottom, right
    legacy.c_overlay_colour = {65535, 0, 0};
    legacy.c_lag_time_ON = 1;
    legacy.c_lag_time_secs = 3.5;
    legacy.c_own_lead_time_ON = 1;
    legacy.c_lead_time_secs = 4;
    legacy.c_alternate_names[1].setName(CFSTR("Schuss"));
    const Converted c = convert(w.model);
    const CWButton* button = buttonAt(c.buttons.get(), 0);
    EXPECT_EQ(0.0f, button->p_borderWidth());
    EXPECT_EQ(0.0, button->p_borderNSColor()->redComponent());
    EXPECT_EQ(1.0, button->p_borderNSColor()->alphaComponent());
    EXPECT_TRUE(CGRectEqualToRect(CGRectMake(10, 20, 100, 32), button->p_frame()));
    EXPECT_EQ(1.0, button->p_backgroundNSColor()->redComponent());
    EXPECT_EQ(0.0, button->p_backgroundNSColor()->greenComponent());
    EXPECT_TRUE(button->p_hasLagTime());
    EXPECT_EQ(3.5, button->p_lagTime());
    EXPECT_TRUE(button->p_hasCustomLeadTime());
    EXPECT_EQ(4.0, button->p_customLeadTime());
    EXPECT_EQ("Schuss", CFStringToUTF8(button->p_secondaryName()));
}

TEST(LegacyConversion, HotkeysKeepTheirKeyAndExactlyTheirModifiers)
{
    LegacyWindow w{"None", "Shot"};
    w[1].c_key_code = -1;
    w[2].c_key_code = 1;   // S
    w[2].c_key_command = 1;
    w[2].c_key_shift = 1;
    const Converted c = convert(w.model);
    EXPECT_EQ(nullptr, buttonAt(c.buttons.get(), 0)->p_hotkey());
    const Hotkey_XB* hotkey = buttonAt(c.buttons.get(), 1)->p_hotkey();
    ASSERT_NE(nullptr, hotkey);
    EXPECT_EQ(1, hotkey->p_keyEvent()->keyCode());
    EXPECT_EQ(NSEventModifierFlagCommand | NSEventModifierFlagShift,
              hotkey->p_keyEvent()->modifierFlags() & kHotkeyMatchedModifierFlags);
}

TEST(LegacyConversion, AViewOfAButtonThatIsGoneGivesEmptyValues)
{
    LegacyWindow w{"Shot"};
    const LegacyCodeButton_XB gone = LegacyCodeWindow_XB(&w.model).f_codeButtonAtIndex(5);
    testing::internal::CaptureStderr();
    EXPECT_EQ(0, gone.p_buttonType());
    EXPECT_TRUE(CGRectEqualToRect(CGRectZero, gone.p_frame()));
    EXPECT_EQ(nullptr, gone.p_hotkey());
    EXPECT_TRUE(gone.p_indexesOfActivationLinkedButtons().empty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("failed"), std::string::npos);
}

TEST(LegacyConversion, TitlesAreInTheFontOfTheFontPreferenceElseTheUserFont)
{
    LegacyWindow w{"Shot"};
    w[1].c_font_size = 14;
    const SInt32 kept = FONT__g_PREFERENCE_Font_Type;
    struct Case {
        SInt32 preference;
        bool named;   // the font number has a name here
    };
    for (const Case& c : {Case{kFontIDTimes, true}, Case{kFontIDSystem, true}, Case{1024, false}}) {
        FONT__g_PREFERENCE_Font_Type = c.preference;
        const CFRef<CFStringRef> name = q_FONT_font_id_to_NSFont_name(static_cast<SInt16>(c.preference));
        EXPECT_EQ(name != nullptr, c.named) << c.preference;
        const auto attributes = CFRef<CFDictionaryRef>::adopt(LegacyCodeWindow_XB(&w.model).f_codeButtonAtIndex(0).copyP_titleAttributes());
        const auto* font = static_cast<const NSFont*>(CFDictionaryGetValue(attributes.get(), NSFontAttributeName));
        ASSERT_TRUE(font) << c.preference;
        EXPECT_EQ(font->pointSize(), 14) << c.preference;
        const CFStringRef expected = c.named ? name.get() : NSFont::userFontOfSize(14)->fontName();
        EXPECT_TRUE(CFEqual(font->fontName(), expected)) << c.preference;
    }
    FONT__g_PREFERENCE_Font_Type = kept;
}

// A legacy file with an attack/defence pair that excludes each other.
std::string legacyFile()
{
    std::string f = "CODE INPUT FILE\rVersion: \t1.000\rWindow rectangle: \t100\t80\t500\t480\rNumber of objects: \t2\r";
    f += "Object #: \t1\t   Size: \t0\t   Rect ltrb: \t10\t10\t110\t40\rend\r";
    f += "Object #: \t2\t   Size: \t0\t   Rect ltrb: \t10\t50\t110\t80\rend\r";
    f += "// name visibility, name X&Y offset, font size \r1\t0\t0\t12\t1\t0\t2.0000\t0.0000\r1\t0\t0\t10\t0\t0\t2.0000\t0.0000\r";
    f += "// number of alternate names \t21\r";
    for (const char* name : {"Attack", "Defence"}) {
        f += std::string("1\t") + name;
        for (int i = 1; i < 21; ++i)
            f += "\t";
        f += "\t*\t*\t*\r";
    }
    f += "// INTRA LINKS \r2\r99999\r99999\r// horizontal and vertical offsets ** \r0\r0\r";
    f += "// INTER LINKS \r1\t1\t2\t0\r2\t0\t0\r";
    return f;
}

class LegacyConversionDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setScreenService(&screens_);
        CodeWindowDocument_XB::registerDocumentTypes();
        fs::create_directories(folder_);
        std::ofstream(path_, std::ios::binary) << legacyFile();
    }
    void TearDown() override
    {
        auto* documents = NSDocumentController::sharedDocumentController();
        while (!documents->documents().empty())
            documents->documents().front()->close();
        for (Code_Input_class__* window : CODE_INPUT__All_Windows())
            NSWindow::fromWindowRef(window->c_window)->close();
        platform::setScreenService(nullptr);
        testsupport::scriptedPrompts().reset();
        fs::remove_all(folder_);
    }
    static int notices()
    {
        return static_cast<int>(std::ranges::count_if(testsupport::scriptedPrompts().shown(), [](const auto& shown) {
            return shown.alert.messageText == "Converted from old format";
        }));
    }
    std::string fileBytes() const
    {
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    const fs::path folder_ = fs::temp_directory_path() / ("legacy_conversion_" + std::to_string(::getpid()));
    const fs::path path_ = folder_ / "Match.CWcode";
    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
};

TEST_F(LegacyConversionDocument, OpeningALegacyFileAsADocumentConvertsItWithoutAFileOrUndoAndLeavesTheFile)
{
    const std::string before = fileBytes();
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, cfText(path_.c_str()).get(), kCFURLPOSIXPathStyle, false));
    auto* document = static_cast<CodeWindowDocument_XB*>(
        NSDocumentController::sharedDocumentController()->openDocumentWithContentsOfURL(url.get(), false));
    ASSERT_NE(nullptr, document);
    EXPECT_EQ(2u, document->countOfP_codeButtons());
    EXPECT_EQ(1u, document->countOfP_codeButtonLinks());
    EXPECT_EQ("Defence", CFStringToUTF8(document->objectInP_codeButtonsAtIndex(1)->p_primaryName()));
    EXPECT_EQ(nullptr, document->fileURL());
    EXPECT_TRUE(CFEqual(CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB, document->fileType()));
    EXPECT_FALSE(document->undoManager()->canUndo());
    EXPECT_TRUE(CODE_INPUT__All_Windows().empty());   // the hidden legacy window is gone
    EXPECT_EQ(before, fileBytes());
}

TEST_F(LegacyConversionDocument, ConvertingTheFrontLegacyWindowShowsACodeWindowWithTheNoticeAndClosesTheLegacyOne)
{
    NSUserDefaults::standardUserDefaults()->setBool_forKey(false, CFSTR("CodeWindow.suppressOldFormatConversionAlert"));
    ASSERT_EQ(0, Open_Code_Input_file(path_.string()));
    ASSERT_EQ(1u, CODE_INPUT__All_Windows().size());
    platform::AccessoryControl ticked;
    ticked.choice = 1;
    testsupport::scriptedPrompts().queueAnswer(0);
    testsupport::scriptedPrompts().queueAccessoryValues({ticked});
    KQConvertFrontLegacyCodeWindow();
    EXPECT_TRUE(CODE_INPUT__All_Windows().empty());
    const auto& documents = NSDocumentController::sharedDocumentController()->documents();
    ASSERT_EQ(1u, documents.size());
    auto* document = dynamic_cast<CodeWindowDocument_XB*>(documents.front());
    ASSERT_NE(nullptr, document);
    EXPECT_EQ(2u, document->countOfP_codeButtons());
    EXPECT_TRUE(document->isDocumentEdited());   // not saved yet
    ASSERT_NE(nullptr, document->p_windowController());
    EXPECT_TRUE(document->p_windowController()->window()->isVisible());
    EXPECT_EQ(1, notices());
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->boolForKey(CFSTR("CodeWindow.suppressOldFormatConversionAlert")));

    // Told once: the next conversion is silent.
    ASSERT_EQ(0, Open_Code_Input_file(path_.string()));
    KQConvertFrontLegacyCodeWindow();
    EXPECT_EQ(1, notices());
    EXPECT_EQ(2u, documents.size());
    NSUserDefaults::standardUserDefaults()->setBool_forKey(false, CFSTR("CodeWindow.suppressOldFormatConversionAlert"));
}

}  // namespace legacy_conversion_test
