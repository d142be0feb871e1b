// The fill section (none, colour, image or two-colour gradient; it also edits the drawing's
// background through its proxy), the shape section and the stroke section of the drawing
// properties panel. Main thread only.
#pragma once

#include "drawing/properties_controls.h"

class NSImage;
class ImageWell_XB;
class NSMatrix;
class ZBStrokePattern;

// The translated title of an image fill type (0 original … 4 tile); another value is an assertion
// failure titled "???".
CFStringRef KQTitleForImageFillType(SInt32 type);

class KQDrawingInspectorFillSection : public KQDrawingInspectorControlsSection {
public:
    ZBInterfaceRef dataSourceProtocol() const override { return ZBFillObjectInterfaceRef(); }
    std::vector<CFStringRef> updateNotificationNames() const override;
    void updateView(const NSNotification* notification) override;
    void initializeView() override;
    CFStringRef sectionTitle() const override;
    CFStringRef interfaceDescription() const override { return CFSTR("drawing-inspector-fill"); }

    void propagateFillType(NSObject* sender);
    // The fill's colour is also the gradient's start colour.
    void propagateSolidColor(NSObject* sender);
    void propagateGradientStartColor(NSObject* sender);
    void propagateGradientEndColor(NSObject* sender);
    // Vertical (tag 2) is 90 degrees, horizontal (tag 1) 0.
    void propagateGradientDirection(NSObject* sender);
    void propagateFillImageType(NSObject* sender);
    // An open panel for one image file; cancelling changes nothing.
    void chooseFillImage(NSObject* sender);
    void propagateFillImage(NSObject* sender);

    NSPopUpButton* fillTypePopup() const { return fillTypePopup_; }
    NSColorWell* solidColorWell() const { return solidColorWell_; }
    NSColorWell* gradientStartColorWell() const { return gradientStartColorWell_; }
    NSColorWell* gradientEndColorWell() const { return gradientEndColorWell_; }
    NSPopUpButton* gradientDirectionPopup() const { return gradientDirectionPopup_; }
    ImageWell_XB* fillImageView() const { return fillImageView_; }
    NSPopUpButton* imageFillTypePopup() const { return imageFillTypePopup_; }
    NSButton* chooseImageButton() const { return chooseImageButton_; }

protected:
    NSView* makeView() override;

private:
    NSPopUpButton* fillTypePopup_ = nullptr;
    NSColorWell* solidColorWell_ = nullptr;
    NSColorWell* gradientStartColorWell_ = nullptr;
    NSColorWell* gradientEndColorWell_ = nullptr;
    NSPopUpButton* gradientDirectionPopup_ = nullptr;
    ImageWell_XB* fillImageView_ = nullptr;
    NSPopUpButton* imageFillTypePopup_ = nullptr;
    NSButton* chooseImageButton_ = nullptr;
};

class KQDrawingInspectorShapeSection : public KQDrawingInspectorControlsSection {
public:
    ZBInterfaceRef dataSourceProtocol() const override { return ZBShapeObjectInterfaceRef(); }
    std::vector<CFStringRef> updateNotificationNames() const override;
    void updateView(const NSNotification* notification) override;
    CFStringRef sectionTitle() const override;
    CFStringRef interfaceDescription() const override { return CFSTR("drawing-inspector-shape"); }

    void propagateShape(NSObject* sender);
    NSPopUpButton* shapePopUp() const { return shapePopUp_; }

protected:
    NSView* makeView() override;

private:
    NSPopUpButton* shapePopUp_ = nullptr;
};

class KQDrawingInspectorStrokeSection : public KQDrawingInspectorControlsSection {
public:
    ZBInterfaceRef dataSourceProtocol() const override { return ZBStrokeObjectInterfaceRef(); }
    std::vector<CFStringRef> updateNotificationNames() const override;
    void updateView(const NSNotification* notification) override;
    void initializeView() override;
    CFStringRef sectionTitle() const override;
    CFStringRef interfaceDescription() const override { return CFSTR("drawing-inspector-stroke"); }

    void propagateStrokeVisible(NSObject* sender);
    void propagateStrokeColor(NSObject* sender);
    void propagateStrokePattern(NSObject* sender);
    void propagateStrokeWidth(NSObject* sender);
    // A picture of the pattern (the caller releases it): a black line 1 point wide and high across
    // the length, dashed as the pattern is for that width (solid for type 0).
    static NSImage* makeImageOfStrokePattern(const ZBStrokePattern* pattern, CGFloat length);

    NSButton* strokeVisibleButton() const { return strokeVisibleButton_; }
    NSColorWell* strokeColorWell() const { return strokeColorWell_; }
    NSPopUpButton* strokePatternPopUp() const { return strokePatternPopUp_; }
    NSTextField* strokeWidthField() const { return strokeWidthField_; }
    NSStepper* strokeWidthStepper() const { return strokeWidthStepper_; }

protected:
    NSView* makeView() override;

private:
    NSButton* strokeVisibleButton_ = nullptr;
    NSColorWell* strokeColorWell_ = nullptr;
    NSPopUpButton* strokePatternPopUp_ = nullptr;
    NSTextField* strokeWidthField_ = nullptr;
    KQStepperUndoRun widthSteps_;
    NSStepper* strokeWidthStepper_ = nullptr;
};
