// Accessibility elements of content that a window draws itself: what assistive tools and automated
// interface tests see inside it. An element has a role, a title, an identifier, an optional number
// value, a frame in screen coordinates (y upwards), a parent (a window or another element) and
// children. A window's elements are its accessibility children after the toolkit's own; the
// toolkit's accessibility tree shows them under the window (the identifier as the element's
// description). Main thread only.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/base.h"
#include "platform/cf/string.h"

#include <functional>
#include <optional>
#include <vector>

class NSWindow;

enum class NSAccessibilityRole { group, button, staticText, textField, radioButton };

class NSAccessibilityElement : public NSObject {
public:
    // The creator holds one reference.
    NSAccessibilityElement(NSAccessibilityRole role, CFStringRef title);
    ~NSAccessibilityElement() override;
    CFTypeID typeID() const override;

    NSAccessibilityRole role() const { return role_; }
    CFStringRef title() const { return title_.get(); }
    CFStringRef identifier() const { return identifier_.get(); }
    void setIdentifier(CFStringRef identifier);
    std::optional<double> value() const { return value_; }
    void setValue(double value) { value_ = value; }
    NSRect frame() const { return frame_; }
    void setFrame(NSRect frame) { frame_ = frame; }

    // The element or window it hangs under; not retained. Null when none.
    NSObject* parent() const { return parent_; }
    void setParent(NSObject* parent) { parent_ = parent; }
    // Retained, in order; each child's parent becomes this element.
    const std::vector<CFRef<NSAccessibilityElement*>>& children() const { return children_; }
    void setChildren(const std::vector<NSAccessibilityElement*>& children);

    // The toolkit's interface of the element (inside the layer only), made on first use.
    void* toolkitInterface_();

private:
    NSAccessibilityRole role_;
    CFRef<CFStringRef> title_;
    CFRef<CFStringRef> identifier_;
    std::optional<double> value_;
    NSRect frame_ = NSZeroRect;
    NSObject* parent_ = nullptr;
    std::vector<CFRef<NSAccessibilityElement*>> children_;
    unsigned toolkitId_ = 0;
};

// The window's own elements (retained); each one's parent becomes the window.
void NSWindow_setAccessibilityElements(NSWindow* window, const std::vector<NSAccessibilityElement*>& elements);
// The window's elements, after its reader (below) has run.
std::vector<NSAccessibilityElement*> NSWindow_accessibilityElements(NSWindow* window);
// Run whenever the window's elements are read, so that it may rebuild them first; null removes it.
void NSWindow_setAccessibilityElementsReader(NSWindow* window, std::function<void(NSWindow*)> reader);
// Further readers, one per key (a later one replaces the key's reader), run after the reader above
// in the order they were added; a null reader removes the key's.
void NSWindow_setAccessibilityElementsReaderForKey(NSWindow* window, const void* key, std::function<void(NSWindow*)> reader);

namespace platform {

// Inside the layer only: lets windows show their elements; after the toolkit's own factories.
void installAccessibilityFactory();

}  // namespace platform
