#include "analysis/search/instance_search.h"
#include "analysis/search/predicate_button_column.h"
#include "analysis/search/predicate_row_templates.h"
#include "platform/appkit/views/container_views.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using testsupport::cfText;

namespace {

std::string text(const NSPredicate* predicate)
{
    auto description = CFRef<NSString*>::adopt(predicate->copyDescription());
    return CFStringToUTF8(description.get());
}

CFRef<NSPredicate*> comparison(const char* keyPath, NSPredicateOperatorType type, CFTypeRef value,
                               NSComparisonPredicateModifier modifier = NSDirectPredicateModifier)
{
    auto left = CFRef<NSExpression*>::adopt(NSExpression::expressionForKeyPath(cfText(keyPath).get()));
    auto right = CFRef<NSExpression*>::adopt(NSExpression::expressionForConstantValue(value));
    return CFRef<NSPredicate*>::adopt(NSComparisonPredicate::initWithLeftExpression(left.get(), right.get(), modifier, type, 0));
}

CFRef<NSPredicate*> negated(NSPredicate* predicate)
{
    return CFRef<NSPredicate*>::adopt(NegatePredicate_XB(predicate));
}

NSPopUpButton* popupAt(NSPredicateEditorRowTemplate& row, size_t index)
{
    return dynamic_cast<NSPopUpButton*>(row.templateViews()[index]);
}

NSTextField* fieldAt(NSPredicateEditorRowTemplate& row, size_t index)
{
    return dynamic_cast<NSTextField*>(row.templateViews()[index]);
}

std::string selected(NSPopUpButton* popup)
{
    return CFStringToUTF8(popup->titleOfSelectedItem());
}

struct Templates {
    CFRef<NSPredicateEditorRowTemplate*> label = CFRef<NSPredicateEditorRowTemplate*>::adopt(new LabelRowTemplate_XB);
    CFRef<NSPredicateEditorRowTemplate*> labelGroup = CFRef<NSPredicateEditorRowTemplate*>::adopt(new LabelGroupRowTemplate_XB);
    CFRef<NSPredicateEditorRowTemplate*> code = CFRef<NSPredicateEditorRowTemplate*>::adopt(new RowNameRowTemplate_XB);
    CFRef<NSPredicateEditorRowTemplate*> note = CFRef<NSPredicateEditorRowTemplate*>::adopt(new InstanceNoteRowTemplate_XB);
    std::vector<NSPredicateEditorRowTemplate*> all() const { return {label.get(), labelGroup.get(), code.get(), note.get()}; }
    std::vector<double> matches(NSPredicate* predicate) const
    {
        std::vector<double> values;
        for (NSPredicateEditorRowTemplate* row : all())
            values.push_back(row->matchForPredicate(predicate));
        return values;
    }
};

}  // namespace

TEST(PredicateRowTemplates, TheOperatorTableAndItsLookups)
{
    const std::vector<OperatorDict_XB> table = AllOperatorDicts_XB();
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(CFStringToUTF8(table[0].text.get()), "is");
    EXPECT_EQ(table[0].type, NSLikePredicateOperatorType) << "is is a like comparison, not equality";
    EXPECT_TRUE(table[3].negated);
    OperatorDict_XB found{};
    ASSERT_TRUE(OperatorDictForText_XB(CFSTR("does not contain"), &found));
    EXPECT_EQ(found.type, NSContainsPredicateOperatorType);
    EXPECT_FALSE(OperatorDictForText_XB(CFSTR("Contains"), &found)) << "titles compare exactly";

    const auto popup = CFRef<NSPopUpButton*>::adopt(PopUpButtonWithAllOperators_XB());
    EXPECT_EQ(popup->numberOfItems(), 6);
    SelectOperatorInPopUpButton_XB(popup.get(), NSContainsPredicateOperatorType, true);
    EXPECT_EQ(selected(popup.get()), "does not contain");
    for (auto [type, isNegated] : {std::pair{NSBeginsWithPredicateOperatorType, true}, std::pair{NSEqualToPredicateOperatorType, false}}) {
        SelectOperatorInPopUpButton_XB(popup.get(), type, isNegated);
        EXPECT_EQ(selected(popup.get()), "does not contain") << "no such operator: the popup stays";
    }

    const auto code = comparison("p_code", NSContainsPredicateOperatorType, CFSTR("x"));
    bool wasNegated = true;
    EXPECT_EQ(StripNegationFromComparisonPredicate_XB(code.get(), &wasNegated), code.get());
    EXPECT_FALSE(wasNegated);
    EXPECT_EQ(StripNegationFromComparisonPredicate_XB(negated(code.get()).get(), &wasNegated)->isEqual(code.get()), true);
    EXPECT_TRUE(wasNegated);
    const auto notOfCompound = negated(CFRef<NSPredicate*>::adopt(
        NSCompoundPredicate::initWithType_subpredicates(NSOrPredicateType, {code.get()})).get());
    EXPECT_EQ(StripNegationFromComparisonPredicate_XB(notOfCompound.get(), nullptr), notOfCompound.get());
    EXPECT_EQ(StripNegationFromComparisonPredicate_XB(nullptr, nullptr), nullptr);
}

