// The line-endings section (the shape at each end of a line) and the text-attributes section
// (font, colour and alignment of text objects) of the drawing inspector; the latter also lends
// its font handling to the drawing view. Main thread only.
#pragma once

#include "drawing/properties_controls.h"

class NSFontManager;
class NSImage;
class NSSegmentedControl;
class ZBLineEndingShape;

enum class KQLineEnd { origin, destination };

// A menu of line endings for a pop-up, each item an untitled picture of a line with that ending at
// the end: first the item without ending (no represented object), then one item per catalogue
// shape with its id as represented object.
void KQMakeMenuItems(NSPopUpButton* popUp, KQLineEnd end);
// A picture of 80 x 18 points (the caller releases it): a black line at half height with the shape
// (null: none) at the end, 1.6 times its size in stroke widths, pointing outwards.
NSImage* KQImageForLineEndingShape(const ZBLineEndingShape* shape, KQLineEnd end);
// Selects the first item whose represented object is the id or equals it as a text; a null id
// selects the first item. Nothing changes when no item matches.
void KQSelectItem(NSPopUpButton* popUp, CFStringRef lineEndingId);

class KQDrawingInspectorLineEndingsSection : public KQDrawingInspectorControlsSection {
public:
    ZBInterfaceRef dataSourceProtocol() const override { return ZBLineEndingsInterfaceRef(); }
    std::vector<CFStringRef> updateNotificationNames() const override;
    void updateView(const NSNotification* notification) override;
    void initializeView() override;
    CFStringRef sectionTitle() const override;
    CFStringRef interfaceDescription() const override { return CFSTR("drawing-inspector-lineendings"); }

    // Send the selected item's id (null for no ending).
    void propagateOriginLineEnding(NSObject* sender);
    void propagateDestinationLineEnding(NSObject* sender);

    NSPopUpButton* originPopup() const { return originPopup_; }
    NSPopUpButton* destinationPopUp() const { return destinationPopUp_; }

protected:
    NSView* makeView() override;

private:
    NSPopUpButton* originPopup_ = nullptr;
    NSPopUpButton* destinationPopUp_ = nullptr;
};

class KQDrawingInspectorTextAttributesSection : public KQDrawingInspectorControlsSection {
public:
    // Every font panel mode except the text effects.
    static constexpr NSUInteger kFontPanelModes = 0xFFF000FF;

    ZBInterfaceRef dataSourceProtocol() const override { return ZBTextAttributesInterfaceRef(); }
    std::vector<CFStringRef> updateNotificationNames() const override;
    void updateView(const NSNotification* notification) override;
    void initializeView() override;
    CFStringRef sectionTitle() const override;
    CFStringRef interfaceDescription() const override { return CFSTR("drawing-inspector-textattrs"); }
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    // Shows the font panel with the object's font.
    void openFontPanel(NSObject* sender);
    void propagateColor(NSObject* sender);
    void propagateAlignment(NSObject* sender);
    void changeFont(NSFontManager* manager);
    // Gives the object (null: nothing) the manager's conversion of its font: the name and the size
    // are each sent only when they changed.
    static void changeTextAttributesOf_usingFontManager(ZBQueryableObject* object, const NSFontManager* manager);
    static NSUInteger validModesForFontPanel() { return kFontPanelModes; }

    NSButton* fontButton() const { return fontButton_; }
    NSColorWell* colorWell() const { return colorWell_; }
    NSSegmentedControl* alignmentControl() const { return alignmentControl_; }
    // The alignment code of each segment: left, centre, right, justified.
    static constexpr UInt64 kSegmentAlignments[4] = {0, 2, 1, 3};

protected:
    NSView* makeView() override;

private:
    NSButton* fontButton_ = nullptr;
    NSColorWell* colorWell_ = nullptr;
    NSSegmentedControl* alignmentControl_ = nullptr;
};
