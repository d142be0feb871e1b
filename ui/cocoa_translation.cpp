// The two translation walks over windows, views, controls and menus, one function per class, and
// the auto-translating toolbar item.
#include "ui/cocoa_translation.h"

#include "platform/appkit/services/bindings.h"
#include "platform/appkit/services/class_name.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "core/logging.h"
#include "ui/translation.h"

#include <vector>

namespace {

bool isBound(const NSObject* object, const char* binding)
{
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(binding));
    return infoForBinding(object, name) != nullptr;
}

void reportUntranslatable(const NSObject* object)
{
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(platform::className(object)));
    XBLogWarning("don't know how to translate object of class %@", name.get());
}

// f_translate of an object inside a tree: a null object is skipped, one that cannot be translated
// is reported.
void translateOrReport(NSObject* object)
{
    if (object && !f_translate(object))
        reportUntranslatable(object);
}

// f_translate, by class.

void translateMenu(NSMenu* menu)
{
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
        NSMenuItem* item = menu->itemAtIndex(i);
        item->setTitle(f_localize(item->title()));
    }
}

void translateSubviews(NSView* view)
{
    for (NSView* subview : std::vector<NSView*>(view->subviews()))
        translateOrReport(subview);
}

void translateWindow(NSWindow* window)
{
    translateOrReport(NSWindow_contentView(window));
    if (!isBound(window, "title") && !isBound(window, "representedFilename"))
        window->setTitle(f_localize(window->title()));
}

void translateButtonTexts(NSButton* button)
{
    if (!isBound(button, "title"))
        button->setTitle(f_localize(button->title()));
    if (!isBound(button, "alternateTitle"))
        button->setAlternateTitle(f_localize(button->alternateTitle()));
    if (button->toolTip() && !isBound(button, "toolTip"))
        button->setToolTip(f_localize(button->toolTip()));
}

void translateButton(NSButton* button)
{
    translateButtonTexts(button);
    translateOrReport(button->menu());
}

void translatePopUpButton(NSPopUpButton* button)
{
    if (!isBound(button, "content"))
        translateOrReport(button->menu());
}

void translateBox(NSBox* box)
{
    translateSubviews(box);
    if (!isBound(box, "title") && CFStringToUTF8(box->title()) != kNoRelayoutBoxTitle)
        box->setTitle(f_localize(box->title()));
}

void translateTextField(NSTextField* field)
{
    translateSubviews(field);
    if (!isBound(field, "value"))
        field->setStringValue(f_localize(field->stringValue()));
}

void translateCells(NSMatrix* matrix)
{
    for (const CFRef<NSCell*>& cell : matrix->cells())
        cell->setTitle(f_localize(cell->title()));
}

void translateMatrix(NSMatrix* matrix)
{
    if (!isBound(matrix, "content"))
        translateCells(matrix);
}

void translateColumnHeaders(NSTableView* table)
{
    for (const CFRef<NSTableColumn*>& column : table->tableColumns())
        column->headerCell()->setStringValue(f_localize(column->headerCell()->stringValue()));
}

void translateSegments(NSSegmentedControl* control)
{
    for (NSInteger i = 0; i < control->segmentCount(); ++i)
        control->setLabel_forSegment(f_localize(control->labelForSegment(i)), i);
}

// _xb_translateAndSizeToFit_recurse, by class.

void walkSubviews(NSView* view, bool sizeToFit, bool recurse)
{
    if (!recurse)
        return;
    for (NSView* subview : std::vector<NSView*>(view->subviews()))
        _xb_translateAndSizeToFit_recurse(subview, sizeToFit, recurse);
}

void walkWindow(NSWindow* window, bool sizeToFit, bool recurse)
{
    if (isBound(window, "title") || isBound(window, "representedFilename"))
        return;
    window->setTitle(f_localize(window->title()));
    if (recurse)
        _xb_translateAndSizeToFit_recurse(NSWindow_contentView(window), sizeToFit, recurse);
}

void walkBox(NSBox* box, bool sizeToFit, bool recurse)
{
    if (isBound(box, "title"))
        return;
    box->setTitle(f_localize(box->title()));
    walkSubviews(box, sizeToFit, recurse);
}

void walkTextField(NSTextField* field, bool sizeToFit, bool recurse)
{
    if (isBound(field, "value"))
        return;
    field->setStringValue(f_localize(field->stringValue()));
    walkSubviews(field, sizeToFit, recurse);
    if (sizeToFit && !field->drawsBackground() && !field->isBezeled())
        field->sizeToFit();
}

void walkButton(NSButton* button, bool sizeToFit, bool recurse)
{
    translateButtonTexts(button);
    if (sizeToFit)
        button->sizeToFit();
}

void walkPopUpButton(NSPopUpButton* button, bool sizeToFit, bool recurse)
{
    if (!isBound(button, "content"))
        _xb_translateAndSizeToFit_recurse(button->menu(), sizeToFit, recurse);
    if (sizeToFit)
        button->sizeToFit();
}

