#include "analysis/search/predicate_row_templates.h"

#include "core/text/translation.h"
#include "platform/cf/number.h"
#include "core/logging.h"

#include <algorithm>

namespace {

constexpr CGFloat kSmallFontSize = 11;

CFRef<CFStringRef> translated(const char* english)
{
    auto source = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    return CFRef<CFStringRef>::retain(KQTranslate(source.get(), nullptr));
}

CFRef<NSPopUpButton*> wordPopup(const char* word)
{
    auto popup = CFRef<NSPopUpButton*>::adopt(new NSPopUpButton(NSMakeRect(0, 0, 1, 1), false));
    popup->addItemWithTitle(translated(word).get());
    popup->sizeToFit();
    return popup;
}

CFRef<NSPopUpButton*> operatorPopup()
{
    auto popup = CFRef<NSPopUpButton*>::adopt(PopUpButtonWithAllOperators_XB());
    popup->sizeToFit();
    return popup;
}

CFRef<NSTextFieldFindWindow_XB*> valueField(NSTextViewAutocompleteTypes_XB type)
{
    auto field = CFRef<NSTextFieldFindWindow_XB*>::adopt(new NSTextFieldFindWindow_XB(type));
    MakeTextFieldSmall_XB(field.get());
    return field;
}

// The operator the popup shows; "is" when the popup's title is not in the table.
OperatorDict_XB selectedOperator(NSPopUpButton* popup)
{
    OperatorDict_XB found{};
    if (!OperatorDictForText_XB(popup->titleOfSelectedItem(), &found))
        found = AllOperatorDicts_XB().front();
    return found;
}

// keyPath <op> 'text' with the modifier, wrapped in NOT for a negated operator; the caller releases it.
NSPredicate* comparisonOf(CFStringRef keyPath, CFStringRef text, NSComparisonPredicateModifier modifier,
                          const OperatorDict_XB& op)
{
    auto left = CFRef<NSExpression*>::adopt(NSExpression::expressionForKeyPath(keyPath));
    auto right = CFRef<NSExpression*>::adopt(NSExpression::expressionForConstantValue(text));
    auto comparison = CFRef<NSPredicate*>::adopt(
        NSComparisonPredicate::initWithLeftExpression(left.get(), right.get(), modifier, op.type, 0));
    if (op.negated)
        return NegatePredicate_XB(comparison.get());
    comparison->retain();
    return comparison.get();
}

// The right-hand text of the comparison into the field; one that is not a string empties it.
void showRightConstant(NSComparisonPredicate* comparison, NSTextField* field)
{
    NSExpression* right = comparison->rightExpression();
    CFTypeRef value = right->expressionType() == NSConstantValueExpressionType ? right->constantValue() : nullptr;
    if (!value || CFGetTypeID(value) != CFStringGetTypeID()) {
        XBLogWarning("The right side of the criterion is not a text; the field is left empty");
        field->setStringValue(CFSTR(""));
        return;
    }
    field->setStringValue(static_cast<CFStringRef>(value));
}

// The subquery predicate of count:(SUBQUERY(..., two parts)) > x, or null.
NSCompoundPredicate* labelGroupParts(NSPredicate* predicate)
{
    auto* comparison = dynamic_cast<NSComparisonPredicate*>(predicate);
    if (!comparison || comparison->predicateOperatorType() != NSGreaterThanPredicateOperatorType)
        return nullptr;
    NSExpression* left = comparison->leftExpression();
    if (left->expressionType() != NSFunctionExpressionType || !left->operand() ||
        left->operand()->expressionType() != NSSubqueryExpressionType)
        return nullptr;
    auto* parts = dynamic_cast<NSCompoundPredicate*>(left->operand()->predicate());
    return parts && parts->subpredicates().size() == 2 ? parts : nullptr;
}

// A new template of the same kind whose fields are as wide as the original's.
template <class Template>
NSPredicateEditorRowTemplate* copyKeepingWidths(const Template& original)
{
    auto* copy = new Template;
    CopyTextFieldWidths_XB(const_cast<Template*>(&original), copy);
    return copy;
}

}  // namespace