// What each template claims and how it shows a predicate it is given.
TEST(PredicateRowTemplates, TemplatesClaimAndShowStoredPredicates)
{
    Templates t;
    const auto isX = comparison("p_allLabels.name", NSLikePredicateOperatorType, CFSTR("x"), NSAnyPredicateModifier);
    EXPECT_EQ(t.matches(negated(isX.get()).get()), (std::vector<double>{2, 0, 0, 0}));
    t.label->setPredicate(negated(isX.get()).get());
    EXPECT_EQ(selected(popupAt(*t.label, 1)), "is not");
    EXPECT_EQ(CFStringToUTF8(fieldAt(*t.label, 2)->stringValue()), "x");
    t.label->setPredicate(isX.get());
    EXPECT_EQ(selected(popupAt(*t.label, 1)), "is");

    const auto anyCode = comparison("p_code", NSContainsPredicateOperatorType, CFSTR("a"), NSAnyPredicateModifier);
    EXPECT_EQ(t.matches(anyCode.get()), (std::vector<double>{2, 0, 2, 0})) << "ANY is the label row's whatever the key path";

    const auto beginsX = negated(comparison("p_code", NSBeginsWithPredicateOperatorType, CFSTR("x")).get());
    EXPECT_EQ(t.matches(beginsX.get()), (std::vector<double>{0, 0, 2, 0}));
    popupAt(*t.code, 1)->selectItemAtIndex(2);
    t.code->setPredicate(beginsX.get());
    EXPECT_EQ(selected(popupAt(*t.code, 1)), "contains") << "no negated begins with: the operator stays";
    EXPECT_EQ(CFStringToUTF8(fieldAt(*t.code, 2)->stringValue()), "x");

    // A right side that is no text empties the field.
    const SInt32 seven = 7;
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &seven));
    auto keyPathRight = CFRef<NSPredicate*>::adopt(NSComparisonPredicate::initWithLeftExpression(
        CFRef<NSExpression*>::adopt(NSExpression::expressionForKeyPath(CFSTR("p_instanceNote"))).get(),
        CFRef<NSExpression*>::adopt(NSExpression::expressionForKeyPath(CFSTR("p_code"))).get(), NSDirectPredicateModifier,
        NSContainsPredicateOperatorType, 0));
    struct Emptied {
        NSPredicateEditorRowTemplate* row;
        CFRef<NSPredicate*> predicate;
        size_t field;
    };
    const Emptied emptied[] = {
        {t.label.get(), comparison("p_allLabels.name", NSLikePredicateOperatorType, number.get(), NSAnyPredicateModifier), 2},
        {t.code.get(), comparison("p_code", NSLikePredicateOperatorType, number.get()), 2},
        {t.note.get(), keyPathRight, 2},
    };
    for (const Emptied& e : emptied) {
        fieldAt(*e.row, e.field)->setStringValue(CFSTR("old"));
        e.row->setPredicate(e.predicate.get());
        EXPECT_EQ(CFStringToUTF8(fieldAt(*e.row, e.field)->stringValue()), "") << text(e.predicate.get());
    }
}

