// Pasteboards on the toolkit's clipboard and mime data, and drags on its drag and drop.
#include "platform/appkit/services/pasteboard.h"

#include "platform/appkit/event.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/image_qt.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/view_widget_qt.h"
#include "platform/cf/string_qt.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QImageReader>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <map>
#include <optional>
#include <set>

const CFStringRef NSGeneralPboard = CFSTR("Apple CFPasteboard general");
const CFStringRef NSDragPboard = CFSTR("Apple CFPasteboard drag");
const CFStringRef NSPasteboardTypePNG = CFSTR("public.png");
const CFStringRef NSPasteboardTypeTIFF = CFSTR("public.tiff");
const CFStringRef NSFilenamesPboardType = CFSTR("NSFilenamesPboardType");
const CFStringRef NSPasteboardTypeString = CFSTR("public.utf8-plain-text");

namespace {

constexpr CFTypeID kNSPasteboardTypeID = 0x4E535042;   // 'NSPB'
// Private types travel under this prefix followed by the type.
const QString kPrivateFormatPrefix = QStringLiteral("application/x-quillmatch.");
constexpr int kMaxTypeLength = 256;
// Decoded images above this many bytes of pixels are refused.
constexpr qint64 kMaxImagePixelBytes = 256LL * 1024 * 1024;

struct FormatOfType {
    CFStringRef type;
    const char* format;
};
const FormatOfType kDesktopFormats[] = {
    {NSPasteboardTypePNG, "image/png"},
    {NSPasteboardTypeTIFF, "image/tiff"},
    {NSFilenamesPboardType, "text/uri-list"},
    {NSPasteboardTypeString, "text/plain"},
};
// Other image formats of other programs, readable but never written.
const char* const kOtherImageFormats[] = {"image/jpeg", "image/bmp", "image/gif", "image/webp"};

QString formatOfType(CFStringRef type)
{
    for (const FormatOfType& known : kDesktopFormats)
        if (CFStringCompare(type, known.type, 0) == kCFCompareEqualTo)
            return QString::fromLatin1(known.format);
    const QString name = platform::toQString(type);
    if (name.startsWith(QStringLiteral("image/")))
        return name;
    return kPrivateFormatPrefix + name;
}

// The type of a format; null for a format that is none of ours or the desktop's.
CFRef<CFStringRef> typeOfFormat(const QString& format)
{
    for (const FormatOfType& known : kDesktopFormats)
        if (format == QLatin1String(known.format))
            return CFRef<CFStringRef>::retain(known.type);
    for (const char* image : kOtherImageFormats)
        if (format == QLatin1String(image))
            return CFRef<CFStringRef>::adopt(platform::newCFString(format));
    if (format.startsWith(kPrivateFormatPrefix) && format.size() - kPrivateFormatPrefix.size() <= kMaxTypeLength &&
        format.size() > kPrivateFormatPrefix.size())
        return CFRef<CFStringRef>::adopt(platform::newCFString(format.mid(kPrivateFormatPrefix.size())));
    return {};
}

bool hasApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

QMimeData* copyOf(const QMimeData* data, const std::vector<QString>& formats)
{
    auto* copy = new QMimeData;
    for (const QString& format : formats)
        if (data && data->hasFormat(format))
            copy->setData(format, data->data(format));
    return copy;
}

CGImageRef decodeImage(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > qsizetype(kCGImageMaxDataBytes))
        return nullptr;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    const auto fits = [](QSize s) {
        return s.width() > 0 && s.height() > 0 && std::size_t(s.width()) <= kCGImageMaxSide &&
               std::size_t(s.height()) <= kCGImageMaxSide && qint64(s.width()) * s.height() * 4 <= kMaxImagePixelBytes;
    };
    if (size.isValid() && !fits(size))
        return nullptr;
    QImage image;
    if (!reader.read(&image) || !fits(image.size()))
        return nullptr;
    return new CGImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

}  // namespace

