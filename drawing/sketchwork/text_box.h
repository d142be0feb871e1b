// The drawing object that shows a text object: its width is the user's, its height always that of
// the text laid out at that width. The user operations undo, post ZBTextObjectDidChangeNotification
// and re-fit the height through the undoable frame change. The box's attribute dictionary is built
// on request and cleared by every change of the text. Main thread only.
#pragma once

#include "drawing/sketchwork/framed_object.h"
#include "drawing/sketchwork/text_object.h"

SKETCHWORK_EXPORT extern const CFStringRef ZBTextObjectDidChangeNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBTextBoxTextObjectCodingKey;
SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBTextBoxArchiveClass;

inline constexpr double kZBTextBoxDefaultFontSize = 18;

class SKETCHWORK_EXPORT ZBTextBox : public ZBFramedObject,
                                    public ZBTextInterface,
                                    public ZBTextAttributesInterface,
                                    public ZBGenericColorInterface {
public:
    // The zero frame and a new text object of size 18.
    ZBTextBox();

    // Never null. Not owned by the caller.
    ZBTextObject* textObject() const { return textObject_.get(); }
    // Retained when it differs (null is refused); then the height is re-fitted.
    void setTextObject(ZBTextObject* textObject);
    CFStringRef objectTitle() const override;
    bool allowChangeHeight() const override { return false; }
    // The base check, then the height of the text at the frame's width.
    void validateBounds() override;
    // The current frame re-fitted, applied with setUserFrame.
    void updateTextBoundingBox();

    CFStringRef text() const override { return textObject_->text(); }
    CFStringRef textFontName() const override { return textObject_->textFontName(); }
    double textFontSize() const override { return textObject_->textFontSize(); }
    ZBColor* textColor() const override { return textObject_->textColor(); }
    UInt64 textAlignment() const override { return textObject_->textAlignment(); }
    CFDictionaryRef otherTextAttributes() const override { return textObject_->otherTextAttributes(); }
    void setTextColor(ZBColor* color);
    void resetTextAttributes() { textAttributes_ = {}; }
    // The box's attributes (font, paragraph style of the class line height, colour and the other
    // attributes). Not owned by the caller; kept until the next change.
    CFDictionaryRef textAttributes() const;
    // Takes over the font, colour, alignment and underline and strikethrough entries of an edited
    // dictionary; keeps what it lacks.
    void setTextAttributes(CFDictionaryRef attributes);

    // Undoable edits. Empty texts and null font names are refused.
    void setUserText(CFStringRef text) override;
    void setUserTextFontName(CFStringRef name) override;
    void setUserTextFontSize(double size) override;
    void setUserTextColor(ZBColor* color) override;
    void setUserTextAlignment(UInt64 alignment) override;
    void setUserOtherTextAttributes(CFDictionaryRef attributes) override;
    void setUserTextAttributes(CFDictionaryRef attributes);

    NSColor* genericColor() const override;
    void setGenericColor(NSColor* color) override;

    void setUpObjectWithSelf(ZBProtoObject* target) const override;
    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;
    void initWithCoder(NSCoder* decoder) override;
    bool conformsToInterface(ZBInterfaceRef interface) const override;

protected:
    ZBProtoObject* newObject() const override;

private:
    // Registers the undo step and names the action of a text edit.
    void beginTextEdit(std::function<void(ZBTextBox* self)> undo, CFStringRef actionName);
    // Clears the attributes, re-fits the height when asked (the edit keeps its action name), and
    // posts the change.
    void endTextEdit(bool refit);
    // An undo step that puts back the text object as it is now, whatever fonts are installed.
    std::function<void(ZBTextBox* self)> restoringTextObject() const;
    void restoreUserTextObject(const ZBTextObject* saved);

    CFRef<ZBTextObject*> textObject_;
    mutable CFRef<CFDictionaryRef> textAttributes_;
    CFStringRef editActionName_ = nullptr;   // a constant text
};
