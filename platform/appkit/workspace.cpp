#include "platform/appkit/workspace.h"

#include <QDesktopServices>
#include <QUrl>

#include <filesystem>

namespace platform {

bool selectFileInFileViewer(const std::string& path)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error))
        return false;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

}  // namespace platform
