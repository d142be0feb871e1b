// The search window: its rows and operators, options and modes, the row count, and the
// preferences file that keeps them.
#include "spreadsheet/find_text_window.h"
#include "analysis/search_window.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/text/text_view.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "moviemaking/making/list_from_timeline.h"
#include "support/environment.h"
#include "ui/controls/drawn_popup_menu.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "ui/preferences/preferences_folder.h"
#include "support/cf_text.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using testsupport::cfText;

namespace searchwindow {

std::string utf8(CFStringRef string)
{
    return string ? CFStringToUTF8(string) : std::string();
}

void writePreferences(const std::string& content)
{
    std::ofstream(APPLICATION_PREFERENCES___Path_for_Name(CFSTR("Find window standard")), std::ios::binary) << content;
}

// The search window as on a first run: no rows, operators or place saved by an earlier window
// (which a window disposed in another test leaves behind), five rows, no prompts yet.
void startWithNoSavedSearchWindow()
{
    std::remove(APPLICATION_PREFERENCES___Path_for_Name(CFSTR("Find window standard")).c_str());
    g_CURRENT_SEARCH_TEXT_EDIT_FIELDS = 5;
    g_reset_FIND_FIELDS_to_this_number = 0;
    testsupport::scriptedPrompts().reset();
}

class SearchWindow : public testing::Test {
protected:
    SearchWindow() { startWithNoSavedSearchWindow(); }
    // The tests after this one find the row count and saved window of a first run again, not the
    // one row a test chose.
    ~SearchWindow() override
    {
        Dispose_SEARCH_Window();
        startWithNoSavedSearchWindow();
    }
    Search_Window__* openWindow()
    {
        EXPECT_EQ(Create_new_SEARCH_Class_Window(), 1);
        return Search_Window__::open();
    }
    std::vector<std::string> texts(Search_Window__* window) const
    {
        std::vector<std::string> shown;
        for (NSTextField* row : window->rows)
            shown.push_back(utf8(row->stringValue()));
        return shown;
    }
    std::vector<std::string> operatorNames(Search_Window__* window) const
    {
        std::vector<std::string> names;
        for (NSPopUpButton* op : window->operators)
            if (op)
                names.push_back(utf8(op->titleOfSelectedItem()));
        return names;
    }
    void chooseCount(Search_Window__* window, SInt32 count)
    {
        window->row_count->selectItemAtIndex(count - 1);
        window->row_count->performClick();
        Reset_FIND_window_To_New_Fields_Number();
    }
};

TEST_F(SearchWindow, ChangingTheRowCountKeepsTheRowsThatStay)
{
    Search_Window__* window = openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->rows.size(), 5u);
    const char* typed[] = {"goal", "shot", "corner", "", "save"};
    for (std::size_t i = 0; i < 5; ++i)
        window->rows[i]->setStringValue(cfText(typed[i]).get());
    window->operators[2]->selectItemAtIndex(1);   // OR
    window->operators[2]->performClick();
    window->operators[3]->selectItemAtIndex(2);   // NOT
    window->operators[3]->performClick();

    chooseCount(window, 5);
    EXPECT_EQ(Search_Window__::open(), window) << "the current count rebuilds nothing";

    chooseCount(window, 8);
    window = Search_Window__::open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(texts(window), (std::vector<std::string>{"goal", "shot", "corner", "", "save", "", "", ""}));
    EXPECT_EQ(operatorNames(window), (std::vector<std::string>{"AND", "OR", "NOT", "AND", "AND", "AND", "AND"}));
    EXPECT_EQ(g_reset_FIND_FIELDS_to_this_number, 0);

    chooseCount(window, 1);
    window = Search_Window__::open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(texts(window), std::vector<std::string>{"goal"});
    EXPECT_EQ(window->operators.front(), nullptr) << "one row has no operator";
}

TEST_F(SearchWindow, ReadsItsPreferencesWithinBounds)
{
    std::string many = "0\r0\r3\r2\rmenu\tOR\rmenu\tNOT\r25\r";
    for (int i = 0; i < 25; ++i)
        many += std::to_string(i) + "\trow" + std::to_string(i) + "\r";
    const struct {
        const char* title;
        std::string file;
        SInt32 count;
        std::vector<std::string> operators;
        std::size_t texts;
    } cases[] = {
        {"too many rows", "0\r0\r25\r24\r", 5, {}, 0},
        {"no rows", "0\r0\r0\r", 1, {}, 0},
        {"an operator count out of range stops", "10\r10\r3\r21\rmenu\tOR\r", 3, {}, 0},
        {"more texts than rows are read up to twenty", many, 3, {"OR", "NOT"}, 20},
        {"a cut file keeps what was read", "10\r10\r2\r1\rmenu\tNOT\r2\r0\tgoal\r1", 2, {"NOT"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        writePreferences(c.file);
        const SearchWindowPreferences read = Open_Preferences__FIND_window();
        EXPECT_EQ(read.count, c.count);
        EXPECT_EQ(read.operators, c.operators);
        EXPECT_EQ(read.texts.size(), c.texts);
    }

    writePreferences("0\r0\r25\r");
    Search_Window__* window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->rows.size(), 5u);
}

TEST_F(SearchWindow, SavesAndReopensWithItsRowsAndPlace)
{
    Search_Window__* window = openWindow();
    ASSERT_NE(window, nullptr);
    window->rows[0]->setStringValue(cfText("goal\tkeeper").get());
    window->rows[1]->setStringValue(cfText("Gr\u00fcn").get());
    window->operators[1]->selectItemAtIndex(2);
    window->operators[1]->performClick();
    MoveWindow(window->NSWindowController::window()->windowRef_(), 140, 160, false);
    window->NSWindowController::window()->performClose();
    EXPECT_EQ(Search_Window__::open(), window) << "closing hides the window";
    EXPECT_FALSE(window->NSWindowController::window()->isVisible());

    Dispose_SEARCH_Window();
    window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(texts(window), (std::vector<std::string>{"goal keeper", "Gr\u00fcn", "", "", ""}));
    EXPECT_EQ(operatorNames(window)[0], "NOT");
    Rect bounds{};
    EXPECT_EQ(GetWindowBounds(window->NSWindowController::window()->windowRef_(), kWindowContentRgn, &bounds), noErr);
    EXPECT_EQ(bounds.left, 140);
    EXPECT_EQ(bounds.top, 160);
}

TEST_F(SearchWindow, ModesAreExclusiveAndTheFourthOperatorItemCopiesDown)
{
    g_CURRENT_SEARCH_TEXT_EDIT_FIELDS = 6;
    Search_Window__* window = openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->rows.size(), 6u);
    window->next_mode->performClick();
    window->next_mode->performClick();
    EXPECT_EQ(window->next_mode->state(), NSControlStateValueOn);
    EXPECT_EQ(window->all_mode->state(), NSControlStateValueOff);
    EXPECT_EQ(window->Request().mode, kLegacySearchNext);
    window->ignore_case->performClick();
    EXPECT_FALSE(window->Request().ignore_case);
    window->ignore_case->performClick();
    EXPECT_TRUE(window->Request().ignore_case);

    window->operators[2]->selectItemAtIndex(1);   // OR
    window->operators[2]->performClick();
    window->operators[2]->selectItemAtIndex(3);   // copy down
    window->operators[2]->performClick();
    EXPECT_EQ(operatorNames(window), (std::vector<std::string>{"AND", "OR", "OR", "OR", "OR"}));
}

