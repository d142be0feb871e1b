// The interface images of the older windows: PNG files of the resources kept under their file
// names, each with the shape of its painted pixels, so that an image button reacts only where it is
// painted. One set, g_IMAG_images, is filled once at start-up in a fixed order whose numbers
// callers use; each image is decoded, and its shape made, when it is first asked for. Main thread
// only.
#pragma once

#include "platform/appkit/image.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"

#include <vector>

// The numbers of the start-up images that callers take by number.
enum : SInt32 {
    kIMAG_logs = 0,
    kIMAG_suspend = 1,
    kIMAG_edit = 2,
    kIMAG_sending = 3,
    kIMAG_receiving = 4,
    kIMAG_preferences = 5,
    kIMAG_camera = 6,
    kIMAG_blank = 7,
    kIMAG_error = 8,
    kIMAG_error_gray = 9,
    kIMAG_capture = 10,
    kIMAG_record_stop = 11,
    kIMAG_record_pause = 13,
    kIMAG_record_resume = 14,
    kIMAG_add = 18,
    kIMAG_remove = 19,
};

class MyImages {
public:
    MyImages() = default;
    ~MyImages();
    MyImages(const MyImages&) = delete;
    MyImages& operator=(const MyImages&) = delete;

    // Appends the PNG file of the resources with exactly that name: 0; -50 when there is no such
    // file, -108 when it has no PNG header (reported, nothing added). A file that fails to decode
    // later gives a null image and an empty shape.
    [[nodiscard]] OSStatus add_Image(CFStringRef fileName);
    // The number of the first entry of the name (case ignored); -1, reported, when none.
    SInt32 find_Image(CFStringRef name) const;
    // The image of the first entry of the name, or of the number; null, reported, when none. Not
    // owned by the caller.
    CGImageRef get_Image(CFStringRef name) const;
    CGImageRef get_Image(SInt32 number) const;
    // The shape of the entry's image in its pixels, top-left origin, y down; null, reported, when
    // none. Not owned by the caller.
    RgnHandle get_Shape(SInt32 number) const;
    // A new shape of the image's pixels that are not fully transparent: one rectangle per run of
    // painted pixels of a row, joined. The caller disposes of it.
    static RgnHandle make_Shape(CGImageRef image);
    SInt32 count() const { return static_cast<SInt32>(entries_.size()); }

private:
    struct Entry {
        CFRef<CFStringRef> name;
        CFRef<CFStringRef> path;
        CGImageRef image = nullptr;
        RgnHandle shape = nullptr;   // made with the image: null until then
    };
    bool valid(SInt32 number, const char* operation) const;
    // The entry with its image decoded and its shape made.
    const Entry& decoded(std::size_t number) const;

    mutable std::vector<Entry> entries_;
};

extern MyImages g_IMAG_images;

// Fills g_IMAG_images with the twenty interface images in their numbered order and registers the
// application's toolbar icons (creator "QmCh"). Called once at start-up, before any older window
// is made.
void GUI__read_resource_images();
