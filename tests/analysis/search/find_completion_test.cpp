// Completion in the find window's fields: the names each source gives per kind, their order and
// the pre-selected one, and the list the instance field shows while typing. With QUILL_SCREENSHOT
// set, the screen showing the list is written there.
#include "analysis/find_window.h"
#include "analysis/search/find_completion.h"
#include "spreadsheet/spread_sheet.h"
#include "codewindow/code_window_document.h"
#include "codewindow/legacy_conversion.h"
#include "objects/older_timeline.h"
#include "objects/spreadsheet_grid_wrappers.h"
#include "objects/timeline_fixture.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "tests/analysis/spreadsheet_fixture.h"
#include "support/environment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using CompletionNames = std::vector<std::string>;

std::u16string u16Of(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

CompletionNames namesOf(const std::vector<std::u16string>& texts)
{
    CompletionNames out;
    for (const std::u16string& text : texts)
        out.emplace_back(text.begin(), text.end());
    return out;
}

CompletionNames collectedNames(const std::function<void(CompletionStrings_XB*)>& add)
{
    CompletionStrings_XB names;
    add(&names);
    return namesOf(SortedCompletionStrings_XB(names));
}

CFRef<CFStringRef> completionText(const char* text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

// Types the text into the field as keys pressed on its widget.
void typeInto(NSTextField* field, const std::string& text)
{
    QWidget* widget = field->widget_();
    ASSERT_NE(widget, nullptr);
    for (const char c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(c)));
        QCoreApplication::sendEvent(widget, &press);
    }
}

void closeTheFindWindow()
{
    for (NSWindow* window : NSWindow::windows())
        if (CFStringToUTF8(window->title()) == "Find")
            window->close();
}

}  // namespace

TEST(FindCompletion, NamesSortIgnoringCaseAndTheFirstBeginningWithTheTextIsPreSelected)
{
    const CompletionStrings_XB names = {u"shot", u"Goal", u"goal", u"Corner", u"Go", u"Sh"};
    const std::vector<std::u16string> sorted = SortedCompletionStrings_XB(names);
    EXPECT_EQ(namesOf(sorted), (CompletionNames{"Corner", "Go", "Goal", "goal", "Sh", "shot"}))
        << "names that differ in case are both kept, in order";

    const struct {
        const char* typed;
        NSInteger expected;
    } cases[] = {
        {"", 0},       {"go", 1},    {"GOA", 2},  {"sho", 5},
        {"SH", 4},     {"x", -1},    {"Corners", -1} /* longer than every name it begins */,
        {"c", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IndexOfCompletionForPartial_XB(sorted, u16Of(c.typed)), c.expected) << c.typed;
    EXPECT_EQ(IndexOfCompletionForPartial_XB({}, u"a"), -1);
}

class FindCompletionLabelsList : public SheetTest {};

TEST_F(FindCompletionLabelsList, LabelsAreTheLastColumnAndGroupsTheOthers)
{
    const struct {
        SInt32 columns;
        NSTextViewAutocompleteTypes_XB kind;
        CompletionNames expected;
    } cases[] = {
        {3, NSTextViewAutocompleteLabels_XB, {"Long", "Short"}},
        {3, NSTextViewAutocompleteLabelGroups_XB, {"Attack", "Pass"}},
        {3, NSTextViewAutocompleteRowNames_XB, {}},
        {3, NSTextViewAutocompleteNothing_XB, {}},
        {1, NSTextViewAutocompleteLabels_XB, {"Long", "Short"}} /* a single column is the labels */,
        {1, NSTextViewAutocompleteLabelGroups_XB, {}},
    };
    for (const auto& c : cases) {
        SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_LabelsList);
        while (sheet.c_nu_Columns < c.columns)
            sheet.Add_Column_of_Type(kColumnLabel);
        ASSERT_EQ(sheet.c_nu_Columns, c.columns);
        const char* rows[][3] = {{"Attack", "Pass", "Long"}, {"", "Pass", "Short"}};
        for (const auto& cells : rows) {
            sheet.Add_Row_to_ALL_columns(1);
            for (SInt32 column = 1; column <= c.columns; ++column)
                sheet.Set_Cell_To_CFString(column, sheet.c_nu_Rows, completionText(cells[3 - c.columns + column - 1]).get());
        }
        EXPECT_EQ(collectedNames([&](CompletionStrings_XB* out) { AddStringsOfTypeFromLabelsTree_XB(c.kind, KQSpreadsheetWrapper::wrap(&sheet), out); }),
                  c.expected)
            << c.columns << " columns, kind " << c.kind;
    }
    EXPECT_EQ(collectedNames([](CompletionStrings_XB* out) {
                  AddStringsOfTypeFromLabelsTree_XB(NSTextViewAutocompleteLabels_XB, nullptr, out);
              }),
              CompletionNames{});
}

