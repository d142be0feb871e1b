// The shipped font, loaded from the resource folder once.
#include "platform/appkit/text/pinned_font.h"

#include "platform/appkit/bundle.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace {

QString loadFamily(const QString& folder, const char* file)
{
    const int id = QFontDatabase::addApplicationFont(folder + "/fonts/" + file);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.front();
}

// The family of the shipped font (its bold face loaded beside it); empty when not found.
const QString& family()
{
    static const QString loaded = [] {
        CFStringRef folder = NSBundle::mainBundle()->resourcePath();
        if (!folder)
            return QString();
        const QString path = QString::fromStdString(CFStringToUTF8(folder));
        loadFamily(path, "DejaVuSans-Bold.ttf");
        return loadFamily(path, "DejaVuSans.ttf");
    }();
    return loaded;
}

}  // namespace

QFont pinnedFont(int pixelSize, bool bold)
{
    QFont font(family().isEmpty() ? QFont().family() : family());
    font.setPixelSize(std::max(1, pixelSize));
    font.setBold(bold);
    font.setKerning(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

bool pinnedFontLoaded()
{
    return !family().isEmpty();
}
