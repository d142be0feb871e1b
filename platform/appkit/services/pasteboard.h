// Pasteboards: typed data that views hand to each other and to other programs, and dragging.
//
// - The general pasteboard is the desktop's clipboard: what is declared and set on it is seen by
//   other programs, and what they copy is read from it. The drag pasteboard holds what a drag
//   started here carries; while a drop is offered to a view, the drop's pasteboard holds what the
//   drag carries (from this program or another).
// - Types are strings. The image types and the file-names type are the desktop's own formats
//   ("image/png" and the like, a list of file URLs); any other type is private to this program and
//   travels under a format of its own name.
// - Declaring types empties the pasteboard and starts a new change; data may then be set only for
//   the declared types. The owner argument is accepted and not used.
// - What is read is outside input: data of one type is refused above kPasteboardMaxDataBytes,
//   images are decoded only within the bounds of image.h, and the file names are only paths of
//   local files.
// Main thread only.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/appkit/image.h"
#include "platform/cf/array.h"
#include "platform/cf/data.h"
#include "platform/cf/string.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class NSEvent;
class NSView;

extern const CFStringRef NSGeneralPboard;
extern const CFStringRef NSDragPboard;
extern const CFStringRef NSPasteboardTypePNG;    // "public.png"
extern const CFStringRef NSPasteboardTypeTIFF;   // "public.tiff"
// A property list: an array of the paths of local files.
extern const CFStringRef NSFilenamesPboardType;
// Plain text ("public.utf8-plain-text"): the desktop's text, in UTF-8.
extern const CFStringRef NSPasteboardTypeString;

inline constexpr CFIndex kPasteboardMaxDataBytes = 64L * 1024 * 1024;

class NSPasteboard : public NSObject {
public:
    // The shared pasteboard of that name (NSGeneralPboard or NSDragPboard); not owned by the caller.
    static NSPasteboard* generalPasteboard();
    static NSPasteboard* pasteboardWithName(CFStringRef name);

    // Empties the pasteboard and declares its types (the owner is not used); answers the new
    // change count.
    NSInteger declareTypes_owner(CFArrayRef types, const NSObject* owner);
    // Counts the declarations; another program's copy to the clipboard counts too.
    NSInteger changeCount() const;
    // The types the pasteboard holds now (a new array).
    CFRef<CFArrayRef> types() const;
    // The first of the types that the pasteboard holds; null when none. Not owned by the caller.
    CFStringRef availableTypeFromArray(CFArrayRef types) const;
    // False for a type that was not declared or null data.
    bool setData_forType(CFDataRef data, CFStringRef type);
    // New data of the type (the caller releases it); null when absent or too large.
    CFDataRef copyDataForType(CFStringRef type) const;
    // Text as UTF-8 data of the type (declared first); false as setData_forType.
    bool setString_forType(CFStringRef string, CFStringRef type);
    // New text from the type's data read as UTF-8 (the caller releases it); null as copyDataForType.
    CFStringRef copyStringForType(CFStringRef type) const;
    // For NSFilenamesPboardType: an array of path strings. False for another type or value.
    bool setPropertyList_forType(CFArrayRef paths, CFStringRef type);
    // The paths of the local files named (a new array, empty when none).
    CFRef<CFArrayRef> filenames() const;

    ~NSPasteboard() override;
    CFTypeID typeID() const override;

    struct Store;   // inside the layer: where the typed data lives
    explicit NSPasteboard(std::unique_ptr<Store> store);

private:
    std::unique_ptr<Store> store_;
};

// The image types readable from a pasteboard (a shared array, not owned by the caller), and the
// path extensions of the image files that can be read (lower case, without the dot).
CFArrayRef NSImage_imagePasteboardTypes();
const std::vector<std::string>& NSImage_imageFileTypes();

namespace platform {

// A new image made from image data on the pasteboard (the caller releases it); null when there is
// none or it cannot be decoded within the bounds.
CGImageRef newImageFromPasteboard(const NSPasteboard* pasteboard);
// A new image read from the file (PNG, JPEG, TIFF, BMP, GIF...); null when it cannot be read or
// decoded within the bounds.
CGImageRef newImageFromFile(const std::string& path);

}  // namespace platform

// Dragging.
using NSDragOperation = NSUInteger;
enum : NSDragOperation {
    NSDragOperationNone = 0,
    NSDragOperationCopy = 1,
    NSDragOperationMove = 16,
};

