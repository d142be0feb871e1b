// A column of small "⋯" buttons at the right edge of a criteria editor, one per row: each adds,
// below its row, a new group (Any of the following) holding one new criterion, inside the row when
// it is a group itself, else beside it. The column's view sits between the editor and its scroll
// view, draws the editor's row lines across its whole width and follows every change of the rows.
// Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/controls/predicate_editor.h"
#include "platform/appkit/views/view_controller.h"

#include <vector>

class PredicateEditorBackgroundMimickView_XB : public NSView {
public:
    explicit PredicateEditorBackgroundMimickView_XB(NSRect frame) : NSView(frame) {}
    bool isFlipped() const override { return true; }
    CGFloat p_rowHeight() const { return m_rowHeight; }
    void setP_rowHeight(CGFloat height) { m_rowHeight = height; }
    // A middle grey line above every row boundary and a light one below it; a dark bottom edge.
    void drawRect(NSRect dirtyRect) override;

private:
    CGFloat m_rowHeight = 10;
};

class PredicateEditorButtonColumn_XB : public NSViewController {
public:
    // The creator holds one reference.
    PredicateEditorButtonColumn_XB() = default;
    ~PredicateEditorButtonColumn_XB() override;

    NSPredicateEditor* p_predicateEditor() const { return m_predEditor.get(); }
    // Gives the old editor back to its scroll view, then takes the new one (null: none) into the
    // column's view.
    void setP_predicateEditor(NSPredicateEditor* editor);
    // The buttons, the one of row i at index i.
    const std::vector<CFRef<NSButton*>>& p_buttons() const { return m_allButtons; }

    void loadView() override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

private:
    void prv_attachToPredicateEditor(NSPredicateEditor* editor);
    void prv_detachFromPredicateEditor(NSPredicateEditor* editor);
    void prv_layoutButtonsForPredicateEditor();
    CFRef<NSButton*> prv_makeButtonForRow(NSInteger row);
    void prv_positionButtonBasedOnTag(NSButton* button);
    static CGFloat prv_buttonBarWidth();
    void prv_buttonWasClicked(NSButton* button);

    CFRef<NSPredicateEditor*> m_predEditor;
    std::vector<CFRef<NSButton*>> m_allButtons;
    NSNotificationCenter::Token observation_ = 0;
};
