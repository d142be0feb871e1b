// The watcher that keeps the alternate names of buttons equal to their names file: a record of
// every button handed in with the file URL of the document that holds it. One shared instance.
// Main thread only.
#pragma once

#include "codewindow/code_button.h"

#include <vector>

class XBCodeWindowButtonRenameAutoloader {
public:
    static XBCodeWindowButtonRenameAutoloader& sharedAutoloader();

    // Keeps a record of the button (retained) and the document URL (may be null while untitled);
    // a button already recorded is left as it is; no button is an assertion failure.
    void enableAutoloadingForButton_fromDocumentURL(CWButton* button, CFURLRef documentURL);
    // Drops the button's record; nothing when there is none.
    void disableAutoloadingForButton(CWButton* button);

    bool isAutoloadingForButton(const CWButton* button) const;
    // Not owned by the caller; null when the button has no record or its document has no file.
    CFURLRef documentURLForButton(const CWButton* button) const;

private:
    struct Record {
        CFRef<CWButton*> button;
        CFRef<CFURLRef> documentURL;
    };
    const Record* find(const CWButton* button) const;

    std::vector<Record> m_records;
};
