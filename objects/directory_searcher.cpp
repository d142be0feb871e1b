#include "objects/directory_searcher.h"

#include "platform/appkit/services/package_folders.h"

#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool isHidden(const fs::path& item)
{
    const std::string name = item.filename().string();
    return !name.empty() && name.front() == '.';
}

// Where a symbolic link leads, made absolute from the folder holding it; empty for no link.
fs::path linkTarget(const fs::path& item)
{
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(item, error)))
        return {};
    fs::path target = fs::read_symlink(item, error);
    if (error)
        return {};
    if (target.is_relative())
        target = item.parent_path() / target;
    return target.lexically_normal();
}

bool beginsWith(const fs::path& path, const fs::path& prefix)
{
    const std::string& whole = path.native();
    const std::string& start = prefix.native();
    return whole.compare(0, start.size(), start) == 0;
}

}  // namespace

bool XBDirectorySearcherCriteria::shouldSearchDirectory(const fs::path& folder) const
{
    if (!searchHiddenURLs && isHidden(folder))
        return false;
    return searchPackageDirectories || !platform::isPackageFolderPath(folder.string());
}

bool XBDirectorySearcherCriteria::doesURLMeetCriteria(const fs::path& item) const
{
    std::error_code error;
    const fs::file_status status = fs::status(item, error);
    if (!findDirectories && fs::is_directory(status))
        return false;
    if (!findFiles && (error || fs::is_regular_file(status)))
        return false;
    if (!searchHiddenURLs && isHidden(item))
        return false;
    const std::string extension = item.extension().string();
    return fileExtensionsToFind.contains(extension.empty() ? extension : extension.substr(1));
}

std::unique_ptr<XBDirectorySearcherCriteriaProtocol> XBDirectorySearcherCriteria::copy() const
{
    return std::make_unique<XBDirectorySearcherCriteria>(*this);
}

XBDirectorySearcher::XBDirectorySearcher(std::shared_ptr<SearchChannel> channel, fs::path folder,
                                         const XBDirectorySearcherCriteriaProtocol* criteria)
    : m_resultChannel(std::move(channel)), m_initialURL(std::move(folder)),
      m_criteria(criteria ? criteria->copy() : nullptr)
{
}

XBDirectorySearcher::~XBDirectorySearcher()
{
    cancel();
}

void XBDirectorySearcher::start()
{
    if (!m_resultChannel || m_initialURL.empty() || m_thread.joinable())
        return;
    m_thread = std::jthread([this](std::stop_token stop) {
        std::error_code error;
        if (fs::exists(m_initialURL, error))
            walk(m_initialURL, stop);
        m_resultChannel->send(fs::path());
    });
}

void XBDirectorySearcher::cancel()
{
    m_thread.request_stop();
}

void XBDirectorySearcher::walk(const fs::path& given, const std::stop_token& stop) const
{
    if (stop.stop_requested())
        return;
    fs::path item = given;
    if (const fs::path target = linkTarget(given); !target.empty()) {
        if (beginsWith(given, target))
            return;
        item = target;
    }
    std::error_code error;
    const fs::file_status status = fs::status(item, error);
    if (error || !fs::exists(status))
        return;
    if (!m_criteria || m_criteria->doesURLMeetCriteria(item))
        m_resultChannel->send(item);
    if (!fs::is_directory(status) || (m_criteria && !m_criteria->shouldSearchDirectory(item)))
        return;
    for (fs::directory_iterator children(item, error), end; !error && children != end; children.increment(error)) {
        if (stop.stop_requested())
            return;
        walk(children->path(), stop);
    }
}
