#include "platform/appkit/controls/predicate_editor.h"

#include "platform/appkit/services/notification_center.h"

#include <algorithm>

namespace {

constexpr CFTypeID kRowTemplateTypeID = 0x50524554;   // 'PRET'
constexpr CGFloat kIndent = 16;
constexpr CGFloat kGap = 4;
constexpr CGFloat kButtonSize = 20;
constexpr CGFloat kMinimumLastFieldWidth = 80;
const CFStringRef kAddRowAction = CFSTR("prv_addRow:");
const CFStringRef kRemoveRowAction = CFSTR("prv_removeRow:");
const CFStringRef kWordChosenAction = CFSTR("prv_wordChosen:");
const CFStringRef kCompoundTitles[] = {CFSTR("Any"), CFSTR("All"), CFSTR("None")};

bool sameWord(CFStringRef a, CFStringRef b)
{
    return a == b || (a && b && CFEqual(a, b));
}

CFRef<NSButton*> rowButton(CFStringRef title, CFStringRef action, NSResponder* target)
{
    auto button = CFRef<NSButton*>::adopt(new NSButton(NSMakeRect(0, 0, kButtonSize, kButtonSize)));
    button->setTitle(title);
    button->setTarget(target);
    button->setAction(action);
    return button;
}

}  // namespace

const CFStringRef NSRuleEditorRowsDidChangeNotification = CFSTR("NSRuleEditorRowsDidChangeNotification");

CFTypeID NSPredicateEditorRowTemplate::typeID() const
{
    return kRowTemplateTypeID;
}

// ---- NSCompoundPredicateRowTemplate

NSCompoundPredicateRowTemplate::NSCompoundPredicateRowTemplate() = default;

std::vector<NSView*> NSCompoundPredicateRowTemplate::templateViews()
{
    if (!kind_) {
        kind_ = CFRef<NSPopUpButton*>::adopt(new NSPopUpButton(NSMakeRect(0, 0, 1, 1), false));
        for (CFStringRef title : kCompoundTitles)
            kind_->addItemWithTitle(title);
        kind_->sizeToFit();
        words_ = CFRef<NSTextField*>::retain(NSTextField::labelWithString(CFSTR("of the following are true")));
    }
    return {kind_.get(), words_.get()};
}

double NSCompoundPredicateRowTemplate::matchForPredicate(NSPredicate* predicate)
{
    auto* compound = dynamic_cast<NSCompoundPredicate*>(predicate);
    if (!compound)
        return 0;
    if (compound->compoundPredicateType() == NSNotPredicateType)
        return dynamic_cast<NSCompoundPredicate*>(compound->subpredicates().front().get()) ? 1 : 0;
    return 1;
}

void NSCompoundPredicateRowTemplate::setPredicate(NSPredicate* predicate)
{
    templateViews();
    auto* compound = dynamic_cast<NSCompoundPredicate*>(predicate);
    if (!compound)
        return;
    switch (compound->compoundPredicateType()) {
    case NSOrPredicateType: kind_->selectItemAtIndex(0); break;
    case NSAndPredicateType: kind_->selectItemAtIndex(1); break;
    case NSNotPredicateType: kind_->selectItemAtIndex(2); break;
    }
}

NSPredicate* NSCompoundPredicateRowTemplate::predicateWithSubpredicates(const std::vector<NSPredicate*>& subpredicates)
{
    templateViews();
    const NSInteger kind = kind_->indexOfSelectedItem();
    if (kind == 1)
        return NSCompoundPredicate::initWithType_subpredicates(NSAndPredicateType, subpredicates);
    auto any = CFRef<NSPredicate*>::adopt(NSCompoundPredicate::initWithType_subpredicates(NSOrPredicateType, subpredicates));
    if (kind != 2) {
        any->retain();
        return any.get();
    }
    return NSCompoundPredicate::initWithType_subpredicates(NSNotPredicateType, {any.get()});
}

std::vector<NSPredicate*> NSCompoundPredicateRowTemplate::displayableSubpredicatesOfPredicate(NSPredicate* predicate)
{
    auto* compound = dynamic_cast<NSCompoundPredicate*>(predicate);
    if (!compound)
        return {};
    if (compound->compoundPredicateType() == NSNotPredicateType)
        compound = dynamic_cast<NSCompoundPredicate*>(compound->subpredicates().front().get());
    std::vector<NSPredicate*> parts;
    for (const auto& sub : compound->subpredicates())
        parts.push_back(sub.get());
    return parts;
}

// ---- NSPredicateEditor

NSPredicateEditor::NSPredicateEditor(NSRect frame) : NSControl(frame) {}

