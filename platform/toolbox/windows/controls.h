// Carbon-style controls (HIView) of the windows built from layout descriptions: a tree of views
// under a root per window, each found by its control id (a four-character signature and a
// number), with a kind, a frame (points, top-left origin in the window's content), a value, a
// title, optional text data (static and edit texts), menu items (popup buttons), visibility,
// enabling and a key filter (edit texts). Optimal bounds come from the text's measure in the
// interface font: a text wraps at word breaks within the view's width. An edit text may have a
// maximum length; text data longer than it is refused. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <memory>
#include <optional>
#include <vector>

struct ControlID {
    OSType signature = 0;
    SInt32 id = 0;
};

struct HIRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

enum class HIViewKind { userPane, staticText, editText, checkBox, radioGroup, radioButton, pushButton, bevelButton, popupButton, image };

inline constexpr OSStatus errUnknownControl = -30584;
inline constexpr OSStatus errDataSizeMismatch = -30583;
inline constexpr OSStatus errInvalidControlData = -30582;

class HIView;
using HIViewRef = HIView*;

// Passes (true) or blocks a key typed into an edit text.
using ControlKeyFilterProcPtr = bool (*)(HIViewRef control, SInt16 keyCode, SInt16 charCode, UInt32 modifiers);

class HIView {
public:
    HIView(HIViewKind kind, ControlID id, HIRect frame);

    // A new subview, owned by this view, after the others.
    HIViewRef addSubview(HIViewKind kind, ControlID id, HIRect frame);

    HIViewKind kind() const { return kind_; }
    ControlID controlID() const { return id_; }
    HIRect frame() const { return frame_; }
    void setFrame(HIRect frame) { frame_ = frame; }
    HIViewRef parent() const { return parent_; }
    const std::vector<std::unique_ptr<HIView>>& subviews() const { return subviews_; }

    SInt32 value() const { return value_; }
    SInt32 maximum() const { return maximum_; }
    // Sets the value; errInvalidControlData for a view that has none (a user pane, a static
    // text, an image).
    [[nodiscard]] OSStatus setValue(SInt32 value);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // The control's reference value (SetControlReference), 0 when made.
    SInt32 reference() const { return reference_; }
    void setReference(SInt32 reference) { reference_ = reference; }

    // The title (buttons, check boxes; empty for none).
    CFStringRef title() const { return title_.get(); }
    void setTitle(CFStringRef title);
    // Text data: static and edit texts only (null for the others, and errInvalidControlData on
    // setting); an edit text refuses a text longer than its maximum length (errDataSizeMismatch).
    CFStringRef text() const { return text_.get(); }
    [[nodiscard]] OSStatus setText(CFStringRef text);
    void setMaximumTextLength(CFIndex length) { maximumTextLength_ = length; }

    // Popup buttons: the items 1 to maximum (the maximum is the item count).
    void setMenuItems(const std::vector<CFStringRef>& items);
    CFStringRef menuItem(SInt32 index) const;   // null outside 1 to maximum
    void setMenuItem(SInt32 index, CFStringRef text);

    void setKeyFilter(ControlKeyFilterProcPtr filter) { keyFilter_ = filter; }
    ControlKeyFilterProcPtr keyFilter() const { return keyFilter_; }

    // The bounds that fit the view's text at its current width (the width kept for wrapping
    // texts); the other kinds their own content. Image and user pane: their frame.
    HIRect optimalBounds() const;

private:
    HIViewKind kind_;
    ControlID id_;
    HIRect frame_;
    HIViewRef parent_ = nullptr;
    std::vector<std::unique_ptr<HIView>> subviews_;
    SInt32 value_ = 0;
    SInt32 maximum_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    SInt32 reference_ = 0;
    CFRef<CFStringRef> title_;
    CFRef<CFStringRef> text_;
    CFIndex maximumTextLength_ = -1;
    std::vector<CFRef<CFStringRef>> menuItems_;
    ControlKeyFilterProcPtr keyFilter_ = nullptr;
};

// The root view of the window's controls, made on first use as large as its content; the
// window's owner disposes of it when the window closes.
HIViewRef HIViewGetRoot(WindowRef window);
// The window's root view when it has one; null otherwise (none is made).
HIViewRef HIViewExistingRoot(WindowRef window);
void HIViewDisposeRoot(WindowRef window);
// The view with the id in the tree under root (root included); errUnknownControl when none.
[[nodiscard]] OSStatus HIViewFindByID(HIViewRef root, ControlID id, HIViewRef* view);
// The view's first subview and its next sibling under the same parent; null when there is none
// (a view without a parent has no siblings).
HIViewRef HIViewGetFirstSubview(HIViewRef view);
HIViewRef HIViewGetNextView(HIViewRef view);