std::vector<OperatorDict_XB> AllOperatorDicts_XB()
{
    return {
        {translated("is"), NSLikePredicateOperatorType, false},
        {translated("is not"), NSLikePredicateOperatorType, true},
        {translated("contains"), NSContainsPredicateOperatorType, false},
        {translated("does not contain"), NSContainsPredicateOperatorType, true},
        {translated("begins with"), NSBeginsWithPredicateOperatorType, false},
        {translated("ends with"), NSEndsWithPredicateOperatorType, false},
    };
}

bool OperatorDictForText_XB(CFStringRef text, OperatorDict_XB* found)
{
    for (OperatorDict_XB& entry : AllOperatorDicts_XB())
        if (text && CFEqual(entry.text.get(), text)) {
            *found = std::move(entry);
            return true;
        }
    return false;
}

NSPopUpButton* PopUpButtonWithAllOperators_XB()
{
    auto* popup = new NSPopUpButton(NSMakeRect(0, 0, 1, 1), false);
    for (const OperatorDict_XB& entry : AllOperatorDicts_XB())
        popup->addItemWithTitle(entry.text.get());
    popup->selectItemAtIndex(0);
    return popup;
}

void SelectOperatorInPopUpButton_XB(NSPopUpButton* popup, NSPredicateOperatorType type, bool negated)
{
    for (const OperatorDict_XB& entry : AllOperatorDicts_XB()) {
        if (entry.type != type || entry.negated != negated)
            continue;
        if (!popup->selectItemWithTitle(entry.text.get()))
            XBLogWarning("The operator popup has no item %@", entry.text.get());
        return;
    }
    XBLogWarning("No operator for the type %d%s", static_cast<int>(type), negated ? " negated" : "");
}

NSPredicate* StripNegationFromComparisonPredicate_XB(NSPredicate* predicate, bool* negated)
{
    auto* compound = dynamic_cast<NSCompoundPredicate*>(predicate);
    NSPredicate* inner = compound && compound->compoundPredicateType() == NSNotPredicateType &&
                                 compound->subpredicates().size() == 1
                             ? compound->subpredicates().front().get()
                             : nullptr;
    const bool stripped = dynamic_cast<NSComparisonPredicate*>(inner) != nullptr;
    if (negated)
        *negated = stripped;
    return stripped ? inner : predicate;
}

NSPredicate* NegatePredicate_XB(NSPredicate* predicate)
{
    return NSCompoundPredicate::initWithType_subpredicates(NSNotPredicateType, {predicate});
}

void MakeTextFieldSmall_XB(NSTextField* field)
{
    field->setFontSize(kSmallFontSize);
    field->sizeToFit();
}

void CopyTextFieldWidths_XB(NSPredicateEditorRowTemplate* source, NSPredicateEditorRowTemplate* target)
{
    const std::vector<NSView*> from = source->templateViews();
    const std::vector<NSView*> to = target->templateViews();
    if (from.size() != to.size())
        return;
    for (size_t i = 0; i < from.size(); ++i)
        if (dynamic_cast<NSTextField*>(from[i]) && dynamic_cast<NSTextField*>(to[i]))
            to[i]->setFrame(from[i]->frame());
}

// ---- NSTextFieldFindWindow_XB

NSTextFieldFindWindow_XB::NSTextFieldFindWindow_XB(NSTextViewAutocompleteTypes_XB type)
    : NSTextViewAutocomplete_XB(NSMakeRect(0, 0, 100, 22))
{
    setP_autocompleteType(type);
}

void NSTextFieldFindWindow_XB::setObjectValue(CFTypeRef value)
{
    if (!value || CFGetTypeID(value) != CFStringGetTypeID()) {
        XBLogError("A find field takes texts only");
        return;
    }
    setStringValue(static_cast<CFStringRef>(value));
}

// ---- Code and instance note rows

KeyPathRowTemplate_XB::KeyPathRowTemplate_XB(const char* word, CFStringRef keyPath,
                                             NSTextViewAutocompleteTypes_XB completion)
    : word_(word), keyPath_(keyPath), completion_(completion)
{
}

