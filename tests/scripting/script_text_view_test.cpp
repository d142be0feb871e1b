// The script text view: where an error shows in a text, the help of a command word, the
// highlighting after a run and its removal by an edit, and the menu items.
#include "scripting/script_manager.h"
#include "scripting/script_text_view.h"
#include "ui/dialogs/help_panel_views.h"
#include "platform/appkit/color.h"
#include "platform/appkit/image.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "tests/support/environment.h"
#include "platform/appkit/services/notification_center.h"
#include "tests/analysis/scripting/script_test_support.h"

#include <gtest/gtest.h>

namespace {

KQScriptError errorAt(std::int32_t line, std::int32_t start, std::int32_t length, const char* usage = "")
{
    return KQScriptError{line, start, length, u"Unknown command", u16(usage)};
}

std::string rangeText(CFRange range)
{
    return std::to_string(range.location) + "+" + std::to_string(range.length);
}

}  // namespace

TEST(ScriptTextView, ErrorRangesStayInsideTheText)
{
    const std::u16string text = u"SHOW 1\nSHOW (2 +\nSHOW 3";
    const struct {
        KQScriptError error;
        const char* line;
        const char* token;
    } cases[] = {
        {errorAt(2, 5, 1), "7+10", "12+1"},
        {errorAt(2, 5, 0), "7+10", "7+16"},     // no length: the line's start to the end of the text
        {errorAt(3, 50, 2), "17+6", "17+6"},    // a start past the text
        {errorAt(3, 5, 10), "17+6", "22+1"},    // cut at the end of the text
        {errorAt(1, 0, 4), "0+7", "0+4"},
    };
    for (const auto& c : cases) {
        const auto ranges = scriptErrorRanges(text, c.error);
        ASSERT_TRUE(ranges) << c.error.line;
        EXPECT_EQ(rangeText(ranges->line), c.line) << c.error.line << ":" << c.error.start;
        EXPECT_EQ(rangeText(ranges->token), c.token) << c.error.line << ":" << c.error.start;
    }
    EXPECT_FALSE(scriptErrorRanges(text, errorAt(4, 0, 1))) << "a line the text does not have";
    EXPECT_FALSE(scriptErrorRanges(u"SHOW 1\n", errorAt(2, 0, 1)));
}

TEST(ScriptTextView, HelpOfACommandWordServingTheLanguage)
{
    const std::string sum = u8(scriptHelpText(u"sum", 2));
    EXPECT_EQ(sum.rfind("Format:\nSUM ( [number or string]", 0), 0u) << sum;
    EXPECT_NE(sum.find("Desription:\nThe sum of the numbers of an area of cells."), std::string::npos) << sum;
    EXPECT_EQ(u8(scriptHelpText(u"SUM", 4)), "Unknown command") << "a cell command in a button script";
    EXPECT_EQ(u8(scriptHelpText(u"nonsense", 2)), "Unknown command");
}

TEST(ScriptTextView, ShowsTheFirstErrorAfterARunAndAnEditRemovesIt)
{
    NSAutoreleasePool pool;
    auto record = CFRef<script_data_threads_WX*>::adopt(script_data_threads_WX::init());
    auto* view = new NSTextView_script_WX(NSMakeRect(0, 0, 300, 200));
    int edits = 0;
    view->setScriptDidChange([&edits] { ++edits; });
    view->setString(CFSTR("SHOW 1\nSHOW (2 +"));
    view->setRecord(record.get());
    record->setScript_errors({errorAt(2, 5, 1, "USAGE: SHOW [number]")});
    NSNotificationCenter::defaultCenter()->postNotificationName(scriptDidFinishNoticeName(), nullptr);

    ASSERT_TRUE(view->error_highlighted());
    ASSERT_EQ(view->rangeStyles().size(), 2u);
    const NSColor* line = view->rangeStyles()[0].background.get();
    EXPECT_EQ(line->redComponent(), 1.0);
    EXPECT_FLOAT_EQ(static_cast<float>(line->greenComponent()), 208.0F / 255);
    EXPECT_EQ(rangeText(view->rangeStyles()[1].range), "12+1");
    EXPECT_TRUE(view->rangeStyles()[1].underline);
    EXPECT_EQ(CFStringToUTF8(view->toolTipAtIndex(12)), "Unknown command\nUSAGE: SHOW [number]");
    EXPECT_EQ(view->toolTipAtIndex(3), nullptr);

    view->textDidChange()();
    EXPECT_FALSE(view->error_highlighted());
    EXPECT_TRUE(view->rangeStyles().empty());
    EXPECT_TRUE(record->script_errors().empty()) << "an edit empties the record's errors";
    EXPECT_EQ(edits, 1);
    view->release();
}

