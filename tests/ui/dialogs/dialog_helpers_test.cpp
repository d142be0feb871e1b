#include "ui/dialogs/dialog_helpers.h"

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/text/font.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "tests/support/environment.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::cfText;

namespace {

constexpr OSType kSig = 0x74657374;   // 'test'
constexpr SInt32 kTwelvePoints = 12 << 16;

class DialogHelpers : public ::testing::Test {
protected:
    HIViewRef field(const std::string& text)
    {
        HIViewRef made = root_.addSubview(HIViewKind::editText, {kSig, ++fields_}, {});
        std::ignore = made->setText(cfText(text).get());
        return made;
    }

    HIView root_{HIViewKind::userPane, {}, {0, 0, 200, 100}};
    SInt32 fields_ = 0;
};

// The pixels of one line drawn by GUI__draw_text into a y-down bitmap.
std::vector<UInt8> drawnPixels(const std::string& text, double maxWidth, bool truncate)
{
    CGContextRef bitmap = CGBitmapContextCreate(400, 30);
    CGContextTranslateCTM(bitmap, 0, 30);
    CGContextScaleCTM(bitmap, 1, -1);
    GUI__draw_text(cfText(text).get(), bitmap, 2, 4, kTwelvePoints, maxWidth, 0, 0, 0, 0, truncate);
    CGImageRef image = CGBitmapContextCreateImage(bitmap);
    const auto data = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(image));
    CGImageRelease(image);
    CGContextRelease(bitmap);
    const UInt8* bytes = CFDataGetBytePtr(data.get());
    return {bytes, bytes + CFDataGetLength(data.get())};
}

bool anyInk(const std::vector<UInt8>& pixels)
{
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        if (pixels[i] != 0)
            return true;
    return false;
}

}  // namespace

