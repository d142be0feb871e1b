#include "codewindow/button_rename_autoloader.h"

#include "codewindow/labels_tree.h"
#include "core/cocoa_support.h"
#include "core/files/well_known_folders.h"
#include "platform/appkit/services/file_watch.h"
#include "platform/cf/encoding.h"
#include "platform/appkit/services/key_value_coding.h"
#include "core/logging.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

const CFStringRef kAutoloadKey = CFSTR("p_autoloadRenames");
const CFStringRef kAutoloadURLKey = CFSTR("p_autoloadRenamesURL");
int kAutoloadContext;
int kAutoloadURLContext;

std::string pathOf(CFURLRef url)
{
    if (!url)
        return {};
    const auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    return path ? CFStringToUTF8(path.get()) : std::string();
}

CFURLRef urlOfPath(const fs::path& path)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.string()));
    return CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false);
}

bool isFile(const fs::path& path)
{
    std::error_code error;
    return !path.empty() && fs::exists(path, error);
}

// Text with a byte order mark in its encoding, else UTF-8, else Windows Latin 1.
CFStringRef newTextOfBytes(const std::string& bytes)
{
    const auto* data = reinterpret_cast<const UInt8*>(bytes.data());
    const auto count = CFIndex(bytes.size());
    if (bytes.size() >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF)))
        return CFStringCreateWithBytes(nullptr, data, count, kCFStringEncodingUTF16, true);
    const std::size_t skip = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    if (CFStringRef text = CFStringCreateWithBytes(nullptr, data + skip, count - CFIndex(skip), kCFStringEncodingUTF8, false))
        return text;
    return CFStringCreateWithBytes(nullptr, data, count, kCFStringEncodingWindowsLatin1, false);
}

bool boolOf(CFTypeRef value)
{
    bool result = false;
    return platform::kvc::unboxBool(value, result) && result;
}

bool sameURL(CFURLRef a, CFURLRef b)
{
    return a == b || (a && b && CFEqual(a, b));
}

}  // namespace

CFStringRef XBNewTextOfFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return in.bad() ? nullptr : newTextOfBytes(bytes);
}

CFURLRef KQFindCSVURL(CFURLRef buttonURL, CFURLRef documentURL)
{
    const fs::path own = pathOf(buttonURL);
    if (own.empty())
        return nullptr;
    if (isFile(own))
        return CFURLCreateWithFileSystemPath(nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(own.string())).get(),
                                             kCFURLPOSIXPathStyle, false);
    const fs::path name = own.filename();
    if (const fs::path document = pathOf(documentURL); !document.empty()) {
        if (const fs::path beside = document.parent_path() / name; isFile(beside))
            return urlOfPath(beside);
    }
    if (NSString* folder = FILE__Get_path_to_QuillMatch_USER_Documents_SubFolder__1103(CFSTR("code_window"))) {
        if (const fs::path shared = fs::path(CFStringToUTF8(folder)) / name; isFile(shared))
            return urlOfPath(shared);
    }
    return nullptr;
}

CFArrayRef XBReadRenamesFile(CFURLRef url)
{
    const fs::path path = pathOf(url);
    std::error_code error;
    if (path.empty() || path.extension() != ".csv" || !fs::is_regular_file(path, error)) {
        XBLogWarning("not a regular .csv file: %s", path.c_str());
        return nullptr;
    }
    const auto size = fs::file_size(path, error);
    if (error || size > std::uintmax_t(kMaxRenamesFileBytes)) {
        XBLogWarning("names file too large or unreadable: %s", path.c_str());
        return nullptr;
    }
    const auto text = CFRef<CFStringRef>::adopt(XBNewTextOfFile(path.string()));
    CFArrayRef nodes = text ? CWLabelsTreeNode::loadFromCSVLabelsTreeContents(text.get()) : nullptr;
    if (!nodes)
        XBLogWarning("names file is not a labels tree: %s", path.c_str());
    return nodes;
}

XBCodeWindowButtonRenameAutoloader& XBCodeWindowButtonRenameAutoloader::sharedAutoloader()
{
    static XBCodeWindowButtonRenameAutoloader shared;
    return shared;
}

XBCodeWindowButtonRenameAutoloader::~XBCodeWindowButtonRenameAutoloader()
{
    while (!m_records.empty())
        disableAutoloadingForButton(m_records.back().button.get());
}

XBCodeWindowButtonRenameAutoloader::Record* XBCodeWindowButtonRenameAutoloader::find(const CWButton* button)
{
    const auto found = std::find_if(m_records.begin(), m_records.end(),
                                    [button](const Record& record) { return record.button.get() == button; });
    return found == m_records.end() ? nullptr : &*found;
}

const XBCodeWindowButtonRenameAutoloader::Record* XBCodeWindowButtonRenameAutoloader::find(const CWButton* button) const
{
    return const_cast<XBCodeWindowButtonRenameAutoloader*>(this)->find(button);
}