// Where the typed data lives: the clipboard, a drag's own data, or a drop's data (read only).
struct NSPasteboard::Store {
    virtual ~Store() = default;
    virtual const QMimeData* contents() const = 0;
    // Takes the data; nothing for a store that cannot be written.
    virtual void replace(QMimeData* data) = 0;
    // Changes made by others since the first call (other programs' copies to the clipboard).
    virtual NSInteger outsideChanges() { return 0; }

    std::vector<QString> declared;
    NSInteger declarations = 0;
};

namespace {

struct ClipboardStore : NSPasteboard::Store {
    // Without an application the data stays in the process.
    const QMimeData* contents() const override
    {
        return hasApplication() ? QGuiApplication::clipboard()->mimeData() : local.get();
    }
    void replace(QMimeData* data) override
    {
        if (hasApplication())
            QGuiApplication::clipboard()->setMimeData(data);
        else
            local.reset(data);
    }
    NSInteger outsideChanges() override
    {
        if (hasApplication() && !watching) {
            watching = true;
            QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [this] { ++changed; });
        }
        return changed;
    }
    std::unique_ptr<QMimeData> local;
    bool watching = false;
    NSInteger changed = 0;
};

struct OwnStore : NSPasteboard::Store {
    const QMimeData* contents() const override { return data.get(); }
    void replace(QMimeData* replacement) override { data.reset(replacement); }
    std::unique_ptr<QMimeData> data = std::make_unique<QMimeData>();
};

struct DropStore : NSPasteboard::Store {
    explicit DropStore(const QMimeData* offered) : offered(offered) {}
    const QMimeData* contents() const override { return offered; }
    void replace(QMimeData* data) override { delete data; }
    const QMimeData* offered;
};

}  // namespace

NSPasteboard::NSPasteboard(std::unique_ptr<Store> store) : store_(std::move(store)) {}
NSPasteboard::~NSPasteboard() = default;

CFTypeID NSPasteboard::typeID() const
{
    return kNSPasteboardTypeID;
}

NSPasteboard* NSPasteboard::generalPasteboard()
{
    return pasteboardWithName(NSGeneralPboard);
}

NSPasteboard* NSPasteboard::pasteboardWithName(CFStringRef name)
{
    static NSPasteboard* const general = new NSPasteboard(std::make_unique<ClipboardStore>());
    static NSPasteboard* const drag = new NSPasteboard(std::make_unique<OwnStore>());
    if (name && CFStringCompare(name, NSDragPboard, 0) == kCFCompareEqualTo)
        return drag;
    return general;
}

NSInteger NSPasteboard::declareTypes_owner(CFArrayRef types, const NSObject*)
{
    store_->declared.clear();
    for (std::size_t i = 0; types && i < types->values().size(); ++i)
        store_->declared.push_back(formatOfType(static_cast<CFStringRef>(types->values()[i])));
    store_->replace(new QMimeData);
    ++store_->declarations;
    return changeCount();
}

NSInteger NSPasteboard::changeCount() const
{
    return store_->declarations + store_->outsideChanges();
}

CFRef<CFArrayRef> NSPasteboard::types() const
{
    auto result = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    if (const QMimeData* data = store_->contents())
        for (const QString& format : data->formats())
            if (CFRef<CFStringRef> type = typeOfFormat(format))
                CFArrayAppendValue(result.get(), type.get());
    return CFRef<CFArrayRef>::retain(result.get());
}

CFStringRef NSPasteboard::availableTypeFromArray(CFArrayRef types) const
{
    const QMimeData* data = store_->contents();
    for (std::size_t i = 0; data && types && i < types->values().size(); ++i) {
        auto type = static_cast<CFStringRef>(types->values()[i]);
        if (data->hasFormat(formatOfType(type)))
            return type;
    }
    return nullptr;
}