TEST_F(DialogHelpers, NumbersAreReadFromTheFieldsText)
{
    struct Case {
        std::string text;
        SInt32 result;
        SInt32 value;
    };
    const Case cases[] = {
        {"  42abc", 0, 42},
        {"abc", -1, 0},
        {"", 1, 0},
        {std::string(28, '0') + "5" + std::string(11, '9'), 0, 5},   // only the first 29 bytes
    };
    for (const Case& c : cases) {
        SInt32 value = 77;
        EXPECT_EQ(GUI__getNumber(field(c.text), &value), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    double decimal = 0;
    EXPECT_EQ(GUI__getDouble(field("3.5"), &decimal), 0);
    EXPECT_EQ(decimal, 3.5);
    SInt32 untouched = 9;
    EXPECT_EQ(GUI__getNumber(nullptr, &untouched), -2);
    EXPECT_EQ(untouched, 9);
    EXPECT_EQ(GUI__getNumber(root_.addSubview(HIViewKind::pushButton, {kSig, 99}, {}), &untouched), -3);
}

TEST_F(DialogHelpers, ValuesAreSetByControlIdAndUnknownIdsChangeNothing)
{
    HIViewRef text = field("old");
    HIViewRef tick = root_.addSubview(HIViewKind::checkBox, {kSig, 50}, {});
    GUI__setTextBox(&root_, kSig, text->controlID().id, 2.0);
    EXPECT_EQ(CFStringToUTF8(text->text()), "2.00");
    GUI__setTextBox(&root_, kSig, text->controlID().id, SInt32{-5});
    EXPECT_EQ(CFStringToUTF8(text->text()), "-5");
    GUI__setTextBox(&root_, kSig, 404, CFSTR("lost"));
    EXPECT_EQ(CFStringToUTF8(text->text()), "-5");
    GUI__setTickBox(&root_, kSig, 50, 1);
    EXPECT_TRUE(GUI__get_Tick(&root_, {kSig, 50}));
    EXPECT_FALSE(GUI__get_Tick(nullptr, {kSig, 50}));
    GUI__dehilite_control(&root_, kSig, 50);
    EXPECT_FALSE(tick->isEnabled());
    GUI__hilite_control(&root_, kSig, 50);
    EXPECT_TRUE(tick->isEnabled());
}

TEST(DialogHelperKeyFilters, NumberFieldsPassDigitsAndEditingKeysOnly)
{
    for (SInt16 c : std::initializer_list<SInt16>{'0', '9', 8, 28, 29, 127})
        EXPECT_TRUE(GUI__MyNumberKeyFilter(nullptr, 0, c, 0)) << c;
    for (SInt16 c : std::initializer_list<SInt16>{'.', '-', 'a', 30, 13})
        EXPECT_FALSE(GUI__MyNumberKeyFilter(nullptr, 0, c, 0)) << c;
    EXPECT_TRUE(GUI__MyDoubleKeyFilter(nullptr, 0, '.', 0));
    EXPECT_FALSE(GUI__MyDoubleKeyFilter(nullptr, 0, '-', 0));
}

namespace {

// Counts the keys that reach the window and the edits its field ends.
class KeyCountingWindow final : public NSWindow {
public:
    KeyCountingWindow() : NSWindow(NSMakeRect(100, 100, 300, 120), NSWindowStyleMaskTitled) {}
    void keyDown(const NSEvent*) override { ++keys; }
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        if (!CFEqual(action, CFSTR("edited:")))
            return NSWindow::tryToPerform_with(action, sender);
        ++edits;
        return true;
    }
    int keys = 0;
    int edits = 0;
};

}  // namespace

// Keys typed into a shown field with the string filter: Return and Enter end the edit, leaving the
// window without a first responder, and go no further; the next key goes to the window. A field
// without the filter keeps its focus and passes Return on to the window.
TEST(DialogHelperKeyFilters, ReturnAndEnterEndAStringFieldsEditAndAreBlocked)
{
    constexpr UInt16 kAKeyCode = 0, kBKeyCode = 11, kReturnKeyCode = 36, kEnterKeyCode = 76;
    const struct {
        const char* name;
        bool filtered;
        UInt16 ending;
        int keysToWindow;   // of the ending key
        bool focusKept;
    } cases[] = {
        {"Return", true, kReturnKeyCode, 0, false},
        {"Enter", true, kEnterKeyCode, 0, false},
        {"Return without the filter", false, kReturnKeyCode, 1, true},
    };
    EXPECT_TRUE(GUI__MyStringKeyFilter(nullptr, kAKeyCode, 'a', 0));
    EXPECT_FALSE(GUI__MyStringKeyFilter(nullptr, kReturnKeyCode, 13, 0));
    for (const auto& c : cases) {
        auto* window = new KeyCountingWindow;   // released by close
        auto* content = new NSView(NSMakeRect(0, 0, 300, 120));
        NSWindow_setContentView(window, content);
        content->release();
        auto* field = new NSTextField(NSMakeRect(10, 50, 200, 22));
        field->setAction(CFSTR("edited:"));
        field->setTarget(window);
        if (c.filtered)
            field->setKeyFilter(GUI__MyStringKeyFilter);
        content->addSubview(field);
        field->release();
        window->makeKeyAndOrderFront();
        testsupport::runUntil([] { return false; }, 0.05);
        ASSERT_TRUE(NSWindow_makeFirstResponder(window, field)) << c.name;

        ASSERT_TRUE(platform::injectKeyStroke(kAKeyCode, 0)) << c.name;
        ASSERT_TRUE(platform::injectKeyStroke(c.ending, 0)) << c.name;
        EXPECT_EQ(window->keys, c.keysToWindow) << c.name;
        EXPECT_EQ(window->edits, 1) << c.name;
        EXPECT_EQ(CFStringToUTF8(field->stringValue()), "a") << c.name;
        EXPECT_EQ(NSWindow_firstResponder(window) == field, c.focusKept) << c.name;
        platform::injectKeyStroke(kBKeyCode, 0);
        EXPECT_EQ(CFStringToUTF8(field->stringValue()), c.focusKept ? "ab" : "a") << c.name << ": the next key";
        EXPECT_EQ(window->keys, c.keysToWindow + (c.focusKept ? 0 : 1)) << c.name << ": the window takes the next key";
        window->close();
    }
}

// A field's key filter is asked about the keys the field itself would take: keys with Command go to
// the menus and Tab to the focus without it.
TEST(DialogHelperKeyFilters, CommandKeysAndTabAreNotOfferedToTheFilter)
{
    constexpr UInt16 kAKeyCode = 0, kTabKeyCode = 48;
    static std::vector<SInt16> asked;
    asked.clear();
    auto* window = new KeyCountingWindow;   // released by close
    auto* content = new NSView(NSMakeRect(0, 0, 300, 120));
    NSWindow_setContentView(window, content);
    content->release();
    auto* field = new NSTextField(NSMakeRect(10, 50, 200, 22));
    field->setKeyFilter([](NSTextField*, SInt16, SInt16 charCode, UInt32) {
        asked.push_back(charCode);
        return false;
    });
    content->addSubview(field);
    field->release();
    window->makeKeyAndOrderFront();
    testsupport::runUntil([] { return false; }, 0.05);
    ASSERT_TRUE(NSWindow_makeFirstResponder(window, field));
    ASSERT_TRUE(platform::injectKeyStroke(kAKeyCode, 0));
    ASSERT_TRUE(platform::injectKeyStroke(kAKeyCode, cmdKey));
    ASSERT_TRUE(platform::injectKeyStroke(kTabKeyCode, 0));
    ASSERT_TRUE(platform::injectKeyStroke(kTabKeyCode, shiftKey));
    EXPECT_EQ(asked, std::vector<SInt16>{'a'});
    EXPECT_EQ(CFStringToUTF8(field->stringValue()), "");
    window->close();
}

TEST(DialogHelperText, ATooWideTextIsCutByItsMeasuredShareAndEndsInDots)
{
    const std::string text = "ABCDEFGHIJKLMNOPQRST";
    const double width = GUI__get_length_of_string(cfText(text).get(), kTwelvePoints);
    ASSERT_GT(width, 0);
    EXPECT_EQ(GUI__draw_text(cfText(text).get(), nullptr, 0, 0, kTwelvePoints, width / 2, 0, 0, 0, 0, true), width);
    // n = 20 × (w / 2) ÷ w = 10 characters fit; 7 are kept before the dots.
    EXPECT_EQ(drawnPixels(text, width / 2, true), drawnPixels("ABCDEFG...", 390, false));
    EXPECT_NE(drawnPixels(text, 390, false), drawnPixels("ABCDEFG...", 390, false));
    EXPECT_EQ(GUI__draw_text(nullptr, nullptr, 0, 0, kTwelvePoints, 10, 0, 0, 0, 0, true), 0);
}

TEST(DialogHelperText, AFlagMarkBeforeATextShowsTheFlagCharacter)
{
    EXPECT_EQ(drawnPixels("<flag>Goal", 390, false), drawnPixels("\u2691 Goal", 390, false));
    EXPECT_EQ(GUI__get_length_of_string(CFSTR("<flag>"), kTwelvePoints),
              GUI__draw_text(CFSTR("<flag>"), nullptr, 0, 0, kTwelvePoints, 390, 0, 0, 0, 0, false));
    EXPECT_TRUE(anyInk(drawnPixels("<flag>", 390, false)));
}

TEST(DialogHelperPreferences, ValuesOfTheWrongTypeAreRefused)
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    const SInt32 three = 3;
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &three));
    defaults->setObject_forKey(number.get(), CFSTR("dialog_helpers_number"));
    bool flag = true;
    EXPECT_FALSE(PREF__getBooleanPrefValue(CFSTR("dialog_helpers_number"), &flag, "not a boolean"));
    EXPECT_TRUE(flag);
    SInt32 value = 0;
    EXPECT_TRUE(PREF__getIntPrefValue(CFSTR("dialog_helpers_number"), &value, "not a number"));
    EXPECT_EQ(value, 3);
    double missing = 1.5;
    EXPECT_FALSE(PREF__getDoublePrefValue(CFSTR("dialog_helpers_missing"), &missing, "missing"));
    EXPECT_EQ(missing, 1.5);
    defaults->removeObjectForKey(CFSTR("dialog_helpers_number"));
}

