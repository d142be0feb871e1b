// The geometry section (position, size and lock of framed objects) and the text section of the
// drawing inspector. Main thread only.
#pragma once

#include "drawing/properties_controls.h"

class KQDrawingInspectorGeometrySection : public KQDrawingInspectorControlsSection {
public:
    ~KQDrawingInspectorGeometrySection() override;
    ZBInterfaceRef dataSourceProtocol() const override { return ZBFramedObjectInterfaceRef(); }
    std::vector<CFStringRef> updateNotificationNames() const override;
    void updateView(const NSNotification* notification) override;
    void initializeView() override;
    CFStringRef sectionTitle() const override;
    CFStringRef interfaceDescription() const override { return CFSTR("drawing-inspector-geometry"); }
    // Besides the delayed refresh, refreshes at once on each notification of an object, so that
    // the numbers follow a drag.
    void setDataSource(ZBQueryableObject* dataSource) override;

    // Each applies the control's number (as a 32-bit float) to every object, keeping the object's
    // own other coordinates.
    void propagateX(NSObject* sender);
    void propagateY(NSObject* sender);
    void propagateWidth(NSObject* sender);
    void propagateHeight(NSObject* sender);
    void propagateLocked(NSObject* sender);

    NSTextField* xField() const { return xField_; }
    NSTextField* yField() const { return yField_; }
    NSTextField* widthField() const { return widthField_; }
    NSTextField* heightField() const { return heightField_; }
    NSStepper* widthStepper() const { return widthStepper_; }
    NSStepper* heightStepper() const { return heightStepper_; }
    NSButton* lockedCheckbox() const { return lockedCheckbox_; }

protected:
    NSView* makeView() override;

private:
    enum class Dimension { x, y, width, height };
    void propagate(Dimension dimension, NSObject* sender);

    NSTextField *xField_ = nullptr, *yField_ = nullptr, *widthField_ = nullptr, *heightField_ = nullptr;
    NSStepper *xStepper_ = nullptr, *yStepper_ = nullptr, *widthStepper_ = nullptr, *heightStepper_ = nullptr;
    NSButton* lockedCheckbox_ = nullptr;
    std::vector<NSTextField*> labels_;
    std::vector<NSNotificationCenter::Token> immediateObservations_;
};

class KQDrawingInspectorTextSection : public KQDrawingInspectorControlsSection {
public:
    ZBInterfaceRef dataSourceProtocol() const override { return ZBTextInterfaceRef(); }
    std::vector<CFStringRef> updateNotificationNames() const override;
    void updateView(const NSNotification* notification) override;
    CFStringRef sectionTitle() const override;
    CFStringRef interfaceDescription() const override { return CFSTR("drawing-inspector-text"); }

    // Sends the field's text; when the object keeps another text, beeps and shows the object's.
    void propagateText(NSObject* sender);
    void controlTextDidChange();

    NSTextField* textField() const { return textField_; }

protected:
    NSView* makeView() override;

private:
    NSTextField* textField_ = nullptr;
};
