#include "app/drawing_tool_use_log.h"

#include "core/cocoa_support.h"
#include "core/window_types.h"
#include "diagnostics/analytics_attributes.h"
#include "diagnostics/analytics_reporter.h"
#include "drawing/drawing_tool_use.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "ui/windows/window_registry.h"

#include <string>

namespace {

CFRef<CFNumberRef> real(double value) { return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value)); }

// "instanceMoviePlayer" or "timeline" for the front visible movie display or timeline window;
// empty when neither is shown.
std::string frontDrawingHostFunction()
{
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (!window->isVisible())
            continue;
        switch (windowType_FB(window)) {
        case MOVIE_DISPLAY_WINDOW: return "instanceMoviePlayer";
        case TIMELINE_WINDOW: return "timeline";
        default: break;
        }
    }
    return {};
}

}  // namespace

void writeDrawingToolUse(const KQDrawingToolUse& use)
{
    KQAnalyticsAttributes attributes;
    attributes.addKey_description("toolName", use.toolName);
    attributes.addKey_description("currentToolLocked", use.currentToolLocked ? kCFBooleanTrue : kCFBooleanFalse);
    attributes.addKey_description("telestration", use.telestration ? kCFBooleanTrue : kCFBooleanFalse);
    if (use.strokeWidth)
        attributes.addKey_description("strokeWidth", real(*use.strokeWidth).get());
    if (use.strokeColour) {
        const char* keys[] = {"strokeColorR", "strokeColorG", "strokeColorB", "strokeColorAlpha"};
        for (std::size_t i = 0; i < 4; ++i)
            attributes.addKey_description(keys[i], real((*use.strokeColour)[i]).get());
    }
    attributes.addKey_description("sourceType", use.sourceType);
    const std::string function = use.inDrawingWindow ? "drawingWindow" : frontDrawingHostFunction();
    if (function.empty()) {
        core::cocoa::assertionFailed("func");
        return;
    }
    KQAnalyticsReporter::logInfoWithOp_func("makeDrawing", function, &attributes);
}