// Editing another record before the pause still checks the one that was edited.
TEST(ScriptTextView, AnEditWaitingForThePauseIsCheckedWhenTheRecordChanges)
{
    NSAutoreleasePool pool;
    auto edited = CFRef<script_data_threads_WX*>::adopt(script_data_threads_WX::init());
    auto other = CFRef<script_data_threads_WX*>::adopt(script_data_threads_WX::init());
    auto* view = new NSTextView_script_WX(NSMakeRect(0, 0, 300, 200));
    view->setRecord(edited.get());
    view->setString(CFSTR("SHOW (1"));
    edited->setScript_code(view->string());
    view->textDidChange()();
    EXPECT_TRUE(view->script_check_pending());
    EXPECT_TRUE(edited->script_errors().empty()) << "not checked while typing";

    view->setRecord(other.get());
    EXPECT_FALSE(view->script_check_pending());
    EXPECT_EQ(edited->script_errors().size(), 1u);
    EXPECT_TRUE(other->script_errors().empty());
    view->release();
}

TEST(ScriptTextView, MenuItemsFollowTheSelectionAndTheRecord)
{
    NSAutoreleasePool pool;
    auto record = CFRef<script_data_threads_WX*>::adopt(script_data_threads_WX::init());
    auto* view = new NSTextView_script_WX(NSMakeRect(0, 0, 300, 200));
    view->setString(CFSTR("COUNT 'Goal'"));
    view->setRecord(record.get());
    std::vector<NSTextView::MenuItem> items = view->scriptMenuItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(CFStringToUTF8(items[0].title.get()), "Documentation");
    EXPECT_FALSE(items[0].enabled) << "nothing selected";
    EXPECT_FALSE(items[1].checked);
    items[1].action();
    EXPECT_TRUE(record->script_regular_expression());
    EXPECT_TRUE(view->scriptMenuItems()[1].checked);

    view->setSelectedRange(CFRangeMake(0, 12));
    EXPECT_TRUE(view->scriptMenuItems()[0].enabled);
    EXPECT_EQ(u8(view->show_help()).rfind("Format:\nCOUNT", 0), 0u) << "the word up to the first blank";
    view->release();
}

TEST(ScriptTextView, TheNumberColumnWidensForMoreDigits)
{
    NSAutoreleasePool pool;
    auto* view = new NSTextView_script_WX(NSMakeRect(0, 0, 300, 200));
    view->setString(CFSTR(""));
    const CGFloat empty = view->lineNumberColumnWidth();
    EXPECT_GE(empty, 18.0) << "at least 14 plus 4";
    std::string many;
    for (int i = 0; i < 1200; ++i)
        many += "SHOW 1\n";
    view->setString(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(many)).get());
    EXPECT_GT(view->lineNumberColumnWidth(), empty);
    view->release();
}

TEST(ScriptTextView, CompletionCoversTheWordsThatBeginACommandForm)
{
    const struct {
        const char* text;
        CFIndex caret;
        const char* range;
    } cases[] = {
        {"SHOW COU", 8, "5+3"},
        {"IF(x, PUSH BUTTON D", 19, "6+13"},   // both words of a two-word form
        {"SHOW ", 5, "5+0"},                    // after a blank: nothing to complete
        {"x = 'a'", 7, "7+0"},                  // a quote ends the scan
        {"SHOW zz", 7, "0+7"},                  // no form begins so: the whole scanned text
    };
    for (const auto& c : cases)
        EXPECT_EQ(rangeText(scriptCompletionRange(u16(c.text), CFRangeMake(c.caret, 0), 4)), c.range) << c.text;
    EXPECT_EQ(rangeText(scriptCompletionRange(u"SHOW COU", CFRangeMake(1, 2), 4)), "1+2") << "a selection as it is";

    std::vector<std::string> offered;
    for (const std::u16string& form : scriptCompletions(u"push button d", 4))
        offered.push_back(u8(form));
    EXPECT_EQ(offered, (std::vector<std::string>{"PUSH BUTTON DOWN", "PUSH BUTTON DOWN WITH DELAY [number]"}));
    EXPECT_TRUE(scriptCompletions(u"SUM", 4).empty()) << "cell forms are not offered to button scripts";
    EXPECT_FALSE(scriptCompletions(u"SUM", 2).empty());
}

namespace {

// A script view on screen in the content view of a key window.
struct ShownScriptView {
    ShownScriptView()
    {
        window = new NSWindow(NSMakeRect(120, 120, 420, 260), NSWindowStyleMaskTitled);
        content = new NSView(NSMakeRect(0, 0, 420, 260));
        NSWindow_setContentView(window, content);
        content->release();
        view = new NSTextView_script_WX(NSMakeRect(10, 10, 400, 240));
        content->addSubview(view);
        view->release();
        window->makeKeyAndOrderFront();
        testsupport::runUntil([] { return false; }, 0.05);
    }
    ~ShownScriptView() { window->close(); }
    NSWindow* window = nullptr;
    NSView* content = nullptr;
    NSTextView_script_WX* view = nullptr;
};

bool shown(const NSView* panel) { return panel && !panel->isHidden(); }

}  // namespace