NSTextFieldFindWindow_XB* KeyPathRowTemplate_XB::f_rightTextField()
{
    templateViews();
    return m_rightTextField.get();
}

std::vector<NSView*> KeyPathRowTemplate_XB::templateViews()
{
    if (!m_leftPopup) {
        m_leftPopup = wordPopup(word_);
        m_operatorsPopup = operatorPopup();
        m_rightTextField = valueField(completion_);
    }
    return {m_leftPopup.get(), m_operatorsPopup.get(), m_rightTextField.get()};
}

double KeyPathRowTemplate_XB::matchForPredicate(NSPredicate* predicate)
{
    auto* comparison = dynamic_cast<NSComparisonPredicate*>(StripNegationFromComparisonPredicate_XB(predicate, nullptr));
    NSExpression* left = comparison ? comparison->leftExpression() : nullptr;
    return left && left->expressionType() == NSKeyPathExpressionType && CFEqual(left->keyPath(), keyPath_) ? 2 : 0;
}

void KeyPathRowTemplate_XB::setPredicate(NSPredicate* predicate)
{
    templateViews();
    bool negated = false;
    auto* comparison = dynamic_cast<NSComparisonPredicate*>(StripNegationFromComparisonPredicate_XB(predicate, &negated));
    if (!comparison)
        return;
    SelectOperatorInPopUpButton_XB(m_operatorsPopup.get(), comparison->predicateOperatorType(), negated);
    showRightConstant(comparison, m_rightTextField.get());
    m_leftPopup->selectItemAtIndex(0);
}

NSPredicate* KeyPathRowTemplate_XB::predicateWithSubpredicates(const std::vector<NSPredicate*>&)
{
    templateViews();
    return comparisonOf(keyPath_, m_rightTextField->stringValue(), NSDirectPredicateModifier,
                        selectedOperator(m_operatorsPopup.get()));
}

RowNameRowTemplate_XB::RowNameRowTemplate_XB()
    : KeyPathRowTemplate_XB("Code", CFSTR("p_code"), NSTextViewAutocompleteRowNames_XB)
{
}

NSPredicateEditorRowTemplate* RowNameRowTemplate_XB::copyWithZone() const
{
    return copyKeepingWidths(*this);
}

InstanceNoteRowTemplate_XB::InstanceNoteRowTemplate_XB()
    : KeyPathRowTemplate_XB("Instance Note", CFSTR("p_instanceNote"), NSTextViewAutocompleteRowNames_XB)
{
}

NSPredicateEditorRowTemplate* InstanceNoteRowTemplate_XB::copyWithZone() const
{
    return copyKeepingWidths(*this);
}

// ---- Label rows

std::vector<NSView*> LabelRowTemplate_XB::templateViews()
{
    if (!m_leftmostPopup) {
        m_leftmostPopup = wordPopup("Label");
        m_labelOperators = operatorPopup();
        m_labelField = valueField(NSTextViewAutocompleteLabels_XB);
        m_rightmostPopup = wordPopup("from any group");
    }
    return {m_leftmostPopup.get(), m_labelOperators.get(), m_labelField.get(), m_rightmostPopup.get()};
}

double LabelRowTemplate_XB::matchForPredicate(NSPredicate* predicate)
{
    auto* comparison = dynamic_cast<NSComparisonPredicate*>(StripNegationFromComparisonPredicate_XB(predicate, nullptr));
    return comparison && comparison->comparisonPredicateModifier() == NSAnyPredicateModifier ? 2 : 0;
}

void LabelRowTemplate_XB::setPredicate(NSPredicate* predicate)
{
    templateViews();
    bool negated = false;
    auto* comparison = dynamic_cast<NSComparisonPredicate*>(StripNegationFromComparisonPredicate_XB(predicate, &negated));
    if (!comparison)
        return;
    SelectOperatorInPopUpButton_XB(m_labelOperators.get(), comparison->predicateOperatorType(), negated);
    showRightConstant(comparison, m_labelField.get());
    m_leftmostPopup->selectItemAtIndex(0);
    m_rightmostPopup->selectItemAtIndex(0);
}