TEST(FindCompletion, CodeWindowsGiveCodeNamesLabelNamesAndLabelGroups)
{
    Code_Input_class__ legacy;
    const struct {
        SInt32 type;
        const char *primary, *secondary;
    } legacyButtons[] = {{kCodeButtonType, "Shot", "Shooting"}, {kLabelButtonType, "Long", "Pass"},
                         {18, "Inactive", "Other"}, {kLabelButtonType, "", "Empty"}};
    for (const auto& b : legacyButtons) {
        Click_Object_class__* button = legacy.button(legacy.Add_New_Code_Object());
        button->c_object_type = b.type;
        button->setPrimaryName(completionText(b.primary).get());
        button->c_alternate_names[1].setName(completionText(b.secondary).get());
    }
    const LegacyCodeWindow_XB legacyWindow(&legacy);

    auto document = CFRef<CodeWindowDocument_XB*>::adopt(new CodeWindowDocument_XB);
    const struct {
        CWButtonType type;
        const char *primary, *secondary;
    } buttons[] = {{CWButtonType_Code, "Goal", "Scoring"}, {CWButtonType_Label, "Short", "Pass"},
                   {CWButtonType_Action, "Next", "Drive"}};
    for (const auto& b : buttons) {
        auto button = CFRef<CWButton*>::adopt(CWButton::init());
        button->setP_codeButtonType(b.type);
        button->setP_primaryName(completionText(b.primary).get());
        button->setP_secondaryName(completionText(b.secondary).get());
        document->insertObject_inP_codeButtonsAtIndex(button.get(), document->countOfP_codeButtons());
    }

    const struct {
        NSTextViewAutocompleteTypes_XB kind;
        CompletionNames legacy, document;
    } cases[] = {
        {NSTextViewAutocompleteLabels_XB, {"Long"}, {"Short"}},
        {NSTextViewAutocompleteLabelGroups_XB, {"Empty", "Pass"}, {"Pass"}},
        {NSTextViewAutocompleteRowNames_XB, {"Shot"}, {"Goal"}},
        {NSTextViewAutocompleteNothing_XB, {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(collectedNames([&](CompletionStrings_XB* out) {
                      AddStringsOfTypeFromLegacyCodeWindow_XB(c.kind, &legacyWindow, out);
                  }),
                  c.legacy)
            << "legacy, kind " << c.kind;
        EXPECT_EQ(collectedNames([&](CompletionStrings_XB* out) {
                      AddStringsOfTypeFromCodeWindow2_XB(c.kind, document.get(), out);
                  }),
                  c.document)
            << "document, kind " << c.kind;
    }
    EXPECT_EQ(collectedNames([](CompletionStrings_XB* out) {
                  AddStringsOfTypeFromCodeWindow2_XB(NSTextViewAutocompleteRowNames_XB, nullptr, out);
              }),
              CompletionNames{});
}

// The fixture's timeline (rows "Goal", "Shot", "Goal") shown, and an open code window document with
// the code "goal" and the label "Long" in the group "Pass".
class FindCompletionInOpenWindows : public WrappedTimeline {
protected:
    FindCompletionInOpenWindows()
    {
        Timeline_XB::f_timelineWithUnderlyingTimeline(timeline_)->p_window()->setP_visible(true);
        CodeWindowDocument_XB::registerDocumentTypes();
        document_ = static_cast<CodeWindowDocument_XB*>(
            NSDocumentController::sharedDocumentController()->openUntitledDocumentOfType(
                CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB, false));
        if (!document_) {
            ADD_FAILURE() << "no code window document";
            return;
        }
        for (const auto& [type, primary, secondary] :
             {std::tuple{CWButtonType_Code, "goal", ""}, std::tuple{CWButtonType_Label, "Long", "Pass"}}) {
            auto button = CFRef<CWButton*>::adopt(CWButton::init());
            button->setP_codeButtonType(type);
            button->setP_primaryName(completionText(primary).get());
            button->setP_secondaryName(completionText(secondary).get());
            document_->insertObject_inP_codeButtonsAtIndex(button.get(), document_->countOfP_codeButtons());
        }
    }
    ~FindCompletionInOpenWindows() override
    {
        closeTheFindWindow();
        if (document_)
            document_->close();
    }

    NSAutoreleasePool pool_;
    CodeWindowDocument_XB* document_ = nullptr;
};

TEST_F(FindCompletionInOpenWindows, RowNamesComeOnceFromEveryOpenSourceAndHiddenTimelinesGiveNone)
{
    EXPECT_EQ(namesOf(GetSortedStringsFromSearchableWindows_XB(NSTextViewAutocompleteRowNames_XB)),
              (CompletionNames{"Goal", "goal", "Shot"}));
    EXPECT_EQ(namesOf(GetSortedStringsFromSearchableWindows_XB(NSTextViewAutocompleteLabelGroups_XB)), CompletionNames{"Pass"});

    Timeline_XB::f_timelineWithUnderlyingTimeline(timeline_)->p_window()->setP_visible(false);
    EXPECT_EQ(namesOf(GetSortedStringsFromSearchableWindows_XB(NSTextViewAutocompleteRowNames_XB)), CompletionNames{"goal"})
        << "a hidden timeline gives none; the code window still does";
}

TEST_F(FindCompletionInOpenWindows, TheInstanceFieldListsTheNamesOfItsKeyAndTakesTheOneChosen)
{
    Create_new_ns_FIND_Window();
    ASSERT_TRUE(Find_Window_Set_Instance_Criteria("", 2, 0, 1));
    NSTextField* field = Find_Window_Instance_Field();
    ASSERT_NE(field, nullptr);
    typeInto(field, "sh");
    EXPECT_EQ(namesOf(field->shownCompletions()), (CompletionNames{"Goal", "goal", "Shot"})) << "the list is not filtered";
    EXPECT_EQ(field->shownCompletionIndex(), 2);
    if (const char* shot = std::getenv("QUILL_SCREENSHOT")) {
        testsupport::runUntil([] { return false; }, 1.0);
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromUtf8(shot));
    }
    ASSERT_TRUE(field->chooseShownCompletion(field->shownCompletionIndex()));
    EXPECT_EQ(CFStringToUTF8(field->stringValue()), "Shot");
    EXPECT_TRUE(field->shownCompletions().empty()) << "choosing closes the list";

    ASSERT_TRUE(Find_Window_Set_Instance_Criteria("", 0, 0, 1));
    field = Find_Window_Instance_Field();
    typeInto(field, "x");
    EXPECT_EQ(namesOf(field->shownCompletions()), CompletionNames{"Long"});
    EXPECT_EQ(field->shownCompletionIndex(), -1) << "no label begins with the text";

    ASSERT_TRUE(Find_Window_Set_Instance_Criteria("", 1, 0, 1));
    field = Find_Window_Instance_Field();
    typeInto(field, "x");
    EXPECT_EQ(namesOf(field->shownCompletions()), CompletionNames{"Long"}) << "a label and group row's first field: labels";
    ASSERT_TRUE(Find_Window_Set_Instance_Criteria("", 3, 0, 1));
    field = Find_Window_Instance_Field();
    typeInto(field, "g");
    EXPECT_EQ(namesOf(field->shownCompletions()), (CompletionNames{"Goal", "goal", "Shot"})) << "notes complete row names";
}

TEST_F(FindCompletionInOpenWindows, TheReplaceModesFindFieldCompletesLabels)
{
    Create_new_ns_FIND_Window();
    ASSERT_TRUE(Find_Window_Set_Replace_Criteria("", "", 1));
    NSTextField* field = Find_Window_Replace_Find_Field();
    ASSERT_NE(field, nullptr);
    typeInto(field, "lo");
    EXPECT_EQ(namesOf(field->shownCompletions()), CompletionNames{"Long"});
    EXPECT_EQ(field->shownCompletionIndex(), 0);
    ASSERT_TRUE(field->chooseShownCompletion(0));
    EXPECT_EQ(CFStringToUTF8(field->stringValue()), "Long");
}

// The list lies clear of "Replace with", so that a click there is not taken by the list.
TEST_F(FindCompletionInOpenWindows, TheListLeavesReplaceWithUncovered)
{
    Create_new_ns_FIND_Window();
    ASSERT_TRUE(Find_Window_Set_Replace_Criteria("", "", 1));
    NSTextField* field = Find_Window_Replace_Find_Field();
    QWidget* replaceWith = Find_Window_Replace_With_Field()->widget_();
    ASSERT_NE(replaceWith, nullptr);
    typeInto(field, "lo");
    ASSERT_FALSE(field->shownCompletions().empty());
    const QWidget* list = QApplication::activePopupWidget();
    ASSERT_NE(list, nullptr);
    const QRect replaceWithArea(replaceWith->mapToGlobal(QPoint(0, 0)), replaceWith->size());
    EXPECT_FALSE(list->geometry().intersects(replaceWithArea));
}