TEST_F(SearchWindow, MakeMovieServesTheFrontSearchOrFindTextWindow)
{
    Search_Window__* window = openWindow();
    ASSERT_NE(window, nullptr);
    window->rows[0]->setStringValue(CFSTR("goal"));
    Make_movie_from_Menu();
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "No matches found.");

    Create_new_Find_Text_Window();
    FIND_Text_class__* find = FIND_Text_class__::front();
    ASSERT_NE(find, nullptr);
    find->query->setString(CFSTR("goal"));
    Make_movie_from_Menu();
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 2u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "No text found.");
    find->NSWindowController::window()->performClose();
}

class SearchWindowOverTimeline : public ShownTimelineTest {
protected:
    SearchWindowOverTimeline() { startWithNoSavedSearchWindow(); }
    ~SearchWindowOverTimeline() override
    {
        Dispose_SEARCH_Window();
        startWithNoSavedSearchWindow();
    }
};

TEST_F(SearchWindowOverTimeline, FindsInTheFrontTimelineAndOffersItsRowNames)
{
    std::ignore = SetWindowTitleWithCFString(window_, CFSTR("Match"));
    timeline_->Set_Row_Name_cf(1, cfText("Attack").get(), 1);
    timeline_->Add_Instance(1, 0, 10, 0, 0);
    timeline_->Add_Instance(2, 0, 10, 0, 0);
    ASSERT_EQ(Create_new_SEARCH_Class_Window(), 1);
    Search_Window__* search = Search_Window__::open();
    ASSERT_NE(search, nullptr);

    // The row's label popup: the timeline's menu list, "----", then its row names.
    timeline_->set_menu_list_text("Shot\rPass\r");
    std::vector<std::string> listed;
    SInt32 initial = 0;
    setDrawnPopupMenuChooser([&](POPUP_MENU_class__& menu) {
        listed.clear();
        SInt32 attack = 0;
        for (SInt32 i = 1; i <= menu.Nu_menu_Items(); ++i) {
            listed.push_back(utf8(CFRef<CFStringRef>::adopt(menu.GetMenuItemText_cfStr(i)).get()));
            if (listed.back() == "Attack")
                attack = i;
        }
        initial = menu.initial_item;
        return attack;
    });
    search->label_arrows[0]->performClick();
    EXPECT_EQ(utf8(search->rows[0]->stringValue()), "Attack");
    ASSERT_GE(listed.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + 4),
              (std::vector<std::string>{"Shot", "Pass", "----", "Attack"}));
    EXPECT_EQ(initial, 1);
    search->label_arrows[0]->performClick();
    EXPECT_EQ(initial, 4) << "the last choice is under the mouse next time";

    // A press with Control in a row opens the same popup for that row.
    NSWindow* shown = search->NSWindowController::window();
    shown->makeKeyAndOrderFront();
    testsupport::runUntil([] { return false; }, 0.05);
    NSTextField* second = search->rows[1];
    const NSRect onScreen = shown->convertRectToScreen(second->convertRect_toView(second->bounds(), nullptr));
    const Point inRow{static_cast<SInt16>(platform::mainScreenHeight() - (onScreen.origin.y + onScreen.size.height / 2)),
                      static_cast<SInt16>(onScreen.origin.x + 20)};
    listed.clear();
    ASSERT_TRUE(platform::injectMouseClick(inRow, controlKey));
    EXPECT_EQ(utf8(second->stringValue()), "Attack");
    EXPECT_FALSE(listed.empty());
    listed.clear();
    ASSERT_TRUE(platform::injectMouseClick(inRow, 0));
    EXPECT_TRUE(listed.empty()) << "a plain press edits the row";
    setDrawnPopupMenuChooser({});

    search->find_button->performClick();
    EXPECT_EQ(timeline_->Get_Number_Of_Selected_Instances(), 1);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());

    search->rows[0]->setStringValue(CFSTR("nothing"));
    search->find_button->performClick();
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "No matches found in 'Match'.");
}

}  // namespace searchwindow
