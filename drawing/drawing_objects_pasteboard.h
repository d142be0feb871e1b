// The container in which drawing objects travel on the pasteboard: a list of drawing objects and a
// number that tells the copies of one run of the program apart (1 for the first container made, 2
// for the next; the count is not kept between runs). It travels as a keyed archive whose root is
// the container, under its own pasteboard type; reading allows only the drawing library's classes.
// Main thread only.
#pragma once

#include "platform/appkit/services/pasteboard.h"
#include "platform/cf/array.h"
#include "platform/cf/keyed_archive.h"

extern const CFStringRef KQDrawingObjectsPasteboardContainerUTI;

class KQDrawingObjectsPasteboardContainer : public NSObject, public NSCoding {
public:
    // An empty list and the next identifier; the creator holds one reference.
    KQDrawingObjectsPasteboardContainer();
    static const NSKeyedArchiveClass kArchiveClass;

    // Never null; not owned by the caller.
    CFArrayRef drawingObjects() const { return drawingObjects_.get(); }
    // Keeps a copy of the list; null empties it.
    void setDrawingObjects(CFArrayRef objects);
    SInt32 identifier() const { return identifier_; }

    // The one pasteboard type, for writing and for reading (shared arrays, not owned by the caller).
    CFArrayRef writableTypesForPasteboard(const NSPasteboard* pasteboard) const;
    static CFArrayRef readableTypesForPasteboard(const NSPasteboard* pasteboard);
    // The keyed archive of the container for its type (the caller releases it); another type is an
    // assertion failure and gives null.
    CFDataRef newPasteboardPropertyListForType(CFStringRef type) const;
    // The option that reads the data as a keyed archive (4); another type is reported likewise.
    static NSUInteger readingOptionsForType_pasteboard(CFStringRef type, const NSPasteboard* pasteboard);

    // Declares the type on the pasteboard and puts the archive there; false when that fails.
    bool writeToPasteboard(NSPasteboard* pasteboard) const;
    // The container on the pasteboard (autoreleased); null when there is none or its data is
    // damaged or holds other classes.
    static KQDrawingObjectsPasteboardContainer* readFromPasteboard(const NSPasteboard* pasteboard);
    // The container of archive data (autoreleased); null as above.
    static KQDrawingObjectsPasteboardContainer* containerWithArchive(CFDataRef data);

    const char* classNameForKeyedArchiver() const override { return "KQDrawingObjectsPasteboardContainer"; }
    void encodeWithCoder(NSCoder* coder) const override;
    CFTypeID typeID() const override;

private:
    explicit KQDrawingObjectsPasteboardContainer(SInt32 identifier);
    static NSObject* decode(NSCoder* decoder);

    CFRef<CFArrayRef> drawingObjects_;
    SInt32 identifier_;
};