NSPredicateEditor::~NSPredicateEditor()
{
    for (const Row& row : rows_) {
        row.add->setTarget(nullptr);
        if (row.remove)
            row.remove->setTarget(nullptr);
    }
}

void NSPredicateEditor::setRowTemplates(const std::vector<NSPredicateEditorRowTemplate*>& templates)
{
    templates_.clear();
    words_.clear();
    for (NSPredicateEditorRowTemplate* rowTemplate : templates) {
        templates_.push_back(CFRef<NSPredicateEditorRowTemplate*>::retain(rowTemplate));
        std::vector<CFRef<CFStringRef>> words;
        for (NSView* view : rowTemplate->templateViews()) {
            auto* popup = dynamic_cast<NSPopUpButton*>(view);
            words.push_back(popup && popup->numberOfItems() == 1 ? CFRef<CFStringRef>::retain(popup->titleOfSelectedItem())
                                                                 : CFRef<CFStringRef>());
        }
        words_.push_back(std::move(words));
    }
}

void NSPredicateEditor::setP_defaultPredicateForNewRow(NSPredicate* predicate)
{
    defaultPredicate_ = CFRef<NSPredicate*>::retain(predicate);
}

void NSPredicateEditor::setFieldTarget_action(NSResponder* target, CFStringRef action)
{
    fieldTarget_ = target;
    fieldAction_ = CFRef<CFStringRef>::retain(action);
    layoutRows();
}

bool NSPredicateEditor::isCompoundTemplate(size_t prototype) const
{
    return dynamic_cast<NSCompoundPredicateRowTemplate*>(templates_[prototype].get()) != nullptr;
}

size_t NSPredicateEditor::bestTemplateFor(NSPredicate* predicate, double* match) const
{
    size_t best = templates_.size();
    *match = 0;
    for (size_t t = 0; t < templates_.size(); ++t)
        if (const double value = templates_[t]->matchForPredicate(predicate); value > *match) {
            *match = value;
            best = t;
        }
    return best;
}

NSPredicateEditor::Row NSPredicateEditor::makeRow(size_t prototype, int depth, NSPredicate* predicate)
{
    Row row{CFRef<NSPredicateEditorRowTemplate*>::adopt(templates_[prototype]->copyWithZone()), prototype, depth,
            rowButton(CFSTR("+"), kAddRowAction, this), {}};
    if (predicate)
        row.rowTemplate->setPredicate(predicate);
    mergeWords(row);
    return row;
}

void NSPredicateEditor::addRowsFor(NSPredicate* predicate, int depth)
{
    double match = 0;
    const size_t best = bestTemplateFor(predicate, &match);
    if (best == templates_.size())
        return;
    rows_.push_back(makeRow(best, depth, predicate));
    if (isCompoundTemplate(best))
        for (NSPredicate* part : templates_[best]->displayableSubpredicatesOfPredicate(predicate))
            addRowsFor(part, depth + 1);
}

void NSPredicateEditor::setObjectValue(NSPredicate* predicate)
{
    rows_.clear();
    if (predicate) {
        CFRef<NSPredicate*> shown = CFRef<NSPredicate*>::retain(predicate);
        double match = 0;
        if (const size_t best = bestTemplateFor(predicate, &match); best == templates_.size() || !isCompoundTemplate(best))
            shown = CFRef<NSPredicate*>::adopt(NSCompoundPredicate::initWithType_subpredicates(NSOrPredicateType, {predicate}));
        addRowsFor(shown.get(), 0);
    }
    layoutRows();
}

std::vector<size_t> NSPredicateEditor::childRows(size_t row) const
{
    std::vector<size_t> children;
    for (size_t r = row + 1; r < rows_.size() && rows_[r].depth > rows_[row].depth; ++r)
        if (rows_[r].depth == rows_[row].depth + 1)
            children.push_back(r);
    return children;
}

NSPredicate* NSPredicateEditor::copyPredicateOfRow(size_t row) const
{
    std::vector<CFRef<NSPredicate*>> parts;
    std::vector<NSPredicate*> subpredicates;
    for (size_t child : childRows(row))
        if (NSPredicate* part = copyPredicateOfRow(child)) {
            parts.push_back(CFRef<NSPredicate*>::adopt(part));
            subpredicates.push_back(part);
        }
    return rows_[row].rowTemplate->predicateWithSubpredicates(subpredicates);
}

NSPredicate* NSPredicateEditor::copyObjectValue() const
{
    return rows_.empty() ? nullptr : copyPredicateOfRow(0);
}

