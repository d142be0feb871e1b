// Text box visuals: a text box's text laid out in a text sublayer that covers exactly the scaled
// frame, a thin frame in the text's colour (half opaque) while selected or highlighted, two side
// knobs for the width 8 points clear of the text, and in-place editing through a delegate: while
// edited, the text layer hides and the delegate lays its editor over textRectInLayer. The sketch
// variant, which the text tool shows while a box is drawn, always shows its frame. Main thread only.
#pragma once

#include "drawing/sketchwork/text_box.h"
#include "drawing/sketchwork/visual/visual_object.h"

class NSFont;
class ZBVisualTextBox;

class SKETCHWORK_EXPORT ZBInPlaceTextEditDelegate {
public:
    virtual ~ZBInPlaceTextEditDelegate() = default;
    virtual void startInPlaceEditingObject(ZBVisualTextBox* visual) = 0;
};

class SKETCHWORK_EXPORT ZBVisualTextBox : public ZBVisualFramedObject {
public:
    explicit ZBVisualTextBox(ZBQueryableObject* dataObject = nullptr);
    ~ZBVisualTextBox() override;

    // The data object as a text box; null when it is none.
    ZBTextBox* textBox() const;
    // Also follows the text box's text changes.
    void setDataObject(ZBQueryableObject* dataObject) override;
    CALayer* textLayer() const { return textLayer_.get(); }

    // The base's rectangle one point wider and higher.
    void updateEffectiveRect() override;
    void update() override;
    // Lays the text out again: the text box's font at its size times the scale, its colour and
    // alignment, wrapped to the scaled frame.
    void updateTextLayer();
    void drawInContext(CGContextRef context) override;
    void drawBoxInContext(CGContextRef context);
    void drawLayer_inContext(CALayer* layer, CGContextRef context) override;

    // LeftMiddle and RightMiddle, each 8 points further out than the framed layout places them.
    static const std::vector<CFRef<ZBKnob*>>& classKnobs();
    const std::vector<CFRef<ZBKnob*>>& knobs() const override { return classKnobs(); }
    CGRect rectForKnobType(int type) const override;

    void mouseDoubleClickAtPoint_withModifierFlags(CGPoint, UInt64) override { startEditing(); }

    // In-place editing; startEditing does nothing without a delegate.
    void startEditing();
    void endEditing();
    bool isEditing() const { return textLayer_->isHidden(); }
    CFStringRef text() const;
    void setUserText(CFStringRef text);
    UInt64 textAlignment() const;
    // A new dictionary for the editor: the platform font at the scaled size, the colour, and a
    // paragraph style of the alignment whose lines are the font's line height (caller releases).
    CFDictionaryRef copyTextAttributes() const;
    void setUserTextAttributes(CFDictionaryRef attributes);
    CFDictionaryRef additionalSelectedTextAttributes() const { return nullptr; }
    CGPoint textMargin() const { return CGPointMake(effectiveRectHorizontalMargin() / 2, 0); }
    CGRect textPrefferedRect() const;
    // textPrefferedRect in the other layer's coordinates (both layers in one tree).
    CGRect textRectInLayer(const CALayer* layer) const;
    ZBInPlaceTextEditDelegate* inPlaceEditDelegate() const { return inPlaceEditDelegate_; }
    void setInPlaceEditDelegate(ZBInPlaceTextEditDelegate* delegate) { inPlaceEditDelegate_ = delegate; }

    // The text box's font (not owned by the caller); setting it is one undoable attribute change.
    NSFont* genericFont() const;
    void setGenericFont(NSFont* font);

    bool conformsToInterface(ZBInterfaceRef interface) const override;

protected:
    void boundsDidChange() override;

private:
    struct LaidText {
        CFRef<CFStringRef> text;
        CFRef<CFStringRef> fontName;
        double fontSize = 0;
        double lineHeight = 0;
        UInt64 alignment = 0;
        double color[4] = {0, 0, 0, 1};
    };

    void stopObservingText();

    CFRef<CALayer*> textLayer_;
    LaidText laid_;
    ZBInPlaceTextEditDelegate* inPlaceEditDelegate_ = nullptr;
    NSNotificationCenter::Token textObservation_ = 0;
};

class SKETCHWORK_EXPORT ZBVisualSketchTextBox : public ZBVisualTextBox {
public:
    using ZBVisualTextBox::ZBVisualTextBox;
    void drawInContext(CGContextRef context) override { drawBoxInContext(context); }

protected:
    void boundsDidChange() override;
    void frameIsChanging() override;
};
