#include "platform/appkit/workspace.h"

#include "platform/appkit/image_qt.h"

#include <QDesktopServices>
#include <QIcon>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

#include <filesystem>

namespace platform {

namespace {

constexpr int kIconSide = 64;

}  // namespace

bool selectFileInFileViewer(const std::string& path)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error))
        return false;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

bool openWithDefaultApplication(const std::string& path)
{
    return !path.empty() && QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

bool openFileWithApplication(const std::string& path, const std::string& applicationPath, std::string* error)
{
    std::error_code failure;
    const auto status = std::filesystem::status(applicationPath, failure);
    const bool executable = std::filesystem::is_regular_file(status) &&
                            (status.permissions() & std::filesystem::perms::owner_exec) != std::filesystem::perms::none;
    QProcess process;
    process.setProgram(QString::fromStdString(applicationPath));
    process.setArguments({QString::fromStdString(path)});
    process.setStandardInputFile(QProcess::nullDevice());
    if (executable && process.startDetached())
        return true;
    if (error)
        *error = "The application \"" + applicationPath + "\" cannot be opened" +
                 (executable ? ": " + process.errorString().toStdString() : ".");
    return false;
}

bool openWebAddress(const std::string& address)
{
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    const bool web = url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
                     !url.host().isEmpty();
    return web && QDesktopServices::openUrl(url);
}

CFRef<NSImage*> iconForFile(const std::string& path)
{
    if (path.empty())
        return {};
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(path));
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        return {};
    const QImage pixels = icon.pixmap(kIconSide, kIconSide).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (pixels.isNull())
        return {};
    const auto image = CFRef<CGImage*>::adopt(new CGImage(pixels));
    return CFRef<NSImage*>::adopt(NSImage::newImageWithCGImage(image.get()));
}

}  // namespace platform