TEST(DialogHelperAlerts, TheSaveAlertAnswersCommandCodes)
{
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    const std::pair<int, UInt32> cases[] = {{0, kHICommandOK}, {1, kHICommandOther}, {2, kHICommandCancel}};
    for (const auto& [button, command] : cases) {
        prompts.queueAnswer(button);
        EXPECT_EQ(GUI__Alert_Save_Cancel_DontSave_Sheet_Wait(nullptr, CFSTR("Save changes"), nullptr, nullptr), command);
    }
    EXPECT_EQ(prompts.shown().back().alert.buttons, (std::vector<std::string>{"Save", "Don't Save", "Cancel"}));
    prompts.queueAnswer(2);
    EXPECT_EQ(GUI__Alert_Save_Cancel_wait(CFSTR("Save?"), nullptr), 3);
    prompts.queueAnswer(1);
    EXPECT_FALSE(GUI__Alert_OK_Cancel_wait(CFSTR("Sure?"), nullptr));
    prompts.reset();
}

namespace {

// Keeps the actions sent to it.
class CommandTarget final : public NSResponder {
public:
    CFTypeID typeID() const override { return 0x434D4454; }   // 'CMDT'
    bool tryToPerform_with(CFStringRef action, NSObject*) override
    {
        actions.push_back(CFStringToUTF8(action));
        return true;
    }
    std::vector<std::string> actions;
};

}  // namespace