TEST(PredicateRowTemplates, RowsBuildTheStoredShapesAndReadThemBack)
{
    Templates t;
    fieldAt(*t.code, 2)->setStringValue(CFSTR(""));
    popupAt(*t.code, 1)->selectItemAtIndex(2);
    EXPECT_EQ(text(CFRef<NSPredicate*>::adopt(t.code->predicateWithSubpredicates({})).get()), "p_code CONTAINS \"\"");

    struct Case {
        NSPredicateEditorRowTemplate* row;
        size_t field;
        const char* expected;
    };
    const Case cases[] = {
        {t.label.get(), 2, "ANY p_allLabels.name LIKE \"abc\""},
        {t.code.get(), 2, "p_code LIKE \"abc\""},
        {t.note.get(), 2, "p_instanceNote LIKE \"abc\""},
    };
    for (const Case& c : cases) {
        fieldAt(*c.row, c.field)->setStringValue(CFSTR("abc"));
        for (NSInteger op = 0; op < 6; ++op) {
            popupAt(*c.row, 1)->selectItemAtIndex(op);
            const auto built = CFRef<NSPredicate*>::adopt(c.row->predicateWithSubpredicates({}));
            if (op == 0)
                EXPECT_EQ(text(built.get()), c.expected);
            const auto copy = CFRef<NSPredicateEditorRowTemplate*>::adopt(c.row->copyWithZone());
            const std::vector<double> claims = t.matches(built.get());
            EXPECT_EQ(*std::max_element(claims.begin(), claims.end()), copy->matchForPredicate(built.get())) << text(built.get());
            copy->setPredicate(built.get());
            EXPECT_EQ(popupAt(*copy, 1)->indexOfSelectedItem(), op) << text(built.get());
            EXPECT_EQ(CFStringToUTF8(fieldAt(*copy, 2)->stringValue()), "abc");
        }
    }

    fieldAt(*t.labelGroup, 2)->setStringValue(CFSTR("a"));
    fieldAt(*t.labelGroup, 5)->setStringValue(CFSTR("b"));
    popupAt(*t.labelGroup, 1)->selectItemAtIndex(2);
    popupAt(*t.labelGroup, 4)->selectItemAtIndex(3);
    const auto both = CFRef<NSPredicate*>::adopt(t.labelGroup->predicateWithSubpredicates({}));
    EXPECT_EQ(text(both.get()),
              "FUNCTION(SUBQUERY(p_allLabels, $X, ($X.name CONTAINS \"a\" AND NOT $X.p_labelGroup CONTAINS \"b\")), "
              "\"count:\") > 0");
    EXPECT_EQ(t.matches(both.get()), (std::vector<double>{0, 3, 0, 0}));
    const auto copy = CFRef<NSPredicateEditorRowTemplate*>::adopt(t.labelGroup->copyWithZone());
    copy->setPredicate(both.get());
    EXPECT_EQ(selected(popupAt(*copy, 4)), "does not contain");
    EXPECT_EQ(CFStringToUTF8(fieldAt(*copy, 5)->stringValue()), "b");
}

