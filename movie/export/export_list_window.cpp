#include "movie/export/export_list_window.h"

#include "movie/export/export_list.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/view.h"
#include "platform/appkit/window_frame_autosave.h"
#include "ui/translation.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr CGFloat kWidth = 520;
constexpr CGFloat kRowHeight = 44;
constexpr CGFloat kMargin = 12;
constexpr CGFloat kButtonWidth = 80;
const CFStringRef kCancelAction = CFSTR("cancelExport:");

KQExportListWindowController* sharedController = nullptr;

CFRef<CFStringRef> utf8(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

template <typename View>
void add(NSView* content, View* view)
{
    content->addSubview(view);
    view->release();
}

}  // namespace

KQExportListWindowController* KQExportListWindowController::existing()
{
    return sharedController;
}

KQExportListWindowController* KQExportListWindowController::showExportList()
{
    if (!sharedController) {
        sharedController = new KQExportListWindowController;
        auto* window = new KQWindow(NSMakeRect(0, 0, kWidth, kRowHeight + 2 * kMargin),
                                    NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
        window->setTitle(KQTranslate(CFSTR("Exports"), CFSTR("title of the export list window")));
        window->setReleasedWhenClosed(false);
        sharedController->initWithWindow(window);
        window->release();
        NSWindowController_mutliple_progress_WX::sharedManager()->addObserver([] {
            if (sharedController)
                sharedController->refresh();
        });
        NSWindow_center(window);
    }
    sharedController->refresh();
    sharedController->window()->makeKeyAndOrderFront();
    return sharedController;
}

void KQExportListWindowController::refresh()
{
    NSWindow* shown = window();
    if (!shown)
        return;
    std::vector<const ExportListRow*> rows;
    for (const ExportListRow& row : NSWindowController_mutliple_progress_WX::sharedManager()->rows()) {
        if (row.shown)
            rows.push_back(&row);
    }
    const CGFloat height = std::max<CGFloat>(1, static_cast<CGFloat>(rows.size())) * kRowHeight + 2 * kMargin;
    auto* content = new NSView(NSMakeRect(0, 0, kWidth, height));
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const ExportListRow& row = *rows[index];
        const CGFloat top = height - kMargin - static_cast<CGFloat>(index + 1) * kRowHeight;
        const std::string name = std::filesystem::path(row.path).filename().string();
        auto* label = NSTextField::labelWithString(utf8(name + ": " + row.text).get());
        label->retain();
        label->setFrame(NSMakeRect(kMargin, top + 20, kWidth - 3 * kMargin - kButtonWidth, 20));
        add(content, label);
        auto* bar = new NSProgressIndicator(NSMakeRect(kMargin, top + 4, kWidth - 3 * kMargin - kButtonWidth, 14));
        bar->setIndeterminate(false);
        const double done = row.totalMovies > 0 ? (row.finishedMovies + row.moviePercent) / row.totalMovies : row.moviePercent;
        bar->setDoubleValue(row.complete && !row.failed && row.text.find("Cancel") == std::string::npos ? 100 : 100 * done);
        add(content, bar);
        if (!row.complete) {
            auto* cancel = new NSButton(NSMakeRect(kWidth - kMargin - kButtonWidth, top + 8, kButtonWidth, 28));
            cancel->setButtonType(NSButtonTypeMomentaryPushIn);
            cancel->setTitle(KQTranslate(CFSTR("Cancel"), CFSTR("button of an export row")));
            cancel->setTag(static_cast<NSInteger>(row.exportId));
            cancel->setTarget(this);
            cancel->setAction(kCancelAction);
            add(content, cancel);
        }
    }
    NSRect frame = shown->frame();
    frame.origin.y += frame.size.height - height;
    frame.size.height = height;
    shown->setFrame_display(frame, true);
    NSWindow_setContentView(shown, content);
    content->release();
}

bool KQExportListWindowController::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    auto* button = dynamic_cast<NSView*>(sender);
    if (!CFEqual(action, kCancelAction) || !button)
        return false;
    NSWindowController_mutliple_progress_WX::sharedManager()->cancel_progress(static_cast<UInt32>(button->tag()));
    return true;
}