bool NSPasteboard::setData_forType(CFDataRef data, CFStringRef type)
{
    if (!data || !type)
        return false;
    const QString format = formatOfType(type);
    if (std::find(store_->declared.begin(), store_->declared.end(), format) == store_->declared.end())
        return false;
    QMimeData* next = copyOf(store_->contents(), store_->declared);
    next->setData(format, QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), CFDataGetLength(data)));
    store_->replace(next);
    return true;
}

namespace {

// The clipboard's own bytes of the type (shared, not copied); none when absent or too large.
std::optional<QByteArray> bytesForType(const NSPasteboard::Store& store, CFStringRef type)
{
    const QMimeData* data = store.contents();
    const QString format = type ? formatOfType(type) : QString();
    if (!data || !type || !data->hasFormat(format))
        return std::nullopt;
    QByteArray bytes = data->data(format);
    if (bytes.size() > kPasteboardMaxDataBytes)
        return std::nullopt;
    return bytes;
}

}  // namespace

CFDataRef NSPasteboard::copyDataForType(CFStringRef type) const
{
    const std::optional<QByteArray> bytes = bytesForType(*store_, type);
    return bytes ? CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes->constData()), bytes->size()) : nullptr;
}

bool NSPasteboard::setString_forType(CFStringRef string, CFStringRef type)
{
    if (!string)
        return false;
    const std::string utf8 = CFStringToUTF8(string);
    const auto bytes = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(utf8.data()), static_cast<CFIndex>(utf8.size())));
    return setData_forType(bytes.get(), type);
}

CFStringRef NSPasteboard::copyStringForType(CFStringRef type) const
{
    // Read from the clipboard's own bytes: no copy of them is made.
    const std::optional<QByteArray> bytes = bytesForType(*store_, type);
    return bytes ? CFStringCreateWithUTF8(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())))
                 : nullptr;
}

bool NSPasteboard::setPropertyList_forType(CFArrayRef paths, CFStringRef type)
{
    if (!paths || !type || CFStringCompare(type, NSFilenamesPboardType, 0) != kCFCompareEqualTo)
        return false;
    QByteArray list;
    for (const void* path : paths->values()) {
        if (CFGetTypeID(path) != CFStringGetTypeID())
            return false;
        list += QUrl::fromLocalFile(platform::toQString(static_cast<CFStringRef>(path))).toEncoded() + "\r\n";
    }
    const auto bytes = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(list.constData()), list.size()));
    return setData_forType(bytes.get(), type);
}

namespace {

// The path of a file URL from its bytes, a name that is not UTF-8 included (toLocalFile would
// replace such bytes); a new string.
CFStringRef newPathOfLocalFile(const QUrl& url)
{
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return CFStringCreateWithUTF8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

CFRef<CFArrayRef> NSPasteboard::filenames() const
{
    auto result = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    const QMimeData* data = store_->contents();
    if (data && data->hasUrls() && data->data(QStringLiteral("text/uri-list")).size() <= kPasteboardMaxDataBytes)
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                CFArrayAppendValue(result.get(), CFRef<CFStringRef>::adopt(newPathOfLocalFile(url)).get());
    return CFRef<CFArrayRef>::retain(result.get());
}

CFArrayRef NSImage_imagePasteboardTypes()
{
    static const CFArrayRef types = [] {
        CFMutableArrayRef list = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
        CFArrayAppendValue(list, NSPasteboardTypePNG);
        CFArrayAppendValue(list, NSPasteboardTypeTIFF);
        for (const char* format : kOtherImageFormats)
            CFArrayAppendValue(list, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(format)).get());
        return list;
    }();
    return types;
}

const std::vector<std::string>& NSImage_imageFileTypes()
{
    static const std::vector<std::string> extensions = [] {
        std::vector<std::string> list;
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            list.push_back(format.toLower().toStdString());
        return list;
    }();
    return extensions;
}

namespace platform {

CGImageRef newImageFromPasteboard(const NSPasteboard* pasteboard)
{
    CFArrayRef types = NSImage_imagePasteboardTypes();
    for (std::size_t i = 0; pasteboard && i < types->values().size(); ++i) {
        auto data = CFRef<CFDataRef>::adopt(pasteboard->copyDataForType(static_cast<CFStringRef>(types->values()[i])));
        if (!data)
            continue;
        if (CGImageRef image = decodeImage(
                QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())), CFDataGetLength(data.get()))))
            return image;
    }
    return nullptr;
}

