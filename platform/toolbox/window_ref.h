// The Carbon window reference and the values that describe a window: its class, attributes,
// regions, property keys and the Window Manager's result codes. The reference and the Cocoa
// window (NSWindow, platform/appkit/views/window.h) are one object seen from two sides.
#pragma once

#include "platform/cf/types.h"

// The Carbon side of a window object.
struct OpaqueWindowPtr {
protected:
    OpaqueWindowPtr() = default;
    ~OpaqueWindowPtr() = default;
};
using WindowRef = OpaqueWindowPtr*;
using WindowPtr = OpaqueWindowPtr*;

using WindowClass = UInt32;
using WindowAttributes = UInt32;
using WindowRegionCode = UInt16;
using PropertyCreator = OSType;
using PropertyTag = OSType;
using ByteCount = unsigned long;

enum : WindowClass {
    kAlertWindowClass = 1,
    kMovableAlertWindowClass = 2,
    kModalWindowClass = 3,
    kMovableModalWindowClass = 4,
    kFloatingWindowClass = 5,
    kDocumentWindowClass = 6,
    kUtilityWindowClass = 8,
    kHelpWindowClass = 10,
    kSheetWindowClass = 11,
    kToolbarWindowClass = 12,
    kPlainWindowClass = 13,
    kOverlayWindowClass = 14,
    kSheetAlertWindowClass = 15,
    kAltPlainWindowClass = 16,
    kSimpleWindowClass = 18,
    kDrawerWindowClass = 20,
};

enum : WindowAttributes {
    kWindowNoAttributes = 0,
    kWindowCloseBoxAttribute = 1u << 0,
    kWindowHorizontalZoomAttribute = 1u << 1,
    kWindowVerticalZoomAttribute = 1u << 2,
    kWindowFullZoomAttribute = kWindowHorizontalZoomAttribute | kWindowVerticalZoomAttribute,
    kWindowCollapseBoxAttribute = 1u << 3,
    kWindowResizableAttribute = 1u << 4,
    kWindowNoTitleBarAttribute = 1u << 9,
    kWindowDoesNotCycleAttribute = 1u << 15,
    kWindowOpaqueForEventsAttribute = 1u << 18,   // an overlay window takes the mouse (see ChangeWindowAttributes)
    kWindowCompositingAttribute = 1u << 19,
    kWindowStandardHandlerAttribute = 1u << 25,
    kWindowStandardDocumentAttributes =
        kWindowCloseBoxAttribute | kWindowFullZoomAttribute | kWindowCollapseBoxAttribute | kWindowResizableAttribute,
};

enum : WindowRegionCode {
    kWindowTitleBarRgn = 0,
    kWindowStructureRgn = 32,
    kWindowContentRgn = 33,
    kWindowGlobalPortRgn = 40,
};

enum : OSStatus {
    errInvalidWindowPtr = -5600,
    errWindowPropertyNotFound = -5604,
    errUnrecognizedWindowClass = -5605,
    errWindowRegionCodeInvalid = -30593,
};