NSPredicate* LabelRowTemplate_XB::predicateWithSubpredicates(const std::vector<NSPredicate*>&)
{
    templateViews();
    return comparisonOf(CFSTR("p_allLabels.name"), m_labelField->stringValue(), NSAnyPredicateModifier,
                        selectedOperator(m_labelOperators.get()));
}

NSPredicateEditorRowTemplate* LabelRowTemplate_XB::copyWithZone() const
{
    return copyKeepingWidths(*this);
}

std::vector<NSView*> LabelGroupRowTemplate_XB::templateViews()
{
    if (!m_leftmostPopup) {
        m_leftmostPopup = wordPopup("Label");
        m_labelOperators = operatorPopup();
        m_labelField = valueField(NSTextViewAutocompleteLabels_XB);
        m_groupPopup = wordPopup("and group");
        m_groupOperators = operatorPopup();
        m_groupField = valueField(NSTextViewAutocompleteLabelGroups_XB);
    }
    return {m_leftmostPopup.get(), m_labelOperators.get(), m_labelField.get(),
            m_groupPopup.get(),    m_groupOperators.get(), m_groupField.get()};
}

double LabelGroupRowTemplate_XB::matchForPredicate(NSPredicate* predicate)
{
    return labelGroupParts(predicate) ? 3 : 0;
}

void LabelGroupRowTemplate_XB::setPredicate(NSPredicate* predicate)
{
    templateViews();
    NSCompoundPredicate* parts = labelGroupParts(predicate);
    if (!parts) {
        XBLogError("set a predicate that this template can't handle");
        return;
    }
    const auto show = [](NSPredicate* part, NSPopUpButton* operators, NSTextFieldFindWindow_XB* field) {
        bool negated = false;
        auto* comparison = dynamic_cast<NSComparisonPredicate*>(StripNegationFromComparisonPredicate_XB(part, &negated));
        if (!comparison)
            return;
        SelectOperatorInPopUpButton_XB(operators, comparison->predicateOperatorType(), negated);
        NSExpression* right = comparison->rightExpression();
        field->setObjectValue(right->expressionType() == NSConstantValueExpressionType ? right->constantValue() : nullptr);
    };
    show(parts->subpredicates()[0].get(), m_labelOperators.get(), m_labelField.get());
    show(parts->subpredicates()[1].get(), m_groupOperators.get(), m_groupField.get());
    m_leftmostPopup->selectItemAtIndex(0);
    m_groupPopup->selectItemAtIndex(0);
}

NSPredicate* LabelGroupRowTemplate_XB::predicateWithSubpredicates(const std::vector<NSPredicate*>&)
{
    templateViews();
    auto label = CFRef<NSPredicate*>::adopt(comparisonOf(CFSTR("$X.name"), m_labelField->stringValue(),
                                                         NSDirectPredicateModifier, selectedOperator(m_labelOperators.get())));
    auto group = CFRef<NSPredicate*>::adopt(comparisonOf(CFSTR("$X.p_labelGroup"), m_groupField->stringValue(),
                                                         NSDirectPredicateModifier, selectedOperator(m_groupOperators.get())));
    auto both = CFRef<NSPredicate*>::adopt(NSCompoundPredicate::initWithType_subpredicates(NSAndPredicateType, {label.get(), group.get()}));
    auto labels = CFRef<NSExpression*>::adopt(NSExpression::expressionForKeyPath(CFSTR("p_allLabels")));
    auto subquery = CFRef<NSExpression*>::adopt(NSExpression::expressionForSubquery(labels.get(), CFSTR("X"), both.get()));
    auto count = CFRef<NSExpression*>::adopt(NSExpression::expressionForFunction(CFSTR("count:"), subquery.get()));
    const SInt32 zero = 0;
    auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &zero));
    auto none = CFRef<NSExpression*>::adopt(NSExpression::expressionForConstantValue(number.get()));
    return NSComparisonPredicate::initWithLeftExpression(count.get(), none.get(), NSDirectPredicateModifier,
                                                         NSGreaterThanPredicateOperatorType, 0);
}

