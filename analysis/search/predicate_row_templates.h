// The rows of the find window's instance and sheet text criteria: the operator table every row offers, and the
// row templates that turn a row's controls into a predicate and recognise a stored predicate to
// show it again. The predicates they build are stored with saved searches, so their shapes are
// fixed:
//   label            ANY p_allLabels.name <op> 'text'            ("from any group")
//   label and group  count:(SUBQUERY(p_allLabels, $X, ($X.name <op> 'a') AND ($X.p_labelGroup <op> 'b'))) > 0
//   code             p_code <op> 'text'
//   instance note    p_instanceNote <op> 'text'
//   sheet cell       p_cellText, p_cellScript or p_column.p_columnTitle <op> 'text'
// each comparison wrapped in NOT for a negated operator, with no options (the search adds them).
// Main thread only.
#pragma once

#include "analysis/search/find_completion.h"
#include "platform/appkit/controls/predicate_editor.h"

#include <utility>
#include <vector>

// One operator of the popups: its translated title, the comparison and whether it is negated.
struct OperatorDict_XB {
    CFRef<CFStringRef> text;
    NSPredicateOperatorType type;
    bool negated;
};

// "is" (like), "is not", "contains", "does not contain", "begins with", "ends with", made afresh.
std::vector<OperatorDict_XB> AllOperatorDicts_XB();
// The first operator whose title is the text exactly; false when none.
bool OperatorDictForText_XB(CFStringRef text, OperatorDict_XB* found);
// A new popup of the six titles, the first selected; the caller releases it.
NSPopUpButton* PopUpButtonWithAllOperators_XB();
// Selects the operator of the type and negation; none, or no item of its title, leaves the popup
// as it is (with a warning).
void SelectOperatorInPopUpButton_XB(NSPopUpButton* popup, NSPredicateOperatorType type, bool negated);

// The comparison inside a NOT of exactly one comparison (negated set), else the predicate itself.
NSPredicate* StripNegationFromComparisonPredicate_XB(NSPredicate* predicate, bool* negated);
// NOT (predicate); the caller releases it.
NSPredicate* NegatePredicate_XB(NSPredicate* predicate);
void MakeTextFieldSmall_XB(NSTextField* field);
// The widths of the target's text fields become those of the source's at the same places, when
// both have as many views.
void CopyTextFieldWidths_XB(NSPredicateEditorRowTemplate* source, NSPredicateEditorRowTemplate* target);

// The value field of the rows: completes what its type names while the user types.
class NSTextFieldFindWindow_XB : public NSTextViewAutocomplete_XB {
public:
    explicit NSTextFieldFindWindow_XB(NSTextViewAutocompleteTypes_XB type);
    CFStringRef objectValue() const { return stringValue(); }
    // Only a string is taken; anything else (nil too) leaves the text and logs an error.
    void setObjectValue(CFTypeRef value);
};

// The base of the rows with a fixed word, an operator popup and a value field, reading one key path.
class KeyPathRowTemplate_XB : public NSPredicateEditorRowTemplate {
public:
    std::vector<NSView*> templateViews() override;
    // 2 for a comparison (NOT stripped) of the template's key path; else 0.
    double matchForPredicate(NSPredicate* predicate) override;
    void setPredicate(NSPredicate* predicate) override;
    NSPredicate* predicateWithSubpredicates(const std::vector<NSPredicate*>& subpredicates) override;

protected:
    KeyPathRowTemplate_XB(const char* word, CFStringRef keyPath, NSTextViewAutocompleteTypes_XB completion);
    NSTextFieldFindWindow_XB* f_rightTextField();

private:
    const char* word_;
    CFStringRef keyPath_;
    NSTextViewAutocompleteTypes_XB completion_;
    CFRef<NSPopUpButton*> m_leftPopup;
    CFRef<NSPopUpButton*> m_operatorsPopup;
    CFRef<NSTextFieldFindWindow_XB*> m_rightTextField;
};

class RowNameRowTemplate_XB final : public KeyPathRowTemplate_XB {
public:
    RowNameRowTemplate_XB();
    NSPredicateEditorRowTemplate* copyWithZone() const override;
};

class InstanceNoteRowTemplate_XB final : public KeyPathRowTemplate_XB {
public:
    InstanceNoteRowTemplate_XB();
    NSPredicateEditorRowTemplate* copyWithZone() const override;
};

class LabelRowTemplate_XB final : public NSPredicateEditorRowTemplate {
public:
    LabelRowTemplate_XB() = default;
    std::vector<NSView*> templateViews() override;
    // 2 for a comparison (NOT stripped) with the ANY modifier, whatever its key path; else 0.
    double matchForPredicate(NSPredicate* predicate) override;
    void setPredicate(NSPredicate* predicate) override;
    NSPredicate* predicateWithSubpredicates(const std::vector<NSPredicate*>& subpredicates) override;
    NSPredicateEditorRowTemplate* copyWithZone() const override;

private:
    CFRef<NSPopUpButton*> m_leftmostPopup;
    CFRef<NSPopUpButton*> m_labelOperators;
    CFRef<NSTextFieldFindWindow_XB*> m_labelField;
    CFRef<NSPopUpButton*> m_rightmostPopup;
};

class LabelGroupRowTemplate_XB final : public NSPredicateEditorRowTemplate {
public:
    LabelGroupRowTemplate_XB() = default;
    std::vector<NSView*> templateViews() override;
    // 3 for count of a subquery whose predicate has exactly two parts, compared > ; else 0.
    double matchForPredicate(NSPredicate* predicate) override;
    void setPredicate(NSPredicate* predicate) override;
    NSPredicate* predicateWithSubpredicates(const std::vector<NSPredicate*>& subpredicates) override;
    NSPredicateEditorRowTemplate* copyWithZone() const override;

private:
    CFRef<NSPopUpButton*> m_leftmostPopup;
    CFRef<NSPopUpButton*> m_labelOperators;
    CFRef<NSTextFieldFindWindow_XB*> m_labelField;
    CFRef<NSPopUpButton*> m_groupPopup;
    CFRef<NSPopUpButton*> m_groupOperators;
    CFRef<NSTextFieldFindWindow_XB*> m_groupField;
};

// The row of the text criteria over sheet cells: a popup of what to compare ("Cell text", "Cell
// script", "Column title"), the operator and a plain value field (no completion).
class TextSearchRowTemplate_XB final : public NSPredicateEditorRowTemplate {
public:
    TextSearchRowTemplate_XB() = default;
    std::vector<NSView*> templateViews() override;
    // 2 for a comparison (NOT stripped) of one of its key paths; else 0.
    double matchForPredicate(NSPredicate* predicate) override;
    void setPredicate(NSPredicate* predicate) override;
    NSPredicateEditorRowTemplate* copyWithZone() const override;
    NSPredicate* predicateWithSubpredicates(const std::vector<NSPredicate*>& subpredicates) override;

    // The key paths with their translated titles, in the popup's order.
    static std::vector<std::pair<CFStringRef, CFRef<CFStringRef>>> prv_keyPathsAndText();
    static bool prv_handlesKeyPath(CFStringRef keyPath);
    // The key path of the title; without exactly one, the table's last (with a warning).
    static CFStringRef prv_keyPathForText(CFStringRef text);

private:
    CFRef<NSPopUpButton*> m_leftPopup;
    CFRef<NSPopUpButton*> m_operatorsPopup;
    CFRef<NSTextField*> m_rightTextField;
};