// What a drop offers: its pasteboard, where it is and what its source allows.
class NSDraggingInfo {
public:
    virtual ~NSDraggingInfo() = default;
    // Not owned by the caller; valid while the drop is offered.
    virtual NSPasteboard* draggingPasteboard() const = 0;
    // In the base coordinates of the destination's window.
    virtual NSPoint draggingLocation() const = 0;
    virtual NSDragOperation draggingSourceOperationMask() const = 0;
    // The view of this program that started the drag; null for another program's.
    virtual const NSView* draggingSource() const = 0;
};

// A view that takes drops answers these; the defaults refuse.
class NSDraggingDestination {
public:
    virtual ~NSDraggingDestination() = default;
    virtual NSDragOperation draggingEntered(const NSDraggingInfo&) { return NSDragOperationNone; }
    virtual NSDragOperation draggingUpdated(const NSDraggingInfo&) { return NSDragOperationNone; }
    virtual bool prepareForDragOperation(const NSDraggingInfo&) { return true; }
    virtual bool performDragOperation(const NSDraggingInfo&) { return false; }
};

// A view that starts drags answers what they may do.
class NSDraggingSource {
public:
    virtual ~NSDraggingSource() = default;
    virtual NSDragOperation draggingSourceOperationMaskForLocal(bool isLocal) const = 0;
};

// The view (also an NSDraggingDestination) is offered drops whose pasteboard holds one of the
// types; an empty array stops the offers.
void NSView_registerForDraggedTypes(NSView* view, CFArrayRef types);

// A drag of the image from the view: the image's lower-left corner at the point of the view, the
// pasteboard's content carried, the source asked what it allows. Runs until the drop or refusal
// and answers the operation done (none when refused). slideBack is accepted; the toolkit's drag
// shows no slide back.
struct NSDragRequest {
    NSView* view = nullptr;
    CGImageRef image = nullptr;
    NSPoint imageLocation;
    const NSEvent* event = nullptr;
    NSPasteboard* pasteboard = nullptr;
    const NSDraggingSource* source = nullptr;
    bool slideBack = false;
};
NSDragOperation NSView_dragImage(const NSDragRequest& request);

namespace platform {

// Who runs image drags: the toolkit's drag by default; tests put their own in its place. The
// previous runner is answered.
using DragRunner = std::function<NSDragOperation(const NSDragRequest& request)>;
DragRunner setDragRunner(DragRunner runner);
// Offers a drop of the pasteboard's content to the view at the point (window base coordinates),
// as the toolkit does at a drop: entered, prepare, perform. Answers perform's answer (false when
// the view takes none of the types or refused).
bool offerDrop(NSView* view, NSPasteboard* pasteboard, NSPoint windowLocation, NSDragOperation sourceMask,
               const NSView* source);

}  // namespace platform

// The Drag Manager of the older windows: default handlers for every window made through the Carbon
// calls (carbonClass() not 0). While something is dragged over such a window (and over no view of
// it registered for the drag's types), the tracking handler hears entering the handler and the
// window (1, 2), each move in the window (3), and leaving the window and the handler (4, 5); a
// drop there goes to the receive handler, and a non-zero answer refuses it. The drag reference is
// the drag's pasteboard, valid during the call.
using DragRef = NSPasteboard*;
using DragTrackingMessage = SInt16;
enum : DragTrackingMessage {
    kDragTrackingEnterHandler = 1,
    kDragTrackingEnterWindow = 2,
    kDragTrackingInWindow = 3,
    kDragTrackingLeaveWindow = 4,
    kDragTrackingLeaveHandler = 5,
};
class NSWindow;
using DragTrackingHandlerUPP = OSErr (*)(DragTrackingMessage message, NSWindow* window, void* refCon, DragRef drag);
using DragReceiveHandlerUPP = OSErr (*)(NSWindow* window, void* refCon, DragRef drag);
// Only the default handlers (a null window) are kept, one of each; paramErr for a window or a null
// handler.
[[nodiscard]] OSErr InstallTrackingHandler(DragTrackingHandlerUPP handler, NSWindow* window, void* refCon);
[[nodiscard]] OSErr InstallReceiveHandler(DragReceiveHandlerUPP handler, NSWindow* window, void* refCon);
