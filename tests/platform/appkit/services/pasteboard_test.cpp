// Pasteboards over the clipboard: declared types and private data, what another program put on
// the clipboard (images within bounds, local file names only), drops offered to registered views,
// and points as text.
#include "platform/appkit/geometry_dictionary.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/windows/window.h"
#include "support/cf_text.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

CFRef<CFDataRef> bytesOf(const std::string& text)
{
    return CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), static_cast<CFIndex>(text.size())));
}

std::string textOf(CFDataRef data)
{
    return data ? std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), CFDataGetLength(data)) : "";
}

QByteArray pngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void putOnClipboard(const QString& format, const QByteArray& bytes)
{
    auto* data = new QMimeData;
    data->setData(format, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

TEST(Pasteboard, DataIsSetOnlyForDeclaredTypesAndReadBack)
{
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    pasteboard->declareTypes_owner(testsupport::cfArray({CFSTR("QuillmatchTestType")}).get(), nullptr);
    EXPECT_FALSE(pasteboard->setData_forType(bytesOf("other").get(), CFSTR("UndeclaredType")));
    EXPECT_TRUE(pasteboard->setData_forType(bytesOf("buttons").get(), CFSTR("QuillmatchTestType")));

    const CFRef<CFArrayRef> types = pasteboard->types();
    ASSERT_EQ(types->values().size(), 1u);
    EXPECT_TRUE(CFEqual(types->values()[0], CFSTR("QuillmatchTestType")));
    EXPECT_EQ(textOf(CFRef<CFDataRef>::adopt(pasteboard->copyDataForType(CFSTR("QuillmatchTestType"))).get()), "buttons");
    EXPECT_EQ(pasteboard->copyDataForType(CFSTR("UndeclaredType")), nullptr);

    // Declaring again empties it.
    pasteboard->declareTypes_owner(testsupport::cfArray({NSPasteboardTypePNG}).get(), nullptr);
    EXPECT_EQ(pasteboard->availableTypeFromArray(testsupport::cfArray({CFSTR("QuillmatchTestType")}).get()), nullptr);
}

TEST(Pasteboard, TextIsTheDesktopsPlainTextInUtf8)
{
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    pasteboard->declareTypes_owner(testsupport::cfArray({NSPasteboardTypeString}).get(), nullptr);
    const auto written = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("Tor\tPass\u00e9\r"));
    EXPECT_TRUE(pasteboard->setString_forType(written.get(), NSPasteboardTypeString));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->text(), QString::fromUtf8("Tor\tPass\u00e9\r"));

    putOnClipboard("text/plain", QString::fromUtf8("\u00e9l\u00e8ve").toUtf8());
    const auto read = CFRef<CFStringRef>::adopt(pasteboard->copyStringForType(NSPasteboardTypeString));
    EXPECT_EQ(CFStringToUTF8(read.get()), "\u00e9l\u00e8ve");
    putOnClipboard("image/png", pngOf(2, 2));
    EXPECT_EQ(pasteboard->copyStringForType(NSPasteboardTypeString), nullptr);
}