NSPredicateEditorRowTemplate* LabelGroupRowTemplate_XB::copyWithZone() const
{
    return copyKeepingWidths(*this);
}

// ---- Sheet cell rows

std::vector<std::pair<CFStringRef, CFRef<CFStringRef>>> TextSearchRowTemplate_XB::prv_keyPathsAndText()
{
    return {
        {CFSTR("p_cellText"), translated("Cell text")},
        {CFSTR("p_cellScript"), translated("Cell script")},
        {CFSTR("p_column.p_columnTitle"), translated("Column title")},
    };
}

bool TextSearchRowTemplate_XB::prv_handlesKeyPath(CFStringRef keyPath)
{
    const auto table = prv_keyPathsAndText();
    return keyPath && std::any_of(table.begin(), table.end(), [&](const auto& entry) { return CFEqual(entry.first, keyPath); });
}

CFStringRef TextSearchRowTemplate_XB::prv_keyPathForText(CFStringRef text)
{
    const auto table = prv_keyPathsAndText();
    const auto titled = [&](const auto& entry) { return text && CFEqual(entry.second.get(), text); };
    if (std::count_if(table.begin(), table.end(), titled) != 1) {
        XBLogWarning("No single key path for the title %@", text ? text : CFSTR(""));
        return table.back().first;
    }
    return std::find_if(table.begin(), table.end(), titled)->first;
}

std::vector<NSView*> TextSearchRowTemplate_XB::templateViews()
{
    if (!m_leftPopup) {
        m_leftPopup = CFRef<NSPopUpButton*>::adopt(new NSPopUpButton(NSMakeRect(0, 0, 1, 1), false));
        for (const auto& [keyPath, title] : prv_keyPathsAndText())
            m_leftPopup->addItemWithTitle(title.get());
        m_leftPopup->selectItemAtIndex(0);
        m_leftPopup->sizeToFit();
        m_operatorsPopup = operatorPopup();
        m_rightTextField = CFRef<NSTextField*>::adopt(new NSTextField(NSMakeRect(0, 0, 100, 22)));
        MakeTextFieldSmall_XB(m_rightTextField.get());
    }
    return {m_leftPopup.get(), m_operatorsPopup.get(), m_rightTextField.get()};
}

double TextSearchRowTemplate_XB::matchForPredicate(NSPredicate* predicate)
{
    auto* comparison = dynamic_cast<NSComparisonPredicate*>(StripNegationFromComparisonPredicate_XB(predicate, nullptr));
    NSExpression* left = comparison ? comparison->leftExpression() : nullptr;
    return left && left->expressionType() == NSKeyPathExpressionType && prv_handlesKeyPath(left->keyPath()) ? 2 : 0;
}

void TextSearchRowTemplate_XB::setPredicate(NSPredicate* predicate)
{
    templateViews();
    bool negated = false;
    auto* comparison = dynamic_cast<NSComparisonPredicate*>(StripNegationFromComparisonPredicate_XB(predicate, &negated));
    if (!comparison)
        return;
    for (const auto& [keyPath, title] : prv_keyPathsAndText())
        if (comparison->leftExpression()->expressionType() == NSKeyPathExpressionType &&
            CFEqual(comparison->leftExpression()->keyPath(), keyPath))
            m_leftPopup->selectItemWithTitle(title.get());
    SelectOperatorInPopUpButton_XB(m_operatorsPopup.get(), comparison->predicateOperatorType(), negated);
    showRightConstant(comparison, m_rightTextField.get());
}

NSPredicate* TextSearchRowTemplate_XB::predicateWithSubpredicates(const std::vector<NSPredicate*>&)
{
    templateViews();
    return comparisonOf(prv_keyPathForText(m_leftPopup->titleOfSelectedItem()), m_rightTextField->stringValue(),
                        NSDirectPredicateModifier, selectedOperator(m_operatorsPopup.get()));
}

NSPredicateEditorRowTemplate* TextSearchRowTemplate_XB::copyWithZone() const
{
    return copyKeepingWidths(*this);
}
