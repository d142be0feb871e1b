// The document controller's list of recently opened documents, newest first, at most
// kRecentDocumentsMax entries, each a file URL once. The list is kept in the user defaults under
// "NSRecentDocumentPaths" (absolute paths), so it lasts from one run to the next; entries read
// back that are not absolute paths are skipped. Main thread only.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/url.h"

inline constexpr CFIndex kRecentDocumentsMax = 10;

class NSDocumentController {
public:
    static NSDocumentController* sharedDocumentController();

    // New array of file URLs, newest first; the caller releases it.
    CFArrayRef recentDocumentURLs() const;
    // Puts the file URL first (moving it when listed already); other URLs are ignored.
    void noteNewRecentDocumentURL(CFURLRef url);
    void clearRecentDocuments();

private:
    NSDocumentController() = default;
};
