// Attributed strings as far as the program makes them: a text whose object replacement characters
// (U+FFFC) stand for text attachments, each shown by its cell's image. Main thread only.
#pragma once

#include "platform/appkit/image.h"
#include "platform/cf/string.h"

#include <vector>

// An attachment of a text, shown by the image of its cell (null: nothing shown).
class NSTextAttachment : public NSObject {
public:
    NSTextAttachment() = default;
    // The image the attachment's cell shows; owned by the attachment.
    NSImage* cellImage() const { return cell_image_.get(); }
    void setCellImage(NSImage* image) { cell_image_ = CFRef<NSImage*>::retain(image); }

    CFTypeID typeID() const override;

private:
    CFRef<NSImage*> cell_image_;
};

class NSAttributedString : public NSObject {
public:
    // A new string (the caller releases it) of one object replacement character holding the
    // attachment; null for a null attachment.
    static NSAttributedString* newWithAttachment(NSTextAttachment* attachment);

    CFStringRef string() const { return string_.get(); }
    CFIndex length() const { return CFStringGetLength(string_.get()); }
    // The attachment of the character at the index; null when it holds none.
    NSTextAttachment* attachmentAtIndex(CFIndex index) const;

    CFTypeID typeID() const override;

private:
    NSAttributedString() = default;
    CFRef<CFStringRef> string_;
    std::vector<CFRef<NSTextAttachment*>> attachments_;   // by character, null for other characters
};
