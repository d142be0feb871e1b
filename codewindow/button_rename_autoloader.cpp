#include "codewindow/button_rename_autoloader.h"

#include "core/cocoa_support.h"

#include <algorithm>

XBCodeWindowButtonRenameAutoloader& XBCodeWindowButtonRenameAutoloader::sharedAutoloader()
{
    static XBCodeWindowButtonRenameAutoloader shared;
    return shared;
}

const XBCodeWindowButtonRenameAutoloader::Record* XBCodeWindowButtonRenameAutoloader::find(const CWButton* button) const
{
    const auto found = std::find_if(m_records.begin(), m_records.end(),
                                    [button](const Record& record) { return record.button.get() == button; });
    return found == m_records.end() ? nullptr : &*found;
}

void XBCodeWindowButtonRenameAutoloader::enableAutoloadingForButton_fromDocumentURL(CWButton* button, CFURLRef documentURL)
{
    if (!button) {
        core::cocoa::assertionFailed("button");
        return;
    }
    if (find(button))
        return;
    m_records.push_back({CFRef<CWButton*>::retain(button), CFRef<CFURLRef>::retain(documentURL)});
}

void XBCodeWindowButtonRenameAutoloader::disableAutoloadingForButton(CWButton* button)
{
    std::erase_if(m_records, [button](const Record& record) { return record.button.get() == button; });
}

bool XBCodeWindowButtonRenameAutoloader::isAutoloadingForButton(const CWButton* button) const
{
    return find(button) != nullptr;
}

CFURLRef XBCodeWindowButtonRenameAutoloader::documentURLForButton(const CWButton* button) const
{
    const Record* record = find(button);
    return record ? record->documentURL.get() : nullptr;
}