TEST(PredicateRowTemplates, ALabelAndGroupRowNeedsBothOnOneLabelAndThreePartsAreRefused)
{
    Templates t;
    fieldAt(*t.labelGroup, 2)->setStringValue(CFSTR("pass"));
    fieldAt(*t.labelGroup, 5)->setStringValue(CFSTR("long"));
    popupAt(*t.labelGroup, 1)->selectItemAtIndex(0);
    popupAt(*t.labelGroup, 4)->selectItemAtIndex(0);
    const auto built = CFRef<NSPredicate*>::adopt(t.labelGroup->predicateWithSubpredicates({}));
    const auto search = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
    search->setP_filter(built.get());
    const auto labelsOf = [](std::vector<std::pair<const char*, const char*>> labels) {
        auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (const auto& [name, group] : labels) {
            auto pair = CFRef<CFMutableDictionaryRef>::adopt(
                CFDictionaryCreateMutable(nullptr, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
            CFDictionarySetValue(pair.get(), CFSTR("name"), cfText(name).get());
            CFDictionarySetValue(pair.get(), CFSTR("p_labelGroup"), cfText(group).get());
            CFArrayAppendValue(array.get(), pair.get());
        }
        auto values = CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(nullptr, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        CFDictionarySetValue(values.get(), CFSTR("p_allLabels"), array.get());
        return values;
    };
    NSAutoreleasePool pool;
    EXPECT_TRUE(search->p_realFilter()->evaluateWithObject(labelsOf({{"Pass", "LONG"}}).get())) << "case ignored inside";
    EXPECT_FALSE(search->p_realFilter()->evaluateWithObject(labelsOf({{"Pass", "Short"}, {"Shot", "Long"}}).get()));

    // Three parts in the subquery: no template takes it, and the label and group row keeps its controls.
    auto* function = dynamic_cast<NSComparisonPredicate*>(built.get())->leftExpression();
    auto* parts = dynamic_cast<NSCompoundPredicate*>(function->operand()->predicate());
    std::vector<NSPredicate*> three{parts->subpredicates()[0].get(), parts->subpredicates()[1].get(),
                                    parts->subpredicates()[1].get()};
    auto threeParts = CFRef<NSPredicate*>::adopt(NSCompoundPredicate::initWithType_subpredicates(NSAndPredicateType, three));
    auto subquery = CFRef<NSExpression*>::adopt(
        NSExpression::expressionForSubquery(function->operand()->collection(), CFSTR("X"), threeParts.get()));
    auto count = CFRef<NSExpression*>::adopt(NSExpression::expressionForFunction(CFSTR("count:"), subquery.get()));
    auto wrong = CFRef<NSPredicate*>::adopt(NSComparisonPredicate::initWithLeftExpression(
        count.get(), dynamic_cast<NSComparisonPredicate*>(built.get())->rightExpression(), NSDirectPredicateModifier,
        NSGreaterThanPredicateOperatorType, 0));
    EXPECT_EQ(t.matches(wrong.get()), (std::vector<double>{0, 0, 0, 0}));
    fieldAt(*t.labelGroup, 5)->setStringValue(CFSTR("kept"));
    t.labelGroup->setPredicate(wrong.get());
    EXPECT_EQ(CFStringToUTF8(fieldAt(*t.labelGroup, 5)->stringValue()), "kept");
}

TEST(PredicateRowTemplates, CopiesKeepFieldWidthsAndFieldsTakeTextsOnly)
{
    Templates t;
    fieldAt(*t.labelGroup, 2)->setFrameSize(NSMakeSize(300, 22));
    fieldAt(*t.labelGroup, 5)->setFrameSize(NSMakeSize(210, 22));
    const auto copy = CFRef<NSPredicateEditorRowTemplate*>::adopt(t.labelGroup->copyWithZone());
    EXPECT_EQ(fieldAt(*copy, 2)->frame().size.width, 300);
    EXPECT_EQ(fieldAt(*copy, 5)->frame().size.width, 210);

    auto* field = dynamic_cast<NSTextFieldFindWindow_XB*>(fieldAt(*t.code, 2));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->p_autocompleteType(), NSTextViewAutocompleteRowNames_XB);
    EXPECT_EQ(dynamic_cast<NSTextFieldFindWindow_XB*>(fieldAt(*t.labelGroup, 5))->p_autocompleteType(),
              NSTextViewAutocompleteLabelGroups_XB);
    field->setObjectValue(CFSTR("Goal"));
    const SInt32 one = 1;
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &one));
    field->setObjectValue(number.get());
    field->setObjectValue(nullptr);
    EXPECT_EQ(CFStringToUTF8(field->objectValue()), "Goal");
}

