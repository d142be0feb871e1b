// Print sessions on the toolkit's printer (the print module's): the system's printers through
// CUPS, or a PDF file.
#include "platform/appkit/printing.h"

#include "platform/appkit/graphics.h"
#include "platform/appkit/graphics_qt.h"
#include "platform/appkit/services/modules.h"
#include "platform/appkit/print_device_qt.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

struct OpaquePMPrintSession {
    std::unique_ptr<platform::PrintDevice> printer;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<platform::PaintContext> page;
    UInt32 first = 1;
    UInt32 last = 9999;
    int pagesBegun = 0;
    bool documentOpen = false;
};

namespace {

std::function<bool(platform::PrintDialogChoice&)>& dialogReplacement()
{
    static std::function<bool(platform::PrintDialogChoice&)> dialog;
    return dialog;
}

std::function<bool(platform::PageSetupChoice&)>& pageSetupReplacement()
{
    static std::function<bool(platform::PageSetupChoice&)> dialog;
    return dialog;
}

// A new printer of the print module; null without the module.
platform::PrintDevice* newPrintDevice()
{
    static const auto make =
        reinterpret_cast<platform::NewPrintDeviceFunction>(platform::moduleEntry("libqmprint.so", "quill_new_print_device"));
    return make ? make() : nullptr;
}

// The flattened page format's keys: paper width and height, then the margins, in points.
const std::array<CFStringRef, 6> kFormatKeys{CFSTR("paperWidth"), CFSTR("paperHeight"), CFSTR("marginLeft"),
                                             CFSTR("marginTop"), CFSTR("marginRight"), CFSTR("marginBottom")};
const CFStringRef kLandscapeKey = CFSTR("landscape");
constexpr double kLargestPaperSide = 14400;   // 200 inches

std::optional<double> numberIn(CFDictionaryRef format, CFStringRef key)
{
    const auto value = static_cast<CFNumberRef>(CFDictionaryGetValue(format, key));
    double number = 0;
    if (!value || CFGetTypeID(value) != CFNumberGetTypeID() || !CFNumberGetValue(value, kCFNumberDoubleType, &number) ||
        !std::isfinite(number))
        return std::nullopt;
    return number;
}

// The page layout of a flattened format; none for data that is not one.
std::optional<QPageLayout> layoutOf(CFDataRef flattened)
{
    if (!flattened)
        return std::nullopt;
    const auto plist = CFRef<CFTypeRef>::adopt(CFPropertyListCreateWithData(nullptr, flattened, kCFPropertyListImmutable, nullptr, nullptr));
    if (!plist || CFGetTypeID(plist.get()) != CFDictionaryGetTypeID())
        return std::nullopt;
    const auto format = static_cast<CFDictionaryRef>(plist.get());
    std::array<double, 6> values{};
    for (std::size_t n = 0; n < kFormatKeys.size(); ++n) {
        const std::optional<double> value = numberIn(format, kFormatKeys[n]);
        if (!value || *value < 0 || *value > kLargestPaperSide)
            return std::nullopt;
        values[n] = *value;
    }
    const auto [width, height, left, top, right, bottom] = values;
    if (width < 1 || height < 1 || left + right >= width || top + bottom >= height)
        return std::nullopt;
    const auto landscape = static_cast<CFBooleanRef>(CFDictionaryGetValue(format, kLandscapeKey));
    const bool sideways = landscape && CFGetTypeID(landscape) == CFBooleanGetTypeID() && CFBooleanGetValue(landscape);
    return QPageLayout(QPageSize(QSizeF(width, height), QPageSize::Point), sideways ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(left, top, right, bottom), QPageLayout::Point);
}

PMRect toPMRect(const QRectF& r, const QPointF& origin)
{
    return {r.top() - origin.y(), r.left() - origin.x(), r.bottom() - origin.y(), r.right() - origin.x()};
}

}  // namespace

OSStatus PMCreateSession(PMPrintSession* session)
{
    if (!session)
        return kPMInvalidParameter;
    *session = nullptr;
    std::unique_ptr<platform::PrintDevice> printer(newPrintDevice());
    if (!printer)
        return kPMGeneralError;
    *session = new OpaquePMPrintSession;
    (*session)->printer = std::move(printer);
    return kPMNoError;
}

OSStatus PMRelease(PMPrintSession session)
{
    if (!session)
        return kPMNoError;
    if (session->page)
        std::ignore = PMSessionEndPage(session);
    if (session->documentOpen)
        std::ignore = PMSessionEndDocument(session);
    delete session;
    return kPMNoError;
}

