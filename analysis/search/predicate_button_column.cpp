#include "analysis/search/predicate_button_column.h"

#include "platform/appkit/color.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/graphics.h"
#include "core/logging.h"

namespace {

constexpr CGFloat kButtonSide = 20;
constexpr CGFloat kEditorOverlap = 8;
const CFStringRef kButtonClickedAction = CFSTR("prv_buttonWasClicked:");

void strokeLine(CGFloat y, CGFloat width, CGFloat grey)
{
    NSColor::colorWithDeviceRed_green_blue_alpha(grey, grey, grey, 1)->setStroke();
    NSBezierPath* line = NSBezierPath::bezierPath();
    line->moveToPoint(NSMakePoint(0, y));
    line->lineToPoint(NSMakePoint(width, y));
    line->stroke();
}

}  // namespace

void PredicateEditorBackgroundMimickView_XB::drawRect(NSRect)
{
    const NSRect area = bounds();
    const CGFloat light = 248.0 / 255;
    const CGFloat middle = 186.0 / 255;
    const CGFloat dark = 139.0 / 255;
    if (m_rowHeight > 1)
        for (CGFloat y = 0.5; area.size.height > y;) {
            y += m_rowHeight - 1;
            strokeLine(y, area.size.width, middle);
            y += 1;
            strokeLine(y, area.size.width, light);
        }
    strokeLine(area.size.height - 0.5, area.size.width, dark);
}

PredicateEditorButtonColumn_XB::~PredicateEditorButtonColumn_XB()
{
    setP_predicateEditor(nullptr);
}

void PredicateEditorButtonColumn_XB::loadView()
{
    auto view = CFRef<PredicateEditorBackgroundMimickView_XB*>::adopt(
        new PredicateEditorBackgroundMimickView_XB(NSMakeRect(0, 0, 20, 20)));
    view->setP_rowHeight(10);
    view->setAutoresizingMask(NSViewWidthSizable);
    setView(view.get());
}

void PredicateEditorButtonColumn_XB::setP_predicateEditor(NSPredicateEditor* editor)
{
    if (m_predEditor) {
        prv_detachFromPredicateEditor(m_predEditor.get());
        NSNotificationCenter::defaultCenter()->removeObserver(observation_);
        observation_ = 0;
    }
    m_predEditor = CFRef<NSPredicateEditor*>::retain(editor);
    if (!editor)
        return;
    observation_ = NSNotificationCenter::defaultCenter()->addObserver(
        NSRuleEditorRowsDidChangeNotification, editor, [this](const NSNotification&) { prv_layoutButtonsForPredicateEditor(); });
    prv_attachToPredicateEditor(editor);
    prv_layoutButtonsForPredicateEditor();
    static_cast<PredicateEditorBackgroundMimickView_XB*>(view())->setP_rowHeight(editor->rowHeight());
    view()->setNeedsDisplay(true);
}

void PredicateEditorButtonColumn_XB::prv_attachToPredicateEditor(NSPredicateEditor* editor)
{
    if (!editor) {
        XBLogError("predEditor was nil");
        return;
    }
    NSView* column = view();
    if (column->superview()) {
        XBLogWarning("already attached to a predicate editor!");
        column->removeFromSuperview();
    }
    NSScrollView* scroll = NSView_enclosingScrollView(editor);
    if (!scroll) {
        XBLogError("can't find the NSScrollView that the predicate editor is in");
        return;
    }
    NSRect frame = editor->frame();
    column->setFrame(frame);
    editor->retain();
    scroll->setDocumentView(nullptr);
    frame.origin = NSMakePoint(0, 0);
    frame.size.width -= prv_buttonBarWidth() - kEditorOverlap;
    editor->setFrame(frame);
    column->addSubview(editor);
    editor->release();
    scroll->setDocumentView(column);
}

void PredicateEditorButtonColumn_XB::prv_detachFromPredicateEditor(NSPredicateEditor* editor)
{
    if (!editor)
        return;
    NSView* column = view();
    NSScrollView* scroll = NSView_enclosingScrollView(column);
    if (!scroll) {
        XBLogError("can't find the NSScrollView that the predicate editor is in");
        return;
    }
    editor->retain();
    editor->setFrame(column->frame());
    scroll->setDocumentView(nullptr);
    scroll->setDocumentView(editor);
    editor->release();
}

void PredicateEditorButtonColumn_XB::prv_layoutButtonsForPredicateEditor()
{
    for (const CFRef<NSButton*>& button : m_allButtons)
        button->removeFromSuperview();
    const NSInteger rows = m_predEditor ? m_predEditor->numberOfRows() : 0;
    const CGFloat height = m_predEditor ? m_predEditor->rowHeight() : 0;
    if (m_allButtons.size() > static_cast<size_t>(rows))
        m_allButtons.resize(static_cast<size_t>(rows));
    while (m_allButtons.size() < static_cast<size_t>(rows))
        m_allButtons.push_back(prv_makeButtonForRow(static_cast<NSInteger>(m_allButtons.size())));
    NSView* column = view();
    column->setFrameSize(NSMakeSize(column->frame().size.width, height * static_cast<CGFloat>(rows)));
    for (const CFRef<NSButton*>& button : m_allButtons) {
        prv_positionButtonBasedOnTag(button.get());
        column->addSubview(button.get());
    }
    column->setNeedsDisplay(true);
}

CFRef<NSButton*> PredicateEditorButtonColumn_XB::prv_makeButtonForRow(NSInteger row)
{
    auto button = CFRef<NSButton*>::adopt(new NSButton(NSMakeRect(0, 0, kButtonSide, kButtonSide)));
    button->setBezelStyle(NSBezelStyleTexturedRounded);
    button->setTitle(CFSTR("\u22EF"));
    button->setTag(row);
    button->setTarget(this);
    button->setAction(kButtonClickedAction);
    button->setAutoresizingMask(NSViewMinXMargin | NSViewMaxYMargin);
    return button;
}

void PredicateEditorButtonColumn_XB::prv_positionButtonBasedOnTag(NSButton* button)
{
    const CGFloat rowHeight = m_predEditor->rowHeight();
    const CGFloat y = static_cast<CGFloat>(button->tag()) * rowHeight + (rowHeight - button->frame().size.height) * 0.5 + 0.5;
    button->setFrameOrigin(NSMakePoint(view()->frame().size.width - prv_buttonBarWidth(), y));
}

CGFloat PredicateEditorButtonColumn_XB::prv_buttonBarWidth()
{
    return kButtonSide;
}

void PredicateEditorButtonColumn_XB::prv_buttonWasClicked(NSButton* button)
{
    const NSInteger row = button->tag();
    const NSInteger parent = m_predEditor->isCompoundRow(row) ? row : m_predEditor->parentRowForRow(row);
    if (m_predEditor->insertRowAtIndex_compound_asSubrowOfRow(row + 1, true, parent))
        m_predEditor->insertRowAtIndex_compound_asSubrowOfRow(row + 2, false, row + 1);
}

bool PredicateEditorButtonColumn_XB::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (action && CFEqual(action, kButtonClickedAction)) {
        if (auto* button = dynamic_cast<NSButton*>(sender); button && m_predEditor)
            prv_buttonWasClicked(button);
        return true;
    }
    return NSViewController::tryToPerform_with(action, sender);
}