CGImageRef newImageFromFile(const std::string& path)
{
    auto data = CFRef<CFDataRef>::adopt(createDataWithContentsOfFile(path, CFIndex(kCGImageMaxDataBytes)));
    if (!data)
        return nullptr;
    return decodeImage(QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())), CFDataGetLength(data.get())));
}

}  // namespace platform

// Dragging.

namespace {

struct DropInfo : NSDraggingInfo {
    NSPasteboard* pasteboard;
    NSPoint location;
    NSDragOperation mask;
    const NSView* source;

    DropInfo(NSPasteboard* pasteboard, NSPoint location, NSDragOperation mask, const NSView* source)
        : pasteboard(pasteboard), location(location), mask(mask), source(source)
    {
    }
    NSPasteboard* draggingPasteboard() const override { return pasteboard; }
    NSPoint draggingLocation() const override { return location; }
    NSDragOperation draggingSourceOperationMask() const override { return mask; }
    const NSView* draggingSource() const override { return source; }
};

const int kDraggedTypesKey = 0;
// The view of this program whose drag runs now; null otherwise.
const NSView* g_dragSource = nullptr;

// The registered views with their types; a view leaves with the token attached to it.
std::map<const NSView*, CFRef<CFArrayRef>>& registeredViews()
{
    static std::map<const NSView*, CFRef<CFArrayRef>> views;
    return views;
}

class RegistrationToken : public NSObject {
public:
    explicit RegistrationToken(const NSView* view) : view_(view) {}
    ~RegistrationToken() override { registeredViews().erase(view_); }
    CFTypeID typeID() const override { return kNSPasteboardTypeID + 1; }

private:
    const NSView* view_;
};

Qt::DropActions qtActionsOf(NSDragOperation mask)
{
    Qt::DropActions actions;
    if (mask & NSDragOperationCopy)
        actions |= Qt::CopyAction;
    if (mask & NSDragOperationMove)
        actions |= Qt::MoveAction;
    return actions;
}

NSDragOperation operationOf(Qt::DropActions actions)
{
    NSDragOperation mask = NSDragOperationNone;
    if (actions & Qt::CopyAction)
        mask |= NSDragOperationCopy;
    if (actions & Qt::MoveAction)
        mask |= NSDragOperationMove;
    return mask;
}

NSView* registeredViewOfWidget(const QObject* widget)
{
    for (const auto& [view, types] : registeredViews())
        if (view->widget_() == widget)
            return const_cast<NSView*>(view);
    return nullptr;
}

bool offersRegisteredType(const NSView* view, NSPasteboard* pasteboard)
{
    const auto found = registeredViews().find(view);
    return found != registeredViews().end() && pasteboard->availableTypeFromArray(found->second.get());
}

struct DragHandlers {
    DragTrackingHandlerUPP tracking = nullptr;
    void* trackingRefCon = nullptr;
    DragReceiveHandlerUPP receive = nullptr;
    void* receiveRefCon = nullptr;
};

DragHandlers& dragHandlers()
{
    static DragHandlers handlers;
    return handlers;
}

// The window made through the Carbon calls whose host is the widget; null for any other widget.
NSWindow* carbonWindowHostedBy(const QObject* widget)
{
    for (NSWindow* window : NSWindow::windows())
        if (window->carbonClass() != 0 && platform::hostWidgetOf(window) == widget)
            return window;
    return nullptr;
}

void track(NSWindow* window, std::initializer_list<DragTrackingMessage> messages, NSPasteboard* drag)
{
    const DragHandlers& handlers = dragHandlers();
    if (handlers.tracking)
        for (DragTrackingMessage message : messages)
            handlers.tracking(message, window, handlers.trackingRefCon, drag);
}

// A drag over the host of an older window goes to the Drag Manager's handlers.
bool handOlderWindowDrag(QObject* watched, QEvent* event)
{
    NSWindow* window = carbonWindowHostedBy(watched);
    if (!window)
        return false;
    if (event->type() == QEvent::DragLeave) {
        NSPasteboard none(std::make_unique<OwnStore>());
        track(window, {kDragTrackingLeaveWindow, kDragTrackingLeaveHandler}, &none);
        return true;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    NSPasteboard pasteboard(std::make_unique<DropStore>(drop->mimeData()));
    const DragHandlers& handlers = dragHandlers();
    switch (event->type()) {
    case QEvent::DragEnter:
        track(window, {kDragTrackingEnterHandler, kDragTrackingEnterWindow, kDragTrackingInWindow}, &pasteboard);
        drop->acceptProposedAction();
        break;
    case QEvent::DragMove:
        track(window, {kDragTrackingInWindow}, &pasteboard);
        drop->acceptProposedAction();
        break;
    default: {
        track(window, {kDragTrackingLeaveWindow, kDragTrackingLeaveHandler}, &pasteboard);
        const bool taken = handlers.receive && handlers.receive(window, handlers.receiveRefCon, &pasteboard) == noErr;
        taken ? drop->acceptProposedAction() : drop->ignore();
        break;
    }
    }
    return true;
}

// Hands the toolkit's drag events on the widgets of registered views to the views, and those on
// the hosts of older windows to the Drag Manager's handlers.
class DropFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Polish || type == QEvent::Show) {
            if (registeredViewOfWidget(watched) || (dragHandlers().tracking && carbonWindowHostedBy(watched)))
                static_cast<QWidget*>(watched)->setAcceptDrops(true);
            return false;
        }
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop && type != QEvent::DragLeave)
            return false;
        if (handOlderWindowDrag(watched, event))
            return true;
        if (type == QEvent::DragLeave)
            return false;
        NSView* view = registeredViewOfWidget(watched);
        auto* destination = dynamic_cast<NSDraggingDestination*>(view);
        if (!destination)
            return false;
        auto* drop = static_cast<QDropEvent*>(event);
        NSPasteboard pasteboard(std::make_unique<DropStore>(drop->mimeData()));
        const DropInfo info(&pasteboard, platform::windowLocationOf(view, drop->position()),
                            operationOf(drop->possibleActions()), g_dragSource);
        bool accepted = false;
        if (type == QEvent::Drop) {
            accepted = offersRegisteredType(view, &pasteboard) && destination->prepareForDragOperation(info) &&
                       destination->performDragOperation(info);
        } else if (offersRegisteredType(view, &pasteboard)) {
            const NSDragOperation operation =
                type == QEvent::DragEnter ? destination->draggingEntered(info) : destination->draggingUpdated(info);
            accepted = operation != NSDragOperationNone;
            if (accepted)
                drop->setDropAction(operation & NSDragOperationCopy ? Qt::CopyAction : Qt::MoveAction);
        }
        accepted ? drop->accept() : drop->ignore();
        return true;
    }
};

