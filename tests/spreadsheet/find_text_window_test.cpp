// The find text window: remembered queries, the keyword buttons, the recall menu and the
// preferences file that keeps its settings.
#include "spreadsheet/find_text_window.h"
#include "core/cocoa_extensions.h"
#include "platform/appkit/controls/color_well.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/text/text_view.h"
#include "support/environment.h"
#include "ui/preferences/preferences_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace findtext {

std::u16string u16(const std::string& utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8))->characters();
}

std::string utf8(const std::u16string& text)
{
    return CFStringToUTF8(CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
                              nullptr, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())))
                              .get());
}

std::string preferencesPath()
{
    return APPLICATION_PREFERENCES___Path_for_Name(CFSTR("New Find prefs"));
}

class FindTextWindow : public testing::Test {
protected:
    FindTextWindow()
    {
        std::remove(preferencesPath().c_str());
        testsupport::scriptedPrompts().reset();
    }
    ~FindTextWindow() override
    {
        while (FIND_Text_class__* open = FIND_Text_class__::front())
            open->NSWindowController::window()->performClose();
        testsupport::scriptedPrompts().reset();
    }
    FIND_Text_class__* openWindow()
    {
        Create_new_Find_Text_Window();
        return FIND_Text_class__::front();
    }
};

TEST(FindTextRemembered, KeepsTheLatestFiftyDifferentQueries)
{
    std::vector<std::u16string> remembered;
    FIND_TEXT__Remember(remembered, u"goal");
    FIND_TEXT__Remember(remembered, u"shot");
    FIND_TEXT__Remember(remembered, u"goal");
    EXPECT_EQ(remembered, (std::vector<std::u16string>{u"goal", u"shot"}));
    FIND_TEXT__Remember(remembered, u"Goal");
    EXPECT_EQ(remembered.size(), 3u) << "case counts";
    for (int i = 0; i < 51; ++i)
        FIND_TEXT__Remember(remembered, u"q" + u16(std::to_string(i)));
    ASSERT_EQ(remembered.size(), kMostRememberedFinds);
    EXPECT_EQ(remembered.front(), u"q50");
    EXPECT_EQ(remembered.back(), u"q1");
}

TEST_F(FindTextWindow, KeywordsGoInAtTheCaretSetApartByBlanks)
{
    FIND_Text_class__* window = openWindow();
    ASSERT_NE(window, nullptr);
    const struct {
        const char* text;
        CFRange selection;
        const char* keyword;
        const char* expected;
    } cases[] = {
        {"goal shot", {4, 0}, "<AND>", "goal <AND> shot"},   // after a word, before a blank: no second blank
        {"goal", {4, 0}, "<NOT>", "goal <NOT> "},
        {"goal wall", {5, 4}, "<NOT>", "goal <NOT> "},        // the selection is replaced
        {"", {0, 0}, "<AND>", "<AND> "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        window->query->setString(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.text)).get());
        window->query->setSelectedRange(c.selection);
        (std::string(c.keyword) == "<AND>" ? window->and_button : window->not_button)->performClick();
        EXPECT_EQ(utf8(window->Query()), c.expected);
    }
    window->clear_button->performClick();
    EXPECT_EQ(utf8(window->Query()), "");
}

TEST_F(FindTextWindow, RecallsQueriesAndClearsTheListByItsPlace)
{
    FIND_Text_class__* window = openWindow();
    ASSERT_NE(window, nullptr);
    window->remembered = {u"Clear", u"free kick"};
    window->Update_Recall_Menu();
    window->recall->selectItemAtIndex(1);   // the query "Clear"
    window->recall->performClick();
    EXPECT_EQ(utf8(window->Query()), "Clear");
    EXPECT_EQ(window->remembered.size(), 2u) << "a query named Clear is recalled, not obeyed";
    window->recall->selectItemAtIndex(window->recall->numberOfItems() - 1);
    window->recall->performClick();
    EXPECT_TRUE(window->remembered.empty());

    window->query->setString(CFSTR("   "));
    window->find_button->performClick();
    ASSERT_FALSE(testsupport::scriptedPrompts().shown().empty());
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "No text found.");
    EXPECT_TRUE(window->remembered.empty()) << "blanks are not remembered";
}

TEST_F(FindTextWindow, PreferencesComeBackWithTheNextWindow)
{
    FIND_Text_class__* window = openWindow();
    ASSERT_NE(window, nullptr);
    window->query->setString(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("\"free kick\" <NOT> \u0411\u0435\u0440\u0435\u0433")).get());
    window->case_sensitive->setState(NSControlStateValueOn);
    window->bold->setState(NSControlStateValueOff);
    window->rows_before->selectItemAtIndex(3);
    window->colour_box->setColor(kq_colorFromRGBColor(RGBColor{1000, 2000, 65535}));
    window->remembered = {u"goal\tkeeper", u"\u00e9quipe"};
    window->NSWindowController::window()->performClose();
    ASSERT_EQ(FIND_Text_class__::front(), nullptr);

    window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(utf8(window->Query()), "\"free kick\" <NOT> \u0411\u0435\u0440\u0435\u0433");
    const FindTextOptions options = window->Options();
    EXPECT_TRUE(options.case_sensitive);
    EXPECT_FALSE(options.bold);
    EXPECT_TRUE(options.underline);
    EXPECT_EQ(options.rows_before, 3);
    EXPECT_EQ(options.colour.red, 1000);
    EXPECT_EQ(options.colour.green, 2000);
    EXPECT_EQ(options.colour.blue, 65535);
    EXPECT_EQ(window->remembered, (std::vector<std::u16string>{u"goal keeper", u"\u00e9quipe"}));

    Create_new_Find_Text_Window();
    EXPECT_EQ(FIND_Text_class__::front(), window) << "without Option the open window comes forward";
}

TEST_F(FindTextWindow, ReadsAtMostFortyNineRememberedQueriesAndKeepsWhatWasRead)
{
    std::string file =
        "<window rect>\t0\t0\t0\t0\r<find color RGB>\t1\t2\t3\r<generate results>\t1\r<case sensitive>\t0\r"
        "<whole word>\t1\r<underline>\t0\r<bold>\t0\r<auto clear>\t0\r<rows before>\t99\r<rows after>\t2\r"
        "<flexible space>\t\r.\t.\t\r<END of FLEXIBLE space>\r<default search string>\rgoal\r"
        "<number previously searched strings>\t60\r";
    for (int i = 0; i < 60; ++i)
        file += "q" + std::to_string(i) + "\r";
    file += "<end>\r";
    std::ofstream(preferencesPath(), std::ios::binary) << file;
    FindTextPreferences read;
    ASSERT_TRUE(FIND_TEXT__Read_Preferences(read));
    EXPECT_EQ(read.remembered.size(), 49u);
    EXPECT_EQ(read.options.rows_before, 20) << "an item past the popup's last is its last";
    EXPECT_EQ(read.options.rows_after, 1);
    EXPECT_TRUE(read.options.whole_word);
    EXPECT_EQ(read.options.colour.blue, 3);
    EXPECT_EQ(utf8(read.query), "goal");

    std::ofstream(preferencesPath(), std::ios::binary) << "<window rect>\t1\t2\t3\t4\r<find color RGB>\t9\tx";
    FindTextPreferences cut;
    ASSERT_TRUE(FIND_TEXT__Read_Preferences(cut));
    EXPECT_EQ(cut.bounds.right, 4);
    EXPECT_EQ(cut.options.colour.red, 60000) << "a field that fails leaves the rest as it was";
}

}  // namespace findtext