TEST(PredicateEditorRows, RowsShowAStoredSearchAndEditingThemBuildsItAgain)
{
    Templates t;
    auto compound = CFRef<NSPredicateEditorRowTemplate*>::adopt(new NSCompoundPredicateRowTemplate);
    auto editor = CFRef<NSPredicateEditor*>::adopt(new NSPredicateEditor(NSMakeRect(0, 0, 900, 25)));
    std::vector<NSPredicateEditorRowTemplate*> list{compound.get()};
    for (NSPredicateEditorRowTemplate* row : t.all())
        list.push_back(row);
    editor->setRowTemplates(list);
    editor->setP_defaultPredicateForNewRow(
        comparison("p_allLabels.name", NSContainsPredicateOperatorType, CFSTR(""), NSAnyPredicateModifier).get());

    fieldAt(*t.labelGroup, 2)->setStringValue(CFSTR("a"));
    const auto labelAndGroup = CFRef<NSPredicate*>::adopt(t.labelGroup->predicateWithSubpredicates({}));
    const auto code = negated(comparison("p_code", NSContainsPredicateOperatorType, CFSTR("Go")).get());
    const auto inner = CFRef<NSPredicate*>::adopt(NSCompoundPredicate::initWithType_subpredicates(NSOrPredicateType, {code.get()}));
    const auto none = negated(inner.get());
    const auto stored = CFRef<NSPredicate*>::adopt(
        NSCompoundPredicate::initWithType_subpredicates(NSAndPredicateType, {labelAndGroup.get(), none.get()}));
    editor->setObjectValue(stored.get());
    ASSERT_EQ(editor->numberOfRows(), 4);
    EXPECT_TRUE(editor->isCompoundRow(0));
    EXPECT_TRUE(dynamic_cast<LabelGroupRowTemplate_XB*>(editor->templateOfRow(1)));
    EXPECT_TRUE(editor->isCompoundRow(2)) << "None of the rows under it";
    EXPECT_EQ(editor->parentRowForRow(3), 2);
    EXPECT_EQ(editor->frame().size.height, 4 * NSPredicateEditor::kRowHeight);
    EXPECT_EQ(editor->removeButtonOfRow(0), nullptr);
    EXPECT_TRUE(CFRef<NSPredicate*>::adopt(editor->copyObjectValue())->isEqual(stored.get())) << "shown and built again";

    // The first popup of a row names every kind of row; choosing one turns the row into it.
    NSPopUpButton* kind = popupAt(*editor->templateOfRow(3), 0);
    ASSERT_EQ(kind->numberOfItems(), 3);
    EXPECT_EQ(selected(kind), "Code");
    kind->selectItemWithTitle(CFSTR("Label"));
    ASSERT_TRUE(kind->performClick());
    EXPECT_TRUE(dynamic_cast<LabelRowTemplate_XB*>(editor->templateOfRow(3)));
    EXPECT_EQ(CFStringToUTF8(fieldAt(*editor->templateOfRow(3), 2)->stringValue()), "Go") << "the typed text stays";
    NSPopUpButton* group = popupAt(*editor->templateOfRow(3), 3);
    ASSERT_EQ(group->numberOfItems(), 2) << "from any group, and group";
    group->selectItemWithTitle(CFSTR("and group"));
    ASSERT_TRUE(group->performClick());
    EXPECT_TRUE(dynamic_cast<LabelGroupRowTemplate_XB*>(editor->templateOfRow(3)));

    // Add after a simple row, as the first row of a compound row; remove with the rows under it.
    ASSERT_TRUE(editor->addButtonOfRow(1)->performClick());
    ASSERT_EQ(editor->numberOfRows(), 5);
    EXPECT_EQ(text(CFRef<NSPredicate*>::adopt(editor->templateOfRow(2)->predicateWithSubpredicates({})).get()),
              "ANY p_allLabels.name CONTAINS \"\"");
    EXPECT_EQ(editor->parentRowForRow(2), 0);
    ASSERT_TRUE(editor->addButtonOfRow(3)->performClick());
    EXPECT_EQ(editor->parentRowForRow(4), 3);
    ASSERT_TRUE(editor->removeButtonOfRow(3)->performClick());
    EXPECT_EQ(editor->numberOfRows(), 3);
    EXPECT_FALSE(editor->removeRowAtIndex(0));
}

