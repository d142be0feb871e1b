// Walking a folder tree on a thread of its own: every item that meets the criteria is sent through
// a channel as its path, then the end marker (an empty path). Symbolic links are followed, except
// a link into one of its own ancestors. The walk can be cancelled; it still ends with the marker.
#pragma once

#include "objects/channel.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>

using SearchChannel = XBChannel<std::filesystem::path>;

// What a walk reports and where it descends. Called on the walking thread only.
class XBDirectorySearcherCriteriaProtocol {
public:
    virtual ~XBDirectorySearcherCriteriaProtocol() = default;
    virtual bool shouldSearchDirectory(const std::filesystem::path& folder) const = 0;
    virtual bool doesURLMeetCriteria(const std::filesystem::path& item) const = 0;
    virtual std::unique_ptr<XBDirectorySearcherCriteriaProtocol> copy() const = 0;
};

// The standard criteria: items whose extension (without the dot, exact case) is one of
// fileExtensionsToFind, among files and/or folders, hidden items (names beginning with ".") only
// when asked, and the insides of package folders only when asked.
class XBDirectorySearcherCriteria : public XBDirectorySearcherCriteriaProtocol {
public:
    std::set<std::string> fileExtensionsToFind;
    bool findFiles = true;
    bool findDirectories = false;
    bool searchHiddenURLs = false;
    bool searchPackageDirectories = false;

    bool shouldSearchDirectory(const std::filesystem::path& folder) const override;
    bool doesURLMeetCriteria(const std::filesystem::path& item) const override;
    std::unique_ptr<XBDirectorySearcherCriteriaProtocol> copy() const override;
};

class XBDirectorySearcher {
public:
    // No criteria: every item is reported and every folder searched.
    XBDirectorySearcher(std::shared_ptr<SearchChannel> channel, std::filesystem::path folder,
                        const XBDirectorySearcherCriteriaProtocol* criteria);
    // Cancels a running walk and waits for it.
    ~XBDirectorySearcher();
    XBDirectorySearcher(const XBDirectorySearcher&) = delete;
    XBDirectorySearcher& operator=(const XBDirectorySearcher&) = delete;

    void start();
    void cancel();

private:
    void walk(const std::filesystem::path& item, const std::stop_token& stop) const;

    std::shared_ptr<SearchChannel> m_resultChannel;
    std::filesystem::path m_initialURL;
    std::unique_ptr<XBDirectorySearcherCriteriaProtocol> m_criteria;
    std::jthread m_thread;
};
