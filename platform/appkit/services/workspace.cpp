#include "platform/appkit/services/workspace.h"

#include "platform/appkit/image_qt.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kIconSide = 64;

// The program of an application folder "Name.app" is "Name.app/Name"; any other path is itself.
std::string programOf(const std::string& applicationPath)
{
    const std::filesystem::path path(applicationPath);
    std::error_code error;
    if (path.extension() == ".app" && std::filesystem::is_directory(path, error))
        return (path / path.stem()).string();
    return applicationPath;
}

bool ownedByThisUser(const std::filesystem::path& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && status.st_uid == getuid();
}

}  // namespace

bool selectFileInFileViewer(const std::string& path)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error))
        return false;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

bool openWithDefaultApplication(const std::string& path, std::function<void()> whenNotOpened)
{
    if (path.empty())
        return false;
    // Owned by the application: its end kills the opener only, never the application it started.
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded)});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, whenNotOpened = std::move(whenNotOpened)](int code, QProcess::ExitStatus status) {
                         opener->deleteLater();
                         if ((status != QProcess::NormalExit || code != 0) && whenNotOpened)
                             QMetaObject::invokeMethod(QCoreApplication::instance(), whenNotOpened, Qt::QueuedConnection);
                     });
    opener->start();
    if (opener->waitForStarted())
        return true;
    delete opener;
    return false;
}

bool openFileWithApplication(const std::string& path, const std::string& applicationPath, std::string* error)
{
    const std::string program = programOf(applicationPath);
    std::error_code failure;
    const auto status = std::filesystem::status(program, failure);
    const bool executable = std::filesystem::is_regular_file(status) &&
                            (status.permissions() & std::filesystem::perms::owner_exec) != std::filesystem::perms::none;
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    process.setArguments({QString::fromStdString(path)});
    process.setStandardInputFile(QProcess::nullDevice());
    if (executable && process.startDetached())
        return true;
    if (error)
        *error = "The application \"" + applicationPath + "\" cannot be opened" +
                 (executable ? ": " + process.errorString().toStdString() : ".");
    return false;
}

std::string RunningApplication::bundlePath() const
{
    for (std::filesystem::path folder = std::filesystem::path(executablePath).parent_path();
         folder.has_relative_path(); folder = folder.parent_path())
        if (folder.extension() == ".app")
            return folder.string();
    return {};
}

std::vector<RunningApplication> runningApplications()
{
    std::vector<RunningApplication> running;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            !ownedByThisUser(entry.path()))
            continue;
        std::error_code unreadable;
        const std::filesystem::path program = std::filesystem::read_symlink(entry.path() / "exe", unreadable);
        if (!unreadable)
            running.push_back({static_cast<ProcessID>(std::stol(name)), program.string()});
    }
    return running;
}

bool terminateApplication(ProcessID processIdentifier)
{
    return processIdentifier > 0 && ownedByThisUser("/proc/" + std::to_string(processIdentifier)) &&
           ::kill(processIdentifier, SIGTERM) == 0;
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
