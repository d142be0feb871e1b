// The watcher that keeps the alternate names of buttons equal to their names file: a record of
// every button handed in with the file URL of the document that holds it. While a button's
// p_autoloadRenames is on and it has a p_autoloadRenamesURL, the file is found (KQFindCSVURL),
// read as a labels tree into the button's p_renames, and read again whenever it changes on disk.
//
// - One watch per file, counted: a button that stops watching ends the notices only when no other
//   button watches the same file.
// - Only a regular ".csv" file of at most kMaxRenamesFileBytes is read; a file that cannot be read
//   or is not a labels tree leaves the button's names as they were (reported on the console).
// - Files are read on the main thread: they are small and regular, so reading never blocks long.
// One shared instance. Main thread only.
#pragma once

#include "codewindow/code_button.h"
#include "platform/appkit/services/key_value_observing.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class FileWatch;
}

inline constexpr long long kMaxRenamesFileBytes = 1 << 20;

// The names file to use for the button's URL and its document's URL: the URL itself when a file
// is there, else a file of that name beside the document, else in the "code_window" folder of the
// user data folder; null when none (the caller releases it).
CFURLRef KQFindCSVURL(CFURLRef buttonURL, CFURLRef documentURL);

// The text of a file (the caller releases it) in the encoding its byte order mark names, else
// UTF-8, else Windows Latin 1; null when it cannot be read.
CFStringRef XBNewTextOfFile(const std::string& path);

// The labels tree of a names file (the caller releases it); null when the file is not a regular
// ".csv" file within the size limit, cannot be read or is not a labels tree.
CFArrayRef XBReadRenamesFile(CFURLRef url);

class XBCodeWindowButtonRenameAutoloader : public NSKeyValueObserver {
public:
    static XBCodeWindowButtonRenameAutoloader& sharedAutoloader();
    ~XBCodeWindowButtonRenameAutoloader() override;

    // Keeps a record of the button (retained) and the document URL (may be null while untitled)
    // and follows the button's autoload settings from now on (a button set to autoload loads at
    // once); a button already recorded is left as it is; no button is an assertion failure.
    void enableAutoloadingForButton_fromDocumentURL(CWButton* button, CFURLRef documentURL);
    // Drops the button's record and its watch; the names stay. Nothing when there is none.
    void disableAutoloadingForButton(CWButton* button);

    bool isAutoloadingForButton(const CWButton* button) const;
    // Not owned by the caller; null when the button has no record or its document has no file.
    CFURLRef documentURLForButton(const CWButton* button) const;
    // The file the button's names come from; null while not watching. Not owned by the caller.
    CFURLRef currentlyWatchingURLForButton(const CWButton* button) const;
    // The file changed: every button watching it takes its names again.
    void fileModificationNotifier_noticedModificationToURL(CFURLRef url);

    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject* object, CFDictionaryRef change,
                                                        void* context) override;

private:
    struct Record {
        CFRef<CWButton*> button;
        CFRef<CFURLRef> documentURL;
        CFRef<CFURLRef> currentlyWatchingURL;
    };
    struct Watch {
        std::unique_ptr<platform::FileWatch> watch;
        int users = 0;
    };
    Record* find(const CWButton* button);
    const Record* find(const CWButton* button) const;
    void startRecord(Record& record);
    void stopRecord(Record& record);
    void watch(CFURLRef url);
    void unwatch(CFURLRef url);

    std::vector<Record> m_records;
    std::map<std::string, Watch> m_watches;
};