bool NSPredicateEditor::isCompoundRow(NSInteger row) const
{
    return row >= 0 && row < numberOfRows() && isCompoundTemplate(rows_[static_cast<size_t>(row)].prototype);
}

NSInteger NSPredicateEditor::parentRowForRow(NSInteger row) const
{
    if (row <= 0 || row >= numberOfRows())
        return -1;
    const int depth = rows_[static_cast<size_t>(row)].depth;
    for (NSInteger r = row - 1; r >= 0; --r)
        if (rows_[static_cast<size_t>(r)].depth < depth)
            return r;
    return -1;
}

NSPredicateEditorRowTemplate* NSPredicateEditor::templateOfRow(NSInteger row) const
{
    return row >= 0 && row < numberOfRows() ? rows_[static_cast<size_t>(row)].rowTemplate.get() : nullptr;
}

bool NSPredicateEditor::insertRowAtIndex_compound_asSubrowOfRow(NSInteger index, bool compound, NSInteger parent)
{
    if (!isCompoundRow(parent) || index <= parent || index > numberOfRows())
        return false;
    const int depth = rows_[static_cast<size_t>(parent)].depth + 1;
    if (index < numberOfRows() && rows_[static_cast<size_t>(index)].depth > depth)
        return false;
    size_t prototype = templates_.size();
    double match = 0;
    if (compound) {
        for (size_t t = 0; t < templates_.size() && prototype == templates_.size(); ++t)
            if (isCompoundTemplate(t))
                prototype = t;
    } else if (defaultPredicate_) {
        prototype = bestTemplateFor(defaultPredicate_.get(), &match);
    }
    if (prototype == templates_.size())
        return false;
    rows_.insert(rows_.begin() + index, makeRow(prototype, depth, compound ? nullptr : defaultPredicate_.get()));
    rowsChanged();
    return true;
}

bool NSPredicateEditor::removeRowAtIndex(NSInteger row)
{
    if (row <= 0 || row >= numberOfRows())
        return false;
    const auto first = rows_.begin() + row;
    auto last = first + 1;
    while (last != rows_.end() && last->depth > first->depth)
        ++last;
    rows_.erase(first, last);
    rowsChanged();
    return true;
}

NSButton* NSPredicateEditor::addButtonOfRow(NSInteger row) const
{
    return row >= 0 && row < numberOfRows() ? rows_[static_cast<size_t>(row)].add.get() : nullptr;
}

NSButton* NSPredicateEditor::removeButtonOfRow(NSInteger row) const
{
    return row >= 0 && row < numberOfRows() ? rows_[static_cast<size_t>(row)].remove.get() : nullptr;
}

// Where templates agree on every view before index, the popup at index lists the words of all.
void NSPredicateEditor::mergeWords(Row& row)
{
    const std::vector<NSView*> views = row.rowTemplate->templateViews();
    const auto& own = words_[row.prototype];
    for (size_t index = 0; index < own.size() && index < views.size(); ++index) {
        if (!own[index])
            continue;
        std::vector<CFStringRef> titles;
        for (size_t t = 0; t < templates_.size(); ++t) {
            const auto& other = words_[t];
            if (other.size() <= index || !other[index] || isCompoundTemplate(t))
                continue;
            bool agree = true;
            for (size_t j = 0; j < index && agree; ++j)
                agree = sameWord(other[j].get(), own[j].get());
            if (agree && std::none_of(titles.begin(), titles.end(),
                                      [&](CFStringRef title) { return sameWord(title, other[index].get()); }))
                titles.push_back(other[index].get());
        }
        auto* popup = dynamic_cast<NSPopUpButton*>(views[index]);
        if (!popup || titles.size() < 2)
            continue;
        popup->removeAllItems();
        for (CFStringRef title : titles)
            popup->addItemWithTitle(title);
        popup->selectItemWithTitle(own[index].get());
        popup->sizeToFit();
        popup->setTarget(this);
        popup->setAction(kWordChosenAction);
    }
}