// A sheet's buttons arrive at the event target as their commands; the waiting sheet also keeps
// the command; without a parent window nothing shows.
TEST(DialogHelperAlerts, SheetButtonsArriveAtTheTargetAsCommands)
{
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    auto* window = new NSWindow(NSMakeRect(100, 100, 300, 120), NSWindowStyleMaskTitled);
    window->makeKeyAndOrderFront();
    CommandTarget target;

    prompts.queueAnswer(0);
    GUI__Alert_Sheet(window->windowRef_(), CFSTR("Communication disabled"), CFSTR("Enable it first"), &target);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].alert.messageText, "Communication disabled");
    EXPECT_EQ(prompts.shown()[0].alert.informativeText, "Enable it first");
    EXPECT_EQ(prompts.shown()[0].alert.buttons, (std::vector<std::string>{"OK"}));
    for (const int button : {0, 1, 2}) {
        prompts.queueAnswer(button);
        EXPECT_EQ(GUI__Alert_Save_Cancel_Sheet(window->windowRef_(), CFSTR("Save changes"), nullptr, &target), 0);
    }
    EXPECT_EQ(prompts.shown().back().alert.buttons, (std::vector<std::string>{"Save", "Cancel", "Don't Save"}));
    prompts.queueAnswer(0);
    GUI__Alert_Sheet_wait(window->windowRef_(), CFSTR("Done"), nullptr, &target);
    EXPECT_EQ(target.actions, (std::vector<std::string>{"ok  ", "ok  ", "not!", "othr", "ok  "}));

    GUI__Waiting_Sheet record{window->windowRef_(), 0};
    EXPECT_EQ(mgSheetEventHandler(kHICommandOK, &record), eventNotHandledErr) << "the sheet still closes as usual";
    EXPECT_EQ(record.command, kHICommandOK);

    const std::size_t shown = prompts.shown().size();
    GUI__Alert_Sheet(nullptr, CFSTR("Nowhere"), nullptr, &target);
    GUI__Alert_Sheet_wait(nullptr, CFSTR("Nowhere"), nullptr, &target);
    EXPECT_EQ(prompts.shown().size(), shown);
    window->close();
    prompts.reset();
}

TEST(DialogHelperLists, AnIconTakesTheTitleOfItsColumnOnly)
{
    auto* list = new NSTableView(NSMakeRect(0, 0, 300, 100));
    for (const CFStringRef id : {CFSTR("NAME"), CFSTR("RECO")}) {
        auto* column = new NSTableColumn(id);
        column->headerCell()->setTitle(CFSTR("Capture"));
        list->addTableColumn(column);
        column->release();
    }
    CGContextRef context = CGBitmapContextCreate(4, 4);
    const auto pixels = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context));
    CGContextRelease(context);
    const auto icon = CFRef<NSImage*>::adopt(NSImage::newImageWithCGImage(pixels.get()));
    testing::internal::CaptureStderr();
    GUI__setListTitleToIcon(nullptr, CFSTR("RECO"), icon.get());
    GUI__setListTitleToIcon(list, CFSTR("RECO"), nullptr);
    GUI__setListTitleToIcon(list, CFSTR("BONJ"), icon.get());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "GUI__setListTitleToIcon: no list\nGUI__setListTitleToIcon: no icon\nGUI__setListTitleToIcon: no column BONJ\n");
    for (const auto& column : list->tableColumns())
        EXPECT_EQ(column->headerCell()->image(), nullptr) << "nothing changed";

    GUI__setListTitleToIcon(list, CFSTR("RECO"), icon.get());
    const NSTableColumn& named = *list->tableColumns()[0];
    const NSTableColumn& iconic = *list->tableColumns()[1];
    EXPECT_EQ(iconic.headerCell()->image(), icon.get());
    EXPECT_EQ(CFStringGetLength(iconic.headerCell()->title()), 0);
    ASSERT_TRUE(iconic.headerCell()->font());
    EXPECT_EQ(iconic.headerCell()->font()->pointSize(), 11);
    EXPECT_EQ(iconic.minWidth(), 40);
    EXPECT_EQ(iconic.maxWidth(), 40);
    EXPECT_EQ(iconic.width(), 40);
    EXPECT_TRUE(CFEqual(named.headerCell()->title(), CFSTR("Capture"))) << "the other column keeps its title";
    EXPECT_EQ(named.headerCell()->image(), nullptr);
    list->release();
}
