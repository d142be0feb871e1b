#include "drawing/sketchwork/font.h"

#include "platform/appkit/text/font_metrics.h"
#include "platform/cf/developer_log.h"

#include <set>
#include <string>

namespace {

constexpr CFTypeID kFontTypeID = 0x5A42464E;   // 'ZBFN'

// Logs the replacement of a font name, once per name for the process.
void logReplaced(CFStringRef name)
{
    static std::set<std::string> logged;
    const std::string text = name ? CFStringToUTF8(name) : "(null)";
    if (logged.insert(text).second)
        platform::developerLog(platform::LogLevel::Warning, "sketchwork",
                               "Cannot create font with name:%s; Font has been replaced with system font.", text.c_str());
}

}  // namespace

ZBFont::ZBFont(NSFont* font) : font_(CFRef<NSFont*>::retain(font)) {}

ZBFont* ZBFont::systemFontOfSize(CGFloat size) { return fontWithName_size(NSSystemFontName(), size); }

ZBFont* ZBFont::boldSystemFontOfSize(CGFloat size) { return fontWithName_size(NSBoldSystemFontName(), size); }

ZBFont* ZBFont::fontWithName_size(CFStringRef name, CGFloat size)
{
    if (!(size > 0))
        return nullptr;
    if (!NSFontNameIsInstalled(name)) {
        logReplaced(name);
        name = NSSystemFontName();
    }
    NSFont* font = NSFont::fontWithName_size(name, size);
    return font ? new ZBFont(font) : nullptr;
}

CGFloat ZBFont::lineHeight() const
{
    const std::optional<NSFontMetrics> metrics = NSFontGetMetrics(font_->fontName(), font_->pointSize());
    return metrics ? metrics->lineHeight() : 0;
}

CFTypeID ZBFont::typeID() const { return kFontTypeID; }
