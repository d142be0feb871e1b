// Toolbar items: an identifier, the label shown under the item and the label of the palette in
// which the user customises the toolbar. Texts are kept as copies; a null text set counts as
// empty; texts read are non-null and not owned by the caller. Subclasses may take over the
// setters. Main thread only.
#pragma once

#include "platform/cf/string.h"

class NSToolbarItem : public NSObject {
public:
    // The creator holds one reference. Both labels start empty.
    explicit NSToolbarItem(CFStringRef itemIdentifier);
    CFTypeID typeID() const override;

    CFStringRef itemIdentifier() const { return identifier_.get(); }
    CFStringRef label() const { return label_.get(); }
    virtual void setLabel(CFStringRef label);
    CFStringRef paletteLabel() const { return paletteLabel_.get(); }
    virtual void setPaletteLabel(CFStringRef label);

private:
    CFRef<CFStringRef> identifier_;
    CFRef<CFStringRef> label_;
    CFRef<CFStringRef> paletteLabel_;
};
