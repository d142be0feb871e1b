#include "codewindow/code_window_report.h"

#include "codewindow/code_area_control.h"
#include "codewindow/flipped_image.h"
#include "codewindow/code_button_cell.h"
#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_document.h"
#include "codewindow/html_export.h"
#include "core/text/translation.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/data.h"
#include "platform/cf/developer_log.h"
#include "platform/saving/replacement_package.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr CGFloat kThumbnailSide = 512;

std::string translated(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, nullptr));
}

// The area drawn as in report mode: an area being edited switches to report mode for the picture.
CGImageRef newAreaPicture(CodeAreaControl_XB* area, CGSize size)
{
    CodeWindowController_XB* controller = area->codeWindowController();
    const bool editing = controller && controller->p_mode() == CodeWindowModeEdit_XB;
    if (editing) {
        controller->setSwitchingModesTemp(true);
        controller->switchToMode_affectFrontTimeline(CodeWindowModeReport_XB, false);
    }
    CGImageRef picture = CWDrawFlippedImage(size, [&](CGContextRef) { area->drawRect(NSMakeRect(0, 0, size.width, size.height)); });
    if (editing) {
        controller->switchToMode_affectFrontTimeline(CodeWindowModeEdit_XB, false);
        controller->setSwitchingModesTemp(false);
    }
    return picture;
}

// The picture scaled down to fit the side (never enlarged).
CGImageRef newThumbnail(CGImageRef picture)
{
    const CGFloat width = CGImageGetWidth(picture), height = CGImageGetHeight(picture);
    const CGFloat factor = std::min(kThumbnailSide / width, kThumbnailSide / height);
    if (factor >= 1)
        return CGImageRetain(picture);
    const CGSize size = CGSizeMake(std::floor(width * factor), std::floor(height * factor));
    CGContextRef context = CGBitmapContextCreate(std::size_t(size.width), std::size_t(size.height));
    if (!context)
        return nullptr;
    CGContextDrawImage(context, CGRectMake(0, 0, size.width, size.height), picture);
    CGImageRef thumbnail = CGBitmapContextCreateImage(context);
    CGContextRelease(context);
    return thumbnail;
}

std::optional<std::string> writePNG(CGImageRef image, const std::string& path)
{
    const auto png = CFRef<CFDataRef>::adopt(CGImageCreatePNGData(image));
    if (!png)
        return "the picture of the code window could not be made";
    return KQWriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(CFDataGetBytePtr(png.get())),
                                                        static_cast<std::size_t>(CFDataGetLength(png.get()))));
}

std::optional<std::string> makeFolder(const std::string& path)
{
    std::error_code failure;
    if (!fs::create_directory(path, failure) || failure)
        return path + ": " + (failure ? failure.message() : std::string("a file of that name is in the way"));
    return std::nullopt;
}

// The files written after the page: info.json (no movies), version.json and info.package.
std::optional<std::string> writeInfo(const std::string& working)
{
    const KQCodeReportPackage empty(working, {}, "");
    if (auto why = KQWriteFileAtomically(working + "/info.json", empty.infoJSON()))
        return why;
    if (auto why = KQWriteFileAtomically(working + "/version.json", R"({"version":"0.0"})"))
        return why;
    std::string error;
    const std::optional<UInt64> size = KQDirectoryFileSize(working, &error);
    if (!size)
        return error;
    return KQWriteFileAtomically(working + "/info.package", std::to_string(*size));
}

// Switches the report into place on success; the working folder goes with the package otherwise.
void finish(platform::saving::ReplacementPackage& report, const std::string& destination, std::optional<std::string> failure,
            const KQCodeReportCompletion& completion)
{
    if (!failure && !report.commit())
        failure = destination + ": " + std::strerror(errno);
    completion(!failure, failure.value_or(std::string()));
}

}  // namespace

CGSize KQSizeOfCodeArea(const CodeAreaControl_XB* area)
{
    CGRect all = CGRectZero;
    const CFRef<CFArrayRef> buttons = area->p_codeButtons();
    for (CFIndex i = 0; buttons && i < CFArrayGetCount(buttons.get()); ++i)
        if (const CodeButtonCell_XB* cell = area->f_cellForButton(static_cast<const CWButton*>(CFArrayGetValueAtIndex(buttons.get(), i))))
            all = CGRectUnion(all, cell->p_drawingRect());
    return CGSizeMake(all.origin.x + all.size.width, all.origin.y + all.size.height + 1);
}

void KQExportCodeReport(CodeAreaControl_XB* area, const std::string& destination, const KQCodeReportCompletion& completion)
{
    // Built in a hidden folder beside the destination and switched with it whole: an old report
    // stays until then, and a failed export leaves nothing behind.
    auto report = std::make_shared<platform::saving::ReplacementPackage>(destination);
    if (!report->valid()) {
        completion(false, destination + ": " + std::strerror(errno));
        return;
    }
    const std::string working = report->path();
    const CGSize size = KQSizeOfCodeArea(area);
    std::optional<std::string> failure = makeFolder(working + "/QuickLook");
    if (!failure && size.width >= 1 && size.height >= 1) {
        const auto picture = CFRef<CGImageRef>::adopt(newAreaPicture(area, size));
        const auto thumbnail = CFRef<CGImageRef>::adopt(picture ? newThumbnail(picture.get()) : nullptr);
        failure = writePNG(picture.get(), working + "/QuickLook/Preview.png");
        if (!failure)
            failure = writePNG(thumbnail.get(), working + "/QuickLook/Thumbnail.png");
    }
    if (!failure)
        failure = makeFolder(working + "/webview");
    CodeWindowController_XB* controller = area->codeWindowController();
    CodeWindowDocument_XB* document = controller ? controller->document() : nullptr;
    if (!failure && !document)
        failure = "the code window has no document";
    if (failure) {
        finish(*report, destination, failure, completion);
        return;
    }
    auto exporter = CFRef<XBCodeWindowHTMLExporter*>::adopt(new XBCodeWindowHTMLExporter);
    exporter->setUseCodeReportLinkFormat(true);
    exporter->setExportIndividualAngles(true);
    exporter->beginExportingToDirectory(working + "/webview");
    KQCWHTMLUpdate update;
    update.buttons = document->p_codeButtons();
    update.codeAreaSize = size;
    update.refreshInterval = -1;
    update.backgroundColor = area->backgroundColor();
    update.backgroundImage = area->backgroundImage();
    update.backgroundImageFillType = area->backgroundImageFillType();
    XBCodeWindowHTMLExporter* running = exporter.get();
    running->updateExport(update, [exporter, report, working, destination, completion] {
        exporter->stopExporting();
        finish(*report, destination, writeInfo(working), completion);
    });
}

void CodeWindowController_XB::prv_exportCodeReport(NSObject*)
{
    CodeAreaControl_XB* area = p_codeArea();
    if (!area)
        return;
    platform::SavePanelRequest request;
    request.title = translated(CFSTR("Export code report"));
    const std::string title = window() && window()->title() ? CFStringToUTF8(window()->title()) : std::string("Report");
    request.proposedName = title + "." + KQCodeReportPackage::fileExtension();
    request.requiredExtension = KQCodeReportPackage::fileExtension();
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    if (!answer.confirmed)
        return;
    KQExportCodeReport(area, answer.path, [path = answer.path](bool success, const std::string& error) {
        if (success)
            return;
        platform::logSaveFailure(path, error);
        platform::prompts().runAlert({translated(CFSTR("The code report could not be written.")), error, {},
                                      platform::AlertStyle::warning});
    });
}