void walkMatrix(NSMatrix* matrix, bool sizeToFit, bool recurse)
{
    if (isBound(matrix, "content"))
        return;
    translateCells(matrix);
    if (sizeToFit)
        matrix->sizeToFit();
}

void walkTableView(NSTableView* table, bool sizeToFit, bool recurse)
{
    translateColumnHeaders(table);
    if (sizeToFit)
        table->sizeToFit();
}

void walkSegmentedControl(NSSegmentedControl* control, bool sizeToFit, bool recurse)
{
    if (isBound(control, "title"))
        return;
    translateSegments(control);
    control->sizeToFit();
    walkSubviews(control, sizeToFit, recurse);
}

void walkTabView(NSTabView* tabView, bool sizeToFit, bool recurse)
{
    for (const CFRef<NSTabViewItem*>& item : std::vector<CFRef<NSTabViewItem*>>(tabView->tabViewItems())) {
        item->setLabel(f_localize(item->label()));
        if (recurse)
            _xb_translateAndSizeToFit_recurse(item->view(), sizeToFit, recurse);
    }
}

}  // namespace

SInt32 Translate_XB(NSObject* object)
{
    if (!object)
        return 0;
    if (f_translate(object))
        return 1;
    reportUntranslatable(object);
    return 0;
}

bool f_translate(NSObject* self)
{
    if (auto* window = dynamic_cast<NSWindow*>(self))
        translateWindow(window);
    else if (auto* menu = dynamic_cast<NSMenu*>(self))
        translateMenu(menu);
    else if (auto* popUp = dynamic_cast<NSPopUpButton*>(self))
        translatePopUpButton(popUp);
    else if (auto* button = dynamic_cast<NSButton*>(self))
        translateButton(button);
    else if (auto* box = dynamic_cast<NSBox*>(self))
        translateBox(box);
    else if (auto* field = dynamic_cast<NSTextField*>(self))
        translateTextField(field);
    else if (auto* matrix = dynamic_cast<NSMatrix*>(self))
        translateMatrix(matrix);
    else if (auto* table = dynamic_cast<NSTableView*>(self))
        translateColumnHeaders(table);
    else if (auto* view = dynamic_cast<NSView*>(self))
        translateSubviews(view);
    else if (auto* text = dynamic_cast<const NSString*>(self))
        f_translate(text);
    else
        return false;
    return true;
}

void XBTranslate2(NSObject* object, bool recurse, bool sizeToFit)
{
    _xb_translateAndSizeToFit_recurse(object, sizeToFit, recurse);
}

void _xb_translateAndSizeToFit_recurse(NSObject* self, bool sizeToFit, bool recurse)
{
    if (auto* window = dynamic_cast<NSWindow*>(self))
        walkWindow(window, sizeToFit, recurse);
    else if (auto* menu = dynamic_cast<NSMenu*>(self))
        translateMenu(menu);
    else if (auto* popUp = dynamic_cast<NSPopUpButton*>(self))
        walkPopUpButton(popUp, sizeToFit, recurse);
    else if (auto* button = dynamic_cast<NSButton*>(self))
        walkButton(button, sizeToFit, recurse);
    else if (auto* box = dynamic_cast<NSBox*>(self))
        walkBox(box, sizeToFit, recurse);
    else if (auto* field = dynamic_cast<NSTextField*>(self))
        walkTextField(field, sizeToFit, recurse);
    else if (auto* matrix = dynamic_cast<NSMatrix*>(self))
        walkMatrix(matrix, sizeToFit, recurse);
    else if (auto* table = dynamic_cast<NSTableView*>(self))
        walkTableView(table, sizeToFit, recurse);
    else if (auto* segments = dynamic_cast<NSSegmentedControl*>(self))
        walkSegmentedControl(segments, sizeToFit, recurse);
    else if (auto* tabView = dynamic_cast<NSTabView*>(self))
        walkTabView(tabView, sizeToFit, recurse);
    else if (auto* view = dynamic_cast<NSView*>(self))
        walkSubviews(view, sizeToFit, recurse);
}

AutoTranslatingToolbarItem_XB::AutoTranslatingToolbarItem_XB(CFStringRef itemIdentifier) : NSToolbarItem(itemIdentifier) {}

void AutoTranslatingToolbarItem_XB::setLabel(CFStringRef label)
{
    if (m_translatedLabel) {
        NSToolbarItem::setLabel(label);
        return;
    }
    NSToolbarItem::setLabel(f_localize(label));
    m_translatedLabel = true;
}

void AutoTranslatingToolbarItem_XB::setPaletteLabel(CFStringRef label)
{
    if (m_translatedPaletteLabel) {
        NSToolbarItem::setPaletteLabel(label);
        return;
    }
    NSToolbarItem::setPaletteLabel(f_localize(label));
    m_translatedPaletteLabel = true;
}