TEST(PredicateEditorRows, TheButtonColumnFollowsTheRowsAndAddsGroups)
{
    Templates t;
    auto compound = CFRef<NSPredicateEditorRowTemplate*>::adopt(new NSCompoundPredicateRowTemplate);
    const auto makeEditor = [&](NSScrollView* scroll) {
        auto* editor = new NSPredicateEditor(NSMakeRect(0, 0, 900, 25));
        editor->setRowTemplates({compound.get(), t.label.get(), t.code.get()});
        editor->setP_defaultPredicateForNewRow(
            comparison("p_allLabels.name", NSContainsPredicateOperatorType, CFSTR(""), NSAnyPredicateModifier).get());
        scroll->setDocumentView(editor);
        editor->release();
        return editor;
    };
    auto scroll = CFRef<NSScrollView*>::adopt(new NSScrollView(NSMakeRect(0, 0, 920, 200)));
    NSPredicateEditor* editor = makeEditor(scroll.get());
    const auto code = comparison("p_code", NSContainsPredicateOperatorType, CFSTR("Go"));
    const auto two = CFRef<NSPredicate*>::adopt(NSCompoundPredicate::initWithType_subpredicates(
        NSOrPredicateType, {code.get(), code.get()}));
    editor->setObjectValue(two.get());

    auto column = CFRef<PredicateEditorButtonColumn_XB*>::adopt(new PredicateEditorButtonColumn_XB);
    column->setP_predicateEditor(editor);
    EXPECT_EQ(scroll->documentView(), column->view());
    EXPECT_EQ(editor->superview(), column->view());
    EXPECT_EQ(column->view()->frame().size.height, 75);
    ASSERT_EQ(column->p_buttons().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(column->p_buttons()[i]->frame().origin.y, 3 + 25 * static_cast<CGFloat>(i));

    ASSERT_TRUE(column->p_buttons()[1]->performClick());   // a simple row in the top group
    ASSERT_EQ(editor->numberOfRows(), 5);
    EXPECT_TRUE(editor->isCompoundRow(2));
    EXPECT_EQ(editor->parentRowForRow(2), 0) << "beside the row";
    EXPECT_EQ(editor->parentRowForRow(3), 2) << "with one criterion inside";
    EXPECT_EQ(column->p_buttons().size(), 5u);
    ASSERT_TRUE(column->p_buttons()[2]->performClick());   // the new group itself
    EXPECT_EQ(editor->parentRowForRow(3), 2) << "a group's new group is its first child";
    EXPECT_TRUE(editor->isCompoundRow(3));

    ASSERT_TRUE(editor->removeRowAtIndex(2));
    EXPECT_EQ(column->p_buttons().size(), 3u) << "the surplus buttons go";

    auto otherScroll = CFRef<NSScrollView*>::adopt(new NSScrollView(NSMakeRect(0, 0, 920, 200)));
    NSPredicateEditor* other = makeEditor(otherScroll.get());
    column->setP_predicateEditor(other);
    EXPECT_EQ(scroll->documentView(), editor) << "the first editor is back in its scroll view";
    EXPECT_EQ(otherScroll->documentView(), column->view());
    column->setP_predicateEditor(nullptr);
}

// The sheet cell row: what it claims, the key path its popup names, and a round trip of every
// key path and operator through a copy.
TEST(PredicateRowTemplates, TheCellRowComparesTextScriptOrColumnTitle)
{
    TextSearchRowTemplate_XB row;
    struct Claim {
        CFRef<NSPredicate*> predicate;
        double match;
    };
    const Claim claims[] = {
        {comparison("p_cellText", NSContainsPredicateOperatorType, CFSTR("a")), 2},
        {negated(comparison("p_cellScript", NSLikePredicateOperatorType, CFSTR("a")).get()), 2},
        {comparison("p_column.p_columnTitle", NSEndsWithPredicateOperatorType, CFSTR("a")), 2},
        {comparison("p_code", NSContainsPredicateOperatorType, CFSTR("a")), 0},
        {comparison("p_column", NSContainsPredicateOperatorType, CFSTR("a")), 0},
    };
    for (const Claim& c : claims)
        EXPECT_EQ(row.matchForPredicate(c.predicate.get()), c.match) << text(c.predicate.get());

    EXPECT_EQ(CFStringToUTF8(TextSearchRowTemplate_XB::prv_keyPathForText(CFSTR("Cell script"))), "p_cellScript");
    EXPECT_EQ(CFStringToUTF8(TextSearchRowTemplate_XB::prv_keyPathForText(CFSTR("Row"))), "p_column.p_columnTitle")
        << "an unknown title gives the table's last key path";

    fieldAt(row, 2)->setStringValue(CFSTR("abc"));
    popupAt(row, 0)->selectItemAtIndex(2);
    popupAt(row, 1)->selectItemAtIndex(4);
    EXPECT_EQ(text(CFRef<NSPredicate*>::adopt(row.predicateWithSubpredicates({})).get()),
              "p_column.p_columnTitle BEGINSWITH \"abc\"");
    EXPECT_EQ(fieldAt(row, 2)->isEditable(), true);
    for (NSInteger key = 0; key < 3; ++key)
        for (NSInteger op = 0; op < 6; ++op) {
            popupAt(row, 0)->selectItemAtIndex(key);
            popupAt(row, 1)->selectItemAtIndex(op);
            const auto built = CFRef<NSPredicate*>::adopt(row.predicateWithSubpredicates({}));
            const auto copy = CFRef<NSPredicateEditorRowTemplate*>::adopt(row.copyWithZone());
            copy->setPredicate(built.get());
            EXPECT_EQ(popupAt(*copy, 0)->indexOfSelectedItem(), key) << text(built.get());
            EXPECT_EQ(popupAt(*copy, 1)->indexOfSelectedItem(), op) << text(built.get());
            EXPECT_EQ(CFStringToUTF8(fieldAt(*copy, 2)->stringValue()), "abc");
        }
}