void installDropFilter()
{
    static bool installed = false;
    if (installed || !hasApplication())
        return;
    installed = true;
    QCoreApplication::instance()->installEventFilter(new DropFilter);
}

NSDragOperation toolkitDrag(const NSDragRequest& request)
{
    QWidget* widget = request.view ? request.view->widget_() : nullptr;
    if (!widget || !request.pasteboard || !request.source)
        return NSDragOperationNone;
    auto* drag = new QDrag(widget);
    const CFRef<CFArrayRef> types = request.pasteboard->types();
    auto* data = new QMimeData;
    for (const void* type : types->values()) {
        auto bytes = CFRef<CFDataRef>::adopt(request.pasteboard->copyDataForType(static_cast<CFStringRef>(type)));
        if (bytes)
            data->setData(formatOfType(static_cast<CFStringRef>(type)),
                          QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(bytes.get())),
                                     CFDataGetLength(bytes.get())));
    }
    drag->setMimeData(data);
    if (request.image) {
        const QImage& image = request.image->image;
        drag->setPixmap(QPixmap::fromImage(image));
        const NSPoint mouse = request.event ? request.view->convertPoint_fromView(request.event->locationInWindow(), nullptr)
                                            : request.imageLocation;
        const double height = double(image.height());
        const double top = request.view->isFlipped() ? request.imageLocation.y - height : request.imageLocation.y + height;
        const double hotY = request.view->isFlipped() ? mouse.y - top : top - mouse.y;
        drag->setHotSpot(QPoint(int(std::lround(mouse.x - request.imageLocation.x)), int(std::lround(hotY))));
    }
    const Qt::DropActions allowed = qtActionsOf(request.source->draggingSourceOperationMaskForLocal(true));
    return operationOf(drag->exec(allowed, allowed & Qt::CopyAction ? Qt::CopyAction : Qt::MoveAction));
}

