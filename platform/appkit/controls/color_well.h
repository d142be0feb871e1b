// Colour wells and the shared colour panel.
//
// - A well shows its colour (opaque black when made). A press of the primary button on the well
//   reaches mouseDown, where a well's own handling makes an enabled well the active well and shows
//   the colour panel with the well's colour (a subclass may pick otherwise); the keyboard's click
//   does the same. At most one well is active;
//   activating one deactivates the others, and a well leaves the active state when it is freed.
// - While a well is active, each colour the user picks in the panel is the well's user change of
//   value (controls.h): the well takes the colour, its "value" binding receives it and it sends
//   its action. Colours set from code (setColor) are neither bound back nor sent.
// - The panel is the toolkit's colour dialog, a non-modal window without buttons that stays open
//   until the user closes it; it is not among the layer's windows.
// Main thread only.
#pragma once

#include "platform/appkit/color.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/key_value_coding.h"

class NSColorWell : public NSControl, public NSKeyValueCoding {
public:
    explicit NSColorWell(NSRect frame);
    ~NSColorWell() override;

    // Never null; not owned by the caller. Setting null does nothing.
    NSColor* color() const { return color_.get(); }
    void setColor(NSColor* color);

    // Drawn inside a frame (true when made), or as its colour only.
    bool isBordered() const { return bordered_; }
    void setBordered(bool bordered);

    bool isActive() const;
    // Makes the well the active one (deactivating the one active before) and gives the panel its
    // colour (exclusive has no other effect).
    virtual void activate(bool exclusive);
    virtual void deactivate();
    // The user's choice of a colour in the panel while this well is active; ignored otherwise.
    void takeColorFromPanel(NSColor* color);

    // Activates the well and shows the panel; false when the well is disabled or hidden.
    bool performClick() override;
    // The press on the well: performClick.
    void mouseDown(const NSEvent* event) override;

    // "value" (and "color"): the colour, set as by setColor.
    const NSKeyValueKeys& keyValueKeys() const override;

protected:
    QWidget* makeWidget_(QWidget* parent) override;
    void updateWidget_() override;
    CFRef<CFTypeRef> bindingValue_() const override;

private:
    CFRef<NSColor*> color_;
    bool bordered_ = true;
};

class NSColorPanel {
public:
    // The one panel of the process, made on first use.
    static NSColorPanel* sharedColorPanel();
    static bool sharedColorPanelExists();

    // The colour the panel shows; setting it from code reaches no well.
    CFRef<NSColor*> color() const;
    void setColor(NSColor* color);
    // Shows the panel in front; false while no application exists.
    bool orderFront();
    bool isVisible() const;
    void orderOut();
    // Whether the panel offers an opacity control; off when made.
    bool showsAlpha() const;
    void setShowsAlpha(bool shows);

private:
    NSColorPanel() = default;
};