OSStatus PMSetPageRange(PMPrintSession session, UInt32 first, UInt32 last)
{
    if (!session || first < 1 || last < first)
        return kPMInvalidParameter;
    session->first = first;
    session->last = last;
    return kPMNoError;
}

OSStatus PMGetFirstPage(PMPrintSession session, UInt32* first)
{
    if (!session || !first)
        return kPMInvalidParameter;
    *first = session->first;
    return kPMNoError;
}

OSStatus PMGetLastPage(PMPrintSession session, UInt32* last)
{
    if (!session || !last)
        return kPMInvalidParameter;
    *last = session->last;
    return kPMNoError;
}

OSStatus PMSessionPrintDialog(PMPrintSession session, Boolean* accepted)
{
    if (!session || !accepted)
        return kPMInvalidParameter;
    platform::PrintDialogChoice choice{{}, session->first, session->last};
    const auto& replacement = dialogReplacement();
    *accepted = replacement ? replacement(choice) : session->printer->runPrintDialog(choice);
    if (!*accepted)
        return kPMNoError;
    if (!choice.pdfFile.empty())
        session->printer->printToPdfFile(choice.pdfFile);
    session->first = std::max<UInt32>(1, choice.firstPage);
    session->last = std::max(session->first, choice.lastPage);
    return kPMNoError;
}

OSStatus PMSessionPageSetupDialog(PMPrintSession session, Boolean* accepted)
{
    if (!session || !accepted)
        return kPMInvalidParameter;
    const auto& replacement = pageSetupReplacement();
    if (!replacement) {
        *accepted = session->printer->runPageSetupDialog();
        return kPMNoError;
    }
    QPageLayout layout = session->printer->pageLayout();
    const QSizeF paper = layout.pageSize().size(QPageSize::Point);
    platform::PageSetupChoice choice{paper.width(), paper.height(), layout.orientation() == QPageLayout::Landscape};
    *accepted = replacement(choice);
    if (*accepted) {
        layout.setPageSize(QPageSize(QSizeF(choice.paperWidth, choice.paperHeight), QPageSize::Point));
        layout.setOrientation(choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        session->printer->setPageLayout(layout);
    }
    return kPMNoError;
}

OSStatus PMSessionCopyFlattenedPageFormat(PMPrintSession session, CFDataRef* flattened)
{
    if (!session || !flattened)
        return kPMInvalidParameter;
    const QPageLayout layout = session->printer->pageLayout();
    const QSizeF paper = layout.pageSize().size(QPageSize::Point);
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    const std::array<double, 6> values{paper.width(), paper.height(), margins.left(), margins.top(), margins.right(), margins.bottom()};
    const auto format = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    for (std::size_t n = 0; n < kFormatKeys.size(); ++n) {
        const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &values[n]));
        CFDictionarySetValue(format.get(), kFormatKeys[n], number.get());
    }
    CFDictionarySetValue(format.get(), kLandscapeKey, layout.orientation() == QPageLayout::Landscape ? kCFBooleanTrue : kCFBooleanFalse);
    *flattened = CFPropertyListCreateData(nullptr, format.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr);
    return *flattened ? kPMNoError : kPMGeneralError;
}

OSStatus PMSessionSetFlattenedPageFormat(PMPrintSession session, CFDataRef flattened)
{
    if (!session)
        return kPMInvalidParameter;
    const std::optional<QPageLayout> layout = layoutOf(flattened);
    if (!layout || !session->printer->setPageLayout(*layout))
        return kPMInvalidParameter;
    return kPMNoError;
}

OSStatus PMGetAdjustedPaperRect(PMPrintSession session, PMRect* paper)
{
    if (!session || !paper)
        return kPMInvalidParameter;
    const QPageLayout layout = session->printer->pageLayout();
    *paper = toPMRect(layout.fullRectPoints(), layout.paintRectPoints().topLeft());
    return kPMNoError;
}

OSStatus PMGetAdjustedPageRect(PMPrintSession session, PMRect* page)
{
    if (!session || !page)
        return kPMInvalidParameter;
    const QPageLayout layout = session->printer->pageLayout();
    *page = toPMRect(layout.paintRectPoints(), layout.paintRectPoints().topLeft());
    return kPMNoError;
}

