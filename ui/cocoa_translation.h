// Translation of Cocoa interfaces in place: a window, view, control, menu or string translates its
// own texts (titles, labels, tool tips, column headers, menu items), each replaced by its
// f_localize (ui/translation.h). Two walks exist:
//
// - f_translate visits a tree: a window's content view before its title; a view's subviews in
//   order, depth first; a box's and a text field's subviews before their own text. An object
//   whose class has no translation is reported with the warning "don't know how to translate
//   object of class %@" (core/logging.h) and skipped. A box titled kNoRelayoutBoxTitle keeps its
//   title.
// - _xb_translateAndSizeToFit_recurse also sizes controls to their new texts when asked (labels
//   only among the text fields; segmented controls always), and visits subviews, a window's
//   content view and tab items' views only when asked to recurse (menus always). Objects of other
//   classes are left alone without a report.
//
// A text bound to a model value ("title", "alternateTitle", "toolTip", "value", "content",
// "representedFilename": platform/appkit/services/bindings.h) is never translated; a window whose title or
// represented file name is bound is left out of the second walk altogether.
// Null objects are ignored. Main thread.
#pragma once

#include "platform/appkit/controls/toolbar.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"

inline constexpr const char* kNoRelayoutBoxTitle = "NoRelayout_DONT_TRANSLATE_THIS";

// 1 after f_translate of an object that can be translated; 0 for null, and 0 with the warning
// for an object whose class has no translation.
SInt32 Translate_XB(NSObject* object);
// The translation of the object's class; false, with nothing done, when its class has none.
// A string is answered (its translation is f_translate of ui/translation.h) and left unchanged.
bool f_translate(NSObject* self);

// _xb_translateAndSizeToFit_recurse of the object.
void XBTranslate2(NSObject* object, bool recurse, bool sizeToFit);
void _xb_translateAndSizeToFit_recurse(NSObject* self, bool sizeToFit, bool recurse);

// A toolbar item whose first label and first palette label are translated; labels set later
// (its toolbar sets them again) are kept as given.
class AutoTranslatingToolbarItem_XB : public NSToolbarItem {
public:
    // The creator holds one reference. Both flags start unset.
    explicit AutoTranslatingToolbarItem_XB(CFStringRef itemIdentifier);

    void setLabel(CFStringRef label) override;
    void setPaletteLabel(CFStringRef label) override;

private:
    bool m_translatedLabel = false;
    bool m_translatedPaletteLabel = false;
};
