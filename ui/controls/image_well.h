// An image view for picking an image: a double click browses for an image file, the delete keys
// remove the image, an enabled well takes dropped images, and while it holds no image it shows a
// placeholder text in its middle (grey when disabled), among them the texts for a mixed, empty or
// inapplicable selection of its "value" binding. Every change the user makes is pushed through
// "value" and sent as the well's action. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/cf/base.h"

class NSEvent;

// The well's cell: the placeholder text shown while the well holds no image.
class ImageWellCell_XB {
public:
    explicit ImageWellCell_XB(NSImageView* controlView) : m_controlView(controlView) {}

    // A string becomes the placeholder text and the image is cleared; any other value (an image
    // or nothing) clears the placeholder text and becomes the image.
    void setObjectValue(CFTypeRef value);
    // Null when none. Not owned by the caller.
    CFStringRef p_placeholderString() const { return m_placeholderString.get(); }
    void setP_placeholderString(CFStringRef text);

private:
    NSImageView* m_controlView;
    CFRef<CFStringRef> m_placeholderString;
};

class ImageWell_XB : public NSImageView, public NSKeyValueCoding, public NSDraggingDestination {
public:
    explicit ImageWell_XB(NSRect frame);
    ~ImageWell_XB() override;

    ImageWellCell_XB* cell() { return &m_cell; }
    const ImageWellCell_XB* cell() const { return &m_cell; }
    // The pixels of the image the user gave the well (a file or a drop); null when the image was
    // set by the program or removed. Not owned by the caller.
    CGImageRef p_imagePixels() const { return m_pixels.get(); }

    void drawRect(NSRect dirtyRect) override;
    // A double click on an enabled well browses for a new image.
    void mouseDown(const NSEvent* event) override;
    // Forward delete (117) and delete (51) remove the image, pushing the empty value.
    void keyDown(const NSEvent* event) override;
    bool acceptsFirstResponder() const override { return isEnabled(); }
    // Runs an open panel for image files; a readable file becomes the image and is pushed, an
    // unreadable one is reported by an alert and changes nothing.
    void f_browseForNewImage(NSObject* sender);

    // A disabled well refuses drops; an enabled one takes an image or one image file.
    NSDragOperation draggingEntered(const NSDraggingInfo& info) override;
    NSDragOperation draggingUpdated(const NSDraggingInfo& info) override { return draggingEntered(info); }
    bool performDragOperation(const NSDraggingInfo& info) override;

    // For "value": the translated texts of the multiple-values, no-selection and not-applicable
    // markers; null otherwise. Not owned by the caller.
    static CFStringRef defaultPlaceholderForMarker_withBinding(CFTypeRef marker, CFStringRef binding);

    const NSKeyValueKeys& keyValueKeys() const override;

protected:
    CFRef<CFTypeRef> bindingValue_() const override;

private:
    // The user's new image (null: removed): shown, pushed through "value" and sent as the action.
    void takeUserImage(CFRef<CGImageRef> pixels);

    ImageWellCell_XB m_cell{this};
    CFRef<CGImageRef> m_pixels;
};
