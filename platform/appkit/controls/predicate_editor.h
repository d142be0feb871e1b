// Predicate editor: a predicate shown and edited as rows. A compound row (Any, All or None of the
// rows under it) holds simple rows and further compound rows, indented one step per level; each
// row is drawn and read by a copy of one of the editor's row templates, the one that answers the
// highest match for the predicate the row shows.
//
// Row templates give their views (owned by the template), match a predicate (0 for none), show
// one (setPredicate) and build one from their controls. Popups of a single item stand for the
// template's fixed words: where several templates agree on every earlier view, the editor lists
// all their words at that place in one popup, and choosing another word turns the row into the
// template it names. Every row but the first has a remove button, every row an add button: a
// compound row's adds a simple row as its first child, a simple row's one after itself, each
// showing the default predicate for new rows. The editor's text fields send the field action set
// on the editor. Every change of the rows (and of their layout) posts
// NSRuleEditorRowsDidChangeNotification with the editor as object. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/cf/predicate.h"

#include <vector>

extern const CFStringRef NSRuleEditorRowsDidChangeNotification;

class NSPredicateEditorRowTemplate : public NSObject {
public:
    // The views of the row, in order, made on first request; owned by the template.
    virtual std::vector<NSView*> templateViews() = 0;
    virtual double matchForPredicate(NSPredicate* predicate) = 0;
    virtual void setPredicate(NSPredicate* predicate) = 0;
    // The predicate the controls show (the caller releases it); a compound row's from its rows'.
    virtual NSPredicate* predicateWithSubpredicates(const std::vector<NSPredicate*>& subpredicates) = 0;
    // The parts of the predicate that rows under this one show; empty for a simple row.
    virtual std::vector<NSPredicate*> displayableSubpredicatesOfPredicate(NSPredicate* predicate) { return {}; }
    // A new template of the same kind with new views (the caller releases it).
    virtual NSPredicateEditorRowTemplate* copyWithZone() const = 0;
    CFTypeID typeID() const override;
};

// Any (OR), All (AND) and None (NOT of OR) of the rows under it.
class NSCompoundPredicateRowTemplate : public NSPredicateEditorRowTemplate {
public:
    // The creator holds one reference.
    NSCompoundPredicateRowTemplate();
    std::vector<NSView*> templateViews() override;
    // 1 for a compound predicate (a NOT only over a compound or more than one part); else 0.
    double matchForPredicate(NSPredicate* predicate) override;
    void setPredicate(NSPredicate* predicate) override;
    NSPredicate* predicateWithSubpredicates(const std::vector<NSPredicate*>& subpredicates) override;
    std::vector<NSPredicate*> displayableSubpredicatesOfPredicate(NSPredicate* predicate) override;
    NSPredicateEditorRowTemplate* copyWithZone() const override { return new NSCompoundPredicateRowTemplate; }

private:
    CFRef<NSPopUpButton*> kind_;
    CFRef<NSTextField*> words_;
};

class NSPredicateEditor : public NSControl {
public:
    // The creator holds one reference. No templates, no rows.
    explicit NSPredicateEditor(NSRect frame);
    ~NSPredicateEditor() override;
    bool isFlipped() const override { return true; }

    // The first compound template in the list shows compound rows; the others simple rows.
    void setRowTemplates(const std::vector<NSPredicateEditorRowTemplate*>& templates);
    const std::vector<CFRef<NSPredicateEditorRowTemplate*>>& rowTemplates() const { return templates_; }
    void setP_defaultPredicateForNewRow(NSPredicate* predicate);
    // The target and action of every text field of the rows.
    void setFieldTarget_action(NSResponder* target, CFStringRef action);

    // The predicate of the rows (the caller releases it); null without rows.
    NSPredicate* copyObjectValue() const;
    // Rows for the predicate; one that is not compound shows under an Any row. Null: no rows.
    void setObjectValue(NSPredicate* predicate);

    NSInteger numberOfRows() const { return static_cast<NSInteger>(rows_.size()); }
    CGFloat rowHeight() const { return kRowHeight; }
    bool isCompoundRow(NSInteger row) const;
    // The compound row holding the row; -1 for the first row or an index out of range.
    NSInteger parentRowForRow(NSInteger row) const;
    // The template copy of the row (not owned by the caller); null out of range.
    NSPredicateEditorRowTemplate* templateOfRow(NSInteger row) const;
    // A new row at the index under the parent row: compound (with no rows) or simple with the
    // default predicate for new rows. False when the index or parent does not fit.
    bool insertRowAtIndex_compound_asSubrowOfRow(NSInteger index, bool compound, NSInteger parent);
    // Removes the row and the rows under it; the first row stays. False when nothing was removed.
    bool removeRowAtIndex(NSInteger row);
    // The add and remove buttons of the row (remove null for the first row).
    NSButton* addButtonOfRow(NSInteger row) const;
    NSButton* removeButtonOfRow(NSInteger row) const;

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    void setFrame(NSRect frame) override;

    static constexpr CGFloat kRowHeight = 25;

private:
    struct Row {
        CFRef<NSPredicateEditorRowTemplate*> rowTemplate;
        size_t prototype;   // index in templates_
        int depth;
        CFRef<NSButton*> add;
        CFRef<NSButton*> remove;
    };

    size_t bestTemplateFor(NSPredicate* predicate, double* match) const;
    void addRowsFor(NSPredicate* predicate, int depth);
    Row makeRow(size_t prototype, int depth, NSPredicate* predicate);
    NSPredicate* copyPredicateOfRow(size_t row) const;
    std::vector<size_t> childRows(size_t row) const;
    void mergeWords(Row& row);
    void wordChosen(NSPopUpButton* popup);
    void layoutRows();
    void rowsChanged();
    bool isCompoundTemplate(size_t prototype) const;

    std::vector<CFRef<NSPredicateEditorRowTemplate*>> templates_;
    // Per template, per view: the word of a single-item popup, or null.
    std::vector<std::vector<CFRef<CFStringRef>>> words_;
    std::vector<Row> rows_;
    CFRef<NSPredicate*> defaultPredicate_;
    NSResponder* fieldTarget_ = nullptr;
    CFRef<CFStringRef> fieldAction_;
};