TEST(Pasteboard, AnotherProgramsImagesAreReadWithinBounds)
{
    struct Case {
        const char* what;
        QString format;
        QByteArray bytes;
        std::size_t width;   // 0: refused
    };
    const Case cases[] = {
        {"png", "image/png", pngOf(30, 20), 30},
        {"png over the side limit", "image/png", pngOf(int(kCGImageMaxSide) + 1, 1), 0},
        {"damaged png", "image/png", pngOf(30, 20).left(40), 0},
        {"text", "text/plain", "not an image", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putOnClipboard(c.format, c.bytes);
        const auto image = CFRef<CGImageRef>::adopt(platform::newImageFromPasteboard(NSPasteboard::generalPasteboard()));
        EXPECT_EQ(CGImageGetWidth(image.get()), c.width);
    }
}

TEST(Pasteboard, OnlyLocalFilesAreNamed)
{
    putOnClipboard("text/uri-list", "file:///tmp/a%20b.png\r\nhttp://example.invalid/c.png\r\n");
    const CFRef<CFArrayRef> files = NSPasteboard::generalPasteboard()->filenames();
    ASSERT_EQ(files->values().size(), 1u);
    EXPECT_TRUE(CFEqual(files->values()[0], CFSTR("/tmp/a b.png")));
}

class DropTarget : public NSView, public NSDraggingDestination {
public:
    DropTarget() : NSView(NSMakeRect(0, 0, 100, 100)) {}
    NSDragOperation draggingEntered(const NSDraggingInfo& drag) override { return drag.draggingSourceOperationMask(); }
    bool performDragOperation(const NSDraggingInfo& drag) override
    {
        dropped = drag.draggingLocation();
        return true;
    }
    NSPoint dropped{-1, -1};
};

TEST(Pasteboard, DropsReachViewsRegisteredForAnOfferedType)
{
    const auto target = CFRef<DropTarget*>::adopt(new DropTarget);
    NSPasteboard* drag = NSPasteboard::pasteboardWithName(NSDragPboard);
    drag->declareTypes_owner(testsupport::cfArray({CFSTR("QuillmatchTestType")}).get(), nullptr);
    drag->setData_forType(bytesOf("x").get(), CFSTR("QuillmatchTestType"));

    EXPECT_FALSE(platform::offerDrop(target.get(), drag, NSMakePoint(5, 6), NSDragOperationCopy, nullptr));
    NSView_registerForDraggedTypes(target.get(), testsupport::cfArray({NSPasteboardTypePNG}).get());
    EXPECT_FALSE(platform::offerDrop(target.get(), drag, NSMakePoint(5, 6), NSDragOperationCopy, nullptr));
    NSView_registerForDraggedTypes(target.get(), testsupport::cfArray({CFSTR("QuillmatchTestType")}).get());
    EXPECT_FALSE(platform::offerDrop(target.get(), drag, NSMakePoint(5, 6), NSDragOperationNone, nullptr));
    EXPECT_TRUE(platform::offerDrop(target.get(), drag, NSMakePoint(5, 6), NSDragOperationCopy, nullptr));
    EXPECT_EQ(target->dropped, NSMakePoint(5, 6));
    NSView_registerForDraggedTypes(target.get(), nullptr);
    EXPECT_FALSE(platform::offerDrop(target.get(), drag, NSMakePoint(5, 6), NSDragOperationCopy, nullptr));
}

TEST(PointText, RoundTripsAndRefusesOtherText)
{
    for (const NSPoint point : {NSMakePoint(0, 0), NSMakePoint(12.5, -3), NSMakePoint(0.1, 1e300)}) {
        const auto text = CFRef<CFStringRef>::adopt(NSStringCreateFromPoint(point));
        EXPECT_EQ(NSPointFromString(text.get()), point) << CFStringToUTF8(text.get());
    }
    EXPECT_EQ(CFStringToUTF8(CFRef<CFStringRef>::adopt(NSStringCreateFromPoint(NSMakePoint(3, 4.5))).get()), "{3, 4.5}");
    for (const char* bad : {"", "{1, 2", "{1 2}", "{nan, 2}", "{inf, 0}", "{1, 2}x", "{1e999, 0}"})
        EXPECT_EQ(NSPointFromString(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(bad)).get()), NSMakePoint(0, 0))
            << bad;
}

}  // namespace

namespace {

std::vector<DragTrackingMessage> g_tracked;
NSWindow* g_trackedWindow = nullptr;
int g_received = 0;

OSErr recordTracking(DragTrackingMessage message, NSWindow* window, void*, DragRef)
{
    g_tracked.push_back(message);
    g_trackedWindow = window;
    return 0;
}

OSErr refuseDrop(NSWindow*, void*, DragRef drag)
{
    const auto text = CFRef<CFStringRef>::adopt(drag ? drag->copyStringForType(NSPasteboardTypeString) : nullptr);
    g_received += text && CFStringToUTF8(text.get()) == "dragged" ? 1 : 100;
    return 1;
}

}  // namespace

// A drag over an older window goes through the default handlers in order; its drop is refused.
TEST(DragManager, AnOlderWindowHearsTheDragAndItsDropIsRefused)
{
    g_tracked.clear();   // of this drag alone, not of an earlier run of the test
    g_trackedWindow = nullptr;
    g_received = 0;
    EXPECT_EQ(InstallTrackingHandler(recordTracking, reinterpret_cast<NSWindow*>(1), nullptr), paramErr);
    ASSERT_EQ(InstallTrackingHandler(recordTracking, nullptr, nullptr), noErr);
    ASSERT_EQ(InstallReceiveHandler(refuseDrop, nullptr, nullptr), noErr);
    WindowRef window = nullptr;
    const Rect bounds{100, 100, 200, 300};
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &window), noErr);
    ShowWindow(window);
    QApplication::processEvents();
    QWidget* host = platform::hostWidgetOf(NSWindow::fromWindowRef(window));
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->acceptDrops());

    QMimeData data;
    data.setText("dragged");
    QDragEnterEvent enter(QPoint(50, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(host, &enter);
    QDragMoveEvent move(QPoint(60, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(host, &move);
    QDropEvent drop(QPointF(60, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(host, &drop);
    EXPECT_EQ(g_tracked, (std::vector<DragTrackingMessage>{kDragTrackingEnterHandler, kDragTrackingEnterWindow,
                                                           kDragTrackingInWindow, kDragTrackingInWindow,
                                                           kDragTrackingLeaveWindow, kDragTrackingLeaveHandler}));
    EXPECT_EQ(g_trackedWindow, NSWindow::fromWindowRef(window));
    EXPECT_EQ(g_received, 1) << "the drop's pasteboard holds the dragged text";
    EXPECT_FALSE(drop.isAccepted());
    DisposeWindow(window);
}