platform::DragRunner& dragRunner()
{
    static platform::DragRunner runner = toolkitDrag;
    return runner;
}

}  // namespace

void NSView_registerForDraggedTypes(NSView* view, CFArrayRef types)
{
    if (!view)
        return;
    if (!types || types->values().empty()) {
        view->setAssociatedObject(&kDraggedTypesKey, nullptr);
        return;
    }
    registeredViews()[view] = CFRef<CFArrayRef>::adopt(CFArrayCreateCopy(nullptr, types));
    if (!view->associatedObject(&kDraggedTypesKey))
        view->setAssociatedObject(&kDraggedTypesKey, CFRef<RegistrationToken*>::adopt(new RegistrationToken(view)).get());
    installDropFilter();
    if (QWidget* widget = view->widget_())
        widget->setAcceptDrops(true);
}

NSDragOperation NSView_dragImage(const NSDragRequest& request)
{
    const NSView* previous = g_dragSource;
    g_dragSource = request.view;
    const NSDragOperation done = dragRunner()(request);
    g_dragSource = previous;
    return done;
}

namespace platform {

DragRunner setDragRunner(DragRunner runner)
{
    DragRunner previous = dragRunner();
    dragRunner() = runner ? std::move(runner) : DragRunner(toolkitDrag);
    return previous;
}

bool offerDrop(NSView* view, NSPasteboard* pasteboard, NSPoint windowLocation, NSDragOperation sourceMask,
               const NSView* source)
{
    auto* destination = dynamic_cast<NSDraggingDestination*>(view);
    if (!destination || !pasteboard || !offersRegisteredType(view, pasteboard))
        return false;
    const DropInfo info(pasteboard, windowLocation, sourceMask, source);
    return destination->draggingEntered(info) != NSDragOperationNone && destination->prepareForDragOperation(info) &&
           destination->performDragOperation(info);
}

}  // namespace platform

OSErr InstallTrackingHandler(DragTrackingHandlerUPP handler, NSWindow* window, void* refCon)
{
    if (!handler || window)
        return paramErr;
    dragHandlers().tracking = handler;
    dragHandlers().trackingRefCon = refCon;
    installDropFilter();
    for (NSWindow* each : NSWindow::windows())
        if (QWidget* host = each->carbonClass() != 0 ? platform::hostWidgetOf(each) : nullptr)
            host->setAcceptDrops(true);
    return noErr;
}

OSErr InstallReceiveHandler(DragReceiveHandlerUPP handler, NSWindow* window, void* refCon)
{
    if (!handler || window)
        return paramErr;
    dragHandlers().receive = handler;
    dragHandlers().receiveRefCon = refCon;
    installDropFilter();
    return noErr;
}