void XBCodeWindowButtonRenameAutoloader::enableAutoloadingForButton_fromDocumentURL(CWButton* button, CFURLRef documentURL)
{
    if (!button) {
        core::cocoa::assertionFailed("button");
        return;
    }
    if (find(button))
        return;
    m_records.push_back({CFRef<CWButton*>::retain(button), CFRef<CFURLRef>::retain(documentURL), {}});
    addObserver_forKeyPath_options_context(button, this, kAutoloadKey, NSKeyValueObservingOptionOld,
                                           &kAutoloadContext);
    addObserver_forKeyPath_options_context(button, this, kAutoloadURLKey, NSKeyValueObservingOptionOld,
                                           &kAutoloadURLContext);
    if (button->p_autoloadRenames() && button->p_autoloadRenamesURL())
        startRecord(*find(button));
}

void XBCodeWindowButtonRenameAutoloader::disableAutoloadingForButton(CWButton* button)
{
    Record* record = find(button);
    if (!record)
        return;
    removeObserver_forKeyPath_context(button, this, kAutoloadKey, &kAutoloadContext);
    removeObserver_forKeyPath_context(button, this, kAutoloadURLKey, &kAutoloadURLContext);
    stopRecord(*record);
    std::erase_if(m_records, [button](const Record& entry) { return entry.button.get() == button; });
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

CFURLRef XBCodeWindowButtonRenameAutoloader::currentlyWatchingURLForButton(const CWButton* button) const
{
    const Record* record = find(button);
    return record ? record->currentlyWatchingURL.get() : nullptr;
}

void XBCodeWindowButtonRenameAutoloader::observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject* object,
                                                                                     CFDictionaryRef change,
                                                                                     void* context)
{
    Record* record = find(dynamic_cast<CWButton*>(object));
    if (!record)
        return;
    CWButton* button = record->button.get();
    CFTypeRef old = change ? CFDictionaryGetValue(change, NSKeyValueChangeOldKey) : nullptr;
    if (context == &kAutoloadContext) {
        if (boolOf(old) == button->p_autoloadRenames())
            return;
        if (!button->p_autoloadRenames())
            stopRecord(*record);
        else if (button->p_autoloadRenamesURL())
            startRecord(*record);
    } else if (context == &kAutoloadURLContext) {
        const auto* oldURL = old && CFGetTypeID(old) == CFURLGetTypeID() ? static_cast<CFURLRef>(old) : nullptr;
        if (sameURL(oldURL, button->p_autoloadRenamesURL()))
            return;
        stopRecord(*record);
        if (button->p_autoloadRenames() && button->p_autoloadRenamesURL())
            startRecord(*record);
    }
}

void XBCodeWindowButtonRenameAutoloader::startRecord(Record& record)
{
    CWButton* button = record.button.get();
    if (!button->p_autoloadRenames() || !button->p_autoloadRenamesURL() || record.currentlyWatchingURL) {
        core::cocoa::assertionFailed("autoload on, a URL and not watching");
        return;
    }
    record.currentlyWatchingURL =
        CFRef<CFURLRef>::adopt(KQFindCSVURL(button->p_autoloadRenamesURL(), record.documentURL.get()));
    if (!record.currentlyWatchingURL) {
        XBLogWarning("no names file found for button %s", CFStringToUTF8(button->p_primaryName()).c_str());
        return;
    }
    watch(record.currentlyWatchingURL.get());
    if (const auto nodes = CFRef<CFArrayRef>::adopt(XBReadRenamesFile(record.currentlyWatchingURL.get())))
        button->setP_renames(nodes.get());
}

void XBCodeWindowButtonRenameAutoloader::stopRecord(Record& record)
{
    if (!record.currentlyWatchingURL)
        return;
    unwatch(record.currentlyWatchingURL.get());
    record.currentlyWatchingURL = CFRef<CFURLRef>();
}

void XBCodeWindowButtonRenameAutoloader::watch(CFURLRef url)
{
    const std::string path = pathOf(url);
    Watch& entry = m_watches[path];
    if (entry.users++ > 0)
        return;
    const CFRef<CFURLRef> held = CFRef<CFURLRef>::retain(url);
    entry.watch = std::make_unique<platform::FileWatch>(
        path, [this, held] { fileModificationNotifier_noticedModificationToURL(held.get()); });
}

void XBCodeWindowButtonRenameAutoloader::unwatch(CFURLRef url)
{
    const auto found = m_watches.find(pathOf(url));
    if (found != m_watches.end() && --found->second.users == 0)
        m_watches.erase(found);
}

void XBCodeWindowButtonRenameAutoloader::fileModificationNotifier_noticedModificationToURL(CFURLRef url)
{
    const auto nodes = CFRef<CFArrayRef>::adopt(XBReadRenamesFile(url));
    if (!nodes)
        return;
    std::vector<CFRef<CWButton*>> watching;
    for (const Record& record : m_records)
        if (sameURL(record.currentlyWatchingURL.get(), url))
            watching.push_back(record.button);
    for (const CFRef<CWButton*>& button : watching)
        button->setP_renames(nodes.get());
}