// The row becomes the first template that agrees with it before the popup and has the chosen word
// there; texts typed in fields at the same places stay.
void NSPredicateEditor::wordChosen(NSPopUpButton* popup)
{
    for (Row& row : rows_) {
        const std::vector<NSView*> views = row.rowTemplate->templateViews();
        const auto at = std::find(views.begin(), views.end(), popup);
        if (at == views.end())
            continue;
        const size_t index = static_cast<size_t>(at - views.begin());
        CFStringRef chosen = popup->titleOfSelectedItem();
        const auto& own = words_[row.prototype];
        for (size_t t = 0; t < templates_.size(); ++t) {
            const auto& other = words_[t];
            if (t == row.prototype || other.size() <= index || !sameWord(other[index].get(), chosen))
                continue;
            bool agree = true;
            for (size_t j = 0; j < index && agree; ++j)
                agree = sameWord(other[j].get(), own[j].get());
            if (!agree)
                continue;
            Row changed{CFRef<NSPredicateEditorRowTemplate*>::adopt(templates_[t]->copyWithZone()), t, row.depth, row.add,
                        row.remove};
            const std::vector<NSView*> newViews = changed.rowTemplate->templateViews();
            for (size_t k = 0; k < views.size() && k < newViews.size(); ++k) {
                auto* from = dynamic_cast<NSTextField*>(views[k]);
                auto* to = dynamic_cast<NSTextField*>(newViews[k]);
                if (from && to && from->isEditable() && to->isEditable())
                    to->setStringValue(from->stringValue());
            }
            mergeWords(changed);
            row = std::move(changed);
            rowsChanged();
            return;
        }
        return;
    }
}

void NSPredicateEditor::layoutRows()
{
    const std::vector<NSView*> shown = subviews();
    for (NSView* view : shown)
        view->removeFromSuperview();
    const CGFloat width = frame().size.width;
    for (size_t r = 0; r < rows_.size(); ++r) {
        Row& row = rows_[r];
        const CGFloat top = static_cast<CGFloat>(r) * kRowHeight;
        CGFloat x = kGap + kIndent * row.depth;
        const std::vector<NSView*> views = row.rowTemplate->templateViews();
        const CGFloat buttonsLeft = width - 2 * (kButtonSize + kGap) - kGap;
        for (NSView* view : views) {
            if (auto* field = dynamic_cast<NSTextField*>(view); field && field->isEditable()) {
                field->setTarget(fieldTarget_);
                field->setAction(fieldAction_.get());
                // The last field of a row ends before the row's buttons.
                if (view == views.back() && x + field->frame().size.width > buttonsLeft)
                    field->setFrameSize(NSMakeSize(std::max(kMinimumLastFieldWidth, buttonsLeft - x), field->frame().size.height));
            }
            const NSSize size = view->frame().size;
            view->setFrameOrigin(NSMakePoint(x, top + (kRowHeight - size.height) / 2));
            addSubview(view);
            x += size.width + kGap;
        }
        if (r > 0 && !row.remove)
            row.remove = rowButton(CFSTR("\u2212"), kRemoveRowAction, this);
        if (r == 0)
            row.remove = {};
        const CGFloat buttonTop = top + (kRowHeight - kButtonSize) / 2;
        if (row.remove) {
            row.remove->setFrameOrigin(NSMakePoint(width - 2 * (kButtonSize + kGap), buttonTop));
            addSubview(row.remove.get());
        }
        row.add->setFrameOrigin(NSMakePoint(width - kButtonSize - kGap, buttonTop));
        addSubview(row.add.get());
    }
    NSRect frame = this->frame();
    frame.size.height = std::max<CGFloat>(kRowHeight, static_cast<CGFloat>(rows_.size()) * kRowHeight);
    NSControl::setFrame(frame);
    setNeedsDisplay(true);
    NSNotificationCenter::defaultCenter()->postNotificationName(NSRuleEditorRowsDidChangeNotification, this);
}

void NSPredicateEditor::setFrame(NSRect frame)
{
    const bool wider = frame.size.width != this->frame().size.width;
    NSControl::setFrame(frame);
    if (wider)
        layoutRows();
}

void NSPredicateEditor::rowsChanged()
{
    layoutRows();
    sendAction_to(action(), target());
}

bool NSPredicateEditor::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (action && CFEqual(action, kWordChosenAction)) {
        if (auto* popup = dynamic_cast<NSPopUpButton*>(sender))
            wordChosen(popup);
        return true;
    }
    const bool add = action && CFEqual(action, kAddRowAction);
    const bool remove = action && CFEqual(action, kRemoveRowAction);
    if (!add && !remove)
        return NSControl::tryToPerform_with(action, sender);
    for (NSInteger r = 0; r < numberOfRows(); ++r) {
        const Row& row = rows_[static_cast<size_t>(r)];
        if (remove && sender == row.remove.get())
            return removeRowAtIndex(r), true;
        if (add && sender == row.add.get()) {
            if (isCompoundRow(r))
                insertRowAtIndex_compound_asSubrowOfRow(r + 1, false, r);
            else
                insertRowAtIndex_compound_asSubrowOfRow(r + 1, false, parentRowForRow(r));
            return true;
        }
    }
    return true;
}