OSStatus PMSessionBeginCGDocument(PMPrintSession session)
{
    if (!session)
        return kPMInvalidParameter;
    if (session->documentOpen)
        return kPMOutOfScope;
    session->documentOpen = true;
    session->pagesBegun = 0;
    return kPMNoError;
}

OSStatus PMSessionBeginPage(PMPrintSession session)
{
    if (!session)
        return kPMInvalidParameter;
    if (!session->documentOpen || session->page)
        return kPMOutOfScope;
    if (session->pagesBegun == 0) {
        // The toolkit writes the document from its first painter on.
        session->painter = std::make_unique<QPainter>();
        if (!session->painter->begin(session->printer->paintDevice())) {
            session->painter.reset();
            return kPMGeneralError;
        }
    } else if (!session->printer->newPage()) {
        return kPMGeneralError;
    }
    ++session->pagesBegun;
    QPainter& painter = *session->painter;
    painter.resetTransform();
    const double scale = session->printer->resolution() / 72.0;
    painter.scale(scale, scale);
    const double height = session->printer->pageLayout().fullRectPoints().height();
    session->page = std::make_unique<platform::PaintContext>(&painter, height);
    return kPMNoError;
}

OSStatus PMSessionGetCGGraphicsContext(PMPrintSession session, CGContext** context)
{
    if (!session || !context)
        return kPMInvalidParameter;
    *context = session->page ? session->page->CGContext() : nullptr;
    return *context ? kPMNoError : kPMOutOfScope;
}

OSStatus PMSessionEndPage(PMPrintSession session)
{
    if (!session)
        return kPMInvalidParameter;
    if (!session->page)
        return kPMOutOfScope;
    session->page.reset();
    return kPMNoError;
}

OSStatus PMSessionEndDocument(PMPrintSession session)
{
    if (!session)
        return kPMInvalidParameter;
    if (!session->documentOpen)
        return kPMOutOfScope;
    session->page.reset();
    const bool written = !session->painter || session->painter->end();
    session->painter.reset();
    session->documentOpen = false;
    return written ? kPMNoError : kPMGeneralError;
}

OSStatus TXNPrint(TXNObject object)
{
    if (!object)
        return kPMInvalidParameter;
    PMPrintSession session = nullptr;
    std::ignore = PMCreateSession(&session);
    Boolean accepted = false;
    OSStatus status = PMSessionPrintDialog(session, &accepted);
    if (status == kPMNoError && !accepted)
        status = kPMCancel;
    PMRect page{}, paper{};
    if (status == kPMNoError)
        status = PMGetAdjustedPageRect(session, &page);
    if (status == kPMNoError)
        status = PMGetAdjustedPaperRect(session, &paper);
    if (status == kPMNoError)
        status = PMSessionBeginCGDocument(session);
    if (status != kPMNoError) {
        std::ignore = PMRelease(session);
        return status;
    }
    // The text laid out at the page's width, shown a page's height further up on each page.
    const double width = page.right - page.left;
    const double height = page.bottom - page.top;
    const double text = std::max(1.0, TXNLaidOutHeight(object, width));
    const UInt32 pages = static_cast<UInt32>(std::ceil(text / height));
    UInt32 first = 1, last = 1;
    std::ignore = PMGetFirstPage(session, &first);
    std::ignore = PMGetLastPage(session, &last);
    const double pageTop = paper.bottom - page.top;   // y up from the paper's lower edge
    for (UInt32 n = first; n <= std::min(last, pages) && status == kPMNoError; ++n) {
        status = PMSessionBeginPage(session);
        CGContext* context = nullptr;
        if (status == kPMNoError)
            status = PMSessionGetCGGraphicsContext(session, &context);
        if (status != kPMNoError)
            break;
        CGContextSaveGState(context);
        CGContextClipToRect(context, CGRectMake(page.left - paper.left, pageTop - height, width, height));
        const double shown = (n - 1) * height;
        TXNDrawObject(object, context, CGRectMake(page.left - paper.left, pageTop + shown - text, width, text));
        CGContextRestoreGState(context);
        status = PMSessionEndPage(session);
    }
    const OSStatus ended = PMSessionEndDocument(session);
    std::ignore = PMRelease(session);
    return status != kPMNoError ? status : ended;
}

void platform::setPrintDialog(std::function<bool(PrintDialogChoice&)> dialog)
{
    dialogReplacement() = std::move(dialog);
}

void platform::setPageSetupDialog(std::function<bool(PageSetupChoice&)> dialog)
{
    pageSetupReplacement() = std::move(dialog);
}
