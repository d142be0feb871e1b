// A stroked line with a text object of its own whose font, colour, alignment and other attributes
// style the line's labels: the common base of rulers and angles. Neither offers line endings.
// The user setters undo, name their action and post ZBTextObjectDidChangeNotification.
// Main thread only.
#pragma once

#include "drawing/sketchwork/stroked_line.h"
#include "drawing/sketchwork/text_object.h"

#include <functional>

class SKETCHWORK_EXPORT ZBLabelledLine : public ZBStrokedLine, public ZBTextAttributesInterface {
public:
    // Never null. Not owned by the caller.
    ZBTextObject* textObject() const { return textObject_.get(); }
    // Keeps a copy of a different object; null is refused.
    void setTextObject(ZBTextObject* textObject);

    CFStringRef textFontName() const override { return textObject_->textFontName(); }
    double textFontSize() const override { return textObject_->textFontSize(); }
    ZBColor* textColor() const override { return textObject_->textColor(); }
    UInt64 textAlignment() const override { return textObject_->textAlignment(); }
    CFDictionaryRef otherTextAttributes() const override { return textObject_->otherTextAttributes(); }
    void setTextColor(ZBColor* color) { textObject_->setTextColor(color); }
    // A new dictionary of the font (by its stored name, installed or not) and the colour, with the other attributes
    // over them; no paragraph style. The caller releases it.
    CFDictionaryRef textAttributes() const;
    // Takes over the font (NSFontNameAttribute before NSFontAttributeName), the colour and the
    // underline and strikethrough entries of the dictionary; keeps what it lacks.
    void setTextAttributes(CFDictionaryRef attributes);

    void setUserTextFontName(CFStringRef name) override;
    void setUserTextFontSize(double size) override;
    void setUserTextColor(ZBColor* color) override;
    void setUserTextAlignment(UInt64 alignment) override;
    void setUserOtherTextAttributes(CFDictionaryRef attributes) override;
    void setUserTextAttributes(CFDictionaryRef attributes);

    // Nothing for the line endings interface.
    ZBQueryableObject* queryInterface(ZBInterfaceRef interface) override;
    bool conformsToInterface(ZBInterfaceRef interface) const override;

protected:
    // An empty text of the given font size.
    explicit ZBLabelledLine(double fontSize);

    // Registers the undo step and names the action of a text edit.
    void beginTextEdit(std::function<void(ZBLabelledLine* self)> undo, CFStringRef actionName);
    // Keeps the text object read for the key; the current one stays when there is none.
    void decodeTextObject(NSCoder* decoder, CFStringRef key);

private:
    CFRef<ZBTextObject*> textObject_;
};