// The help balloon opens in the superview right below the word's line and goes at a key press;
// the error panel opens below the error's line, 37 points high with a usage and 23 without, and
// each panel closes the other.
TEST(ScriptTextView, HelpBalloonAndErrorPanelOpenBelowTheirLine)
{
    NSAutoreleasePool pool;
    ShownScriptView shownView;
    NSTextView_script_WX* view = shownView.view;
    auto record = CFRef<script_data_threads_WX*>::adopt(script_data_threads_WX::init());
    view->setString(CFSTR("SHOW 1\nCOUNT 'Goal'\nSHOW (2 +"));
    view->setRecord(record.get());

    view->setSelectedRange(CFRangeMake(7, 5));
    const std::string help = u8(view->show_help());
    ASSERT_EQ(help.rfind("Format:\nCOUNT", 0), 0u) << help;
    NSView_help_WX* balloon = view->help_view();
    ASSERT_TRUE(shown(balloon));
    EXPECT_EQ(balloon->superview(), shownView.content);
    EXPECT_EQ(u8(view->help_command()), "COUNT");
    const NSRect line = view->convertRect_toView(view->lineFragmentRectForCharacterAtIndex(11), shownView.content);
    ASSERT_GT(line.size.height, 0);
    EXPECT_DOUBLE_EQ(balloon->frame().origin.y + balloon->frame().size.height, line.origin.y) << "right below the line";
    EXPECT_GT(balloon->frame().size.height, 41 + 14) << "the title strip, margins and the help text's lines";
    EXPECT_GE(balloon->frame().origin.x, view->frame().origin.x);
    // On screen: the title strip blue, the body light grey, the help text dark inside it.
    testsupport::runUntil([] { return false; }, 0.05);
    const auto picture = CFRef<CGImageRef>::adopt(CGWindowListCreateImage(shownView.window));
    ASSERT_NE(picture, nullptr);
    const auto rgba = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(picture.get()));
    const std::size_t width = CGImageGetWidth(picture.get());
    const NSRect b = balloon->frame();
    const auto pixel = [&](CGFloat x, CGFloat yFromBottom) {
        const std::size_t row = CGImageGetHeight(picture.get()) - 1 - static_cast<std::size_t>(yFromBottom);
        return CFDataGetBytePtr(rgba.get()) + (row * width + static_cast<std::size_t>(x)) * 4;
    };
    const UInt8* strip = pixel(b.origin.x + b.size.width - 6, b.origin.y + b.size.height - 6);
    EXPECT_GT(strip[2], strip[0] + 60) << "a blue title strip";
    const UInt8* body = pixel(b.origin.x + b.size.width - 4, b.origin.y + 8);
    EXPECT_GT(body[0], 200);
    EXPECT_NEAR(body[0], body[2], 12) << "a light grey body";

    ASSERT_TRUE(platform::injectKeyStroke(/* down arrow */ 125, 0));
    EXPECT_FALSE(shown(balloon)) << "a key press hides the balloon";
    view->setSelectedRange(CFRangeMake(7, 5));
    view->show_help();
    ASSERT_TRUE(shown(balloon));
    auto* other = new NSWindow(NSMakeRect(560, 20, 200, 80), NSWindowStyleMaskBorderless);
    other->orderFront();
    testsupport::runUntil([] { return false; }, 0.05);
    const Point inOther{static_cast<short>(platform::mainScreenHeight() - 60), 660};
    ASSERT_TRUE(platform::injectMouseClick(inOther, 0));
    EXPECT_FALSE(shown(balloon)) << "a click in another window hides the balloon";
    other->close();

    for (const bool withUsage : {true, false}) {
        record->setScript_errors({errorAt(3, 5, 1, withUsage ? "USAGE: SHOW [number]" : "")});
        NSNotificationCenter::defaultCenter()->postNotificationName(scriptDidFinishNoticeName(), nullptr);
        view->setSelectedRange(CFRangeMake(0, 4));
        view->show_help();
        ASSERT_TRUE(shown(view->help_view()));
        EXPECT_FALSE(view->textView_clickedOnLink_atIndex(3)) << "no error there";
        ASSERT_TRUE(view->textView_clickedOnLink_atIndex(25));
        NSView_overlay_WX* panel = view->error_view();
        ASSERT_TRUE(shown(panel));
        EXPECT_FALSE(shown(view->help_view())) << "the error panel hides the balloon";
        EXPECT_EQ(panel->superview(), shownView.content);
        EXPECT_EQ(panel->superview()->subviews().back(), panel) << "topmost";
        EXPECT_EQ(panel->frame().size.height, withUsage ? 37 : 23);
        const NSRect errorLine = view->convertRect_toView(view->lineFragmentRectForCharacterAtIndex(25), shownView.content);
        EXPECT_DOUBLE_EQ(panel->frame().origin.y + panel->frame().size.height, errorLine.origin.y);
        EXPECT_EQ(u8(view->error_description()), "Unknown command");

        view->textDidChange()();
        EXPECT_FALSE(shown(panel)) << "an edit hides the error panel";
    }
}
