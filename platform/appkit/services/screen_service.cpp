// The toolkit's screens, the primary screen first, converted to the bottom-left system.
#include "platform/appkit/services/screen_service.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace platform {

namespace {

NSRect flipped(const QRect& r, const QRect& primary)
{
    return NSMakeRect(r.x() - primary.x(), primary.bottom() + 1 - (r.bottom() + 1), r.width(), r.height());
}

class ToolkitScreens : public ScreenService {
public:
    std::vector<ScreenFrames> screens() const override
    {
        std::vector<ScreenFrames> result;
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return result;
        QScreen* primary = QGuiApplication::primaryScreen();
        if (!primary)
            return result;
        const QRect origin = primary->geometry();
        QList<QScreen*> all = QGuiApplication::screens();
        all.removeAll(primary);
        all.prepend(primary);
        for (QScreen* screen : all)
            result.push_back({flipped(screen->geometry(), origin), flipped(screen->availableGeometry(), origin), screen->depth()});
        return result;
    }

    CGFloat mainBackingScale() const override
    {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || !QGuiApplication::primaryScreen())
            return 1;
        return QGuiApplication::primaryScreen()->devicePixelRatio();
    }
};

ToolkitScreens toolkitScreens;
ScreenService* installed = nullptr;

}  // namespace

ScreenService& screens()
{
    return installed ? *installed : toolkitScreens;
}

void setScreenService(ScreenService* replacement)
{
    installed = replacement;
}

NSPoint originInside(NSRect rect, NSRect area)
{
    NSPoint origin = rect.origin;
    origin.x = std::min(origin.x, area.origin.x + area.size.width - rect.size.width);
    origin.y = std::max(origin.y, area.origin.y);
    origin.x = std::max(origin.x, area.origin.x);
    origin.y = std::min(origin.y, area.origin.y + area.size.height - rect.size.height);
    return origin;
}

CGFloat mainScreenHeight()
{
    const std::vector<ScreenFrames> all = screens().screens();
    return all.empty() ? 0 : all.front().frame.size.height;
}

CGFloat mainScreenBackingScale() { return screens().mainBackingScale(); }

}  // namespace platform
