#include "platform/appkit/services/document_controller.h"

#include "platform/appkit/services/document.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_controller.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const CFStringRef kRecentPathsKey = CFSTR("NSRecentDocumentPaths");

std::vector<std::string> storedPaths()
{
    std::vector<std::string> paths;
    CFArrayRef stored = NSUserDefaults::standardUserDefaults()->arrayForKey(kRecentPathsKey);
    const CFIndex count = stored ? CFArrayGetCount(stored) : 0;
    for (CFIndex i = 0; i < count && static_cast<CFIndex>(paths.size()) < kRecentDocumentsMax; ++i) {
        const auto value = static_cast<CFTypeRef>(CFArrayGetValueAtIndex(stored, i));
        if (!value || CFGetTypeID(value) != CFStringGetTypeID())
            continue;
        std::string path = CFStringToUTF8(static_cast<CFStringRef>(value));
        if (path.starts_with('/'))
            paths.push_back(std::move(path));
    }
    return paths;
}

void storePaths(const std::vector<std::string>& paths)
{
    const CFRef<CFMutableArrayRef> array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const std::string& path : paths) {
        const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.c_str()));
        CFArrayAppendValue(array.get(), text.get());
    }
    NSUserDefaults::standardUserDefaults()->setObject_forKey(array.get(), kRecentPathsKey);
}

std::string lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string nameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// The components of the path's folder, the home folder standing as "~".
std::vector<std::string> folderParts(const std::string& path)
{
    std::string folder = std::filesystem::path(path).parent_path().string();
    const char* home = std::getenv("HOME");
    const std::string prefix = home ? std::string(home) : std::string();
    if (!prefix.empty() && prefix != "/" && (folder == prefix || folder.starts_with(prefix + "/")))
        folder = "~" + folder.substr(prefix.size());
    std::vector<std::string> parts;
    for (const auto& part : std::filesystem::path(folder))
        parts.push_back(part.string());
    return parts;
}

// The last n components of the folder, joined by "/" (the whole folder when it has fewer).
std::string folderTail(const std::vector<std::string>& parts, std::size_t n)
{
    std::filesystem::path tail;
    for (std::size_t i = parts.size() - std::min(n, parts.size()); i < parts.size(); ++i)
        tail /= parts[i];
    return tail.string();
}

// Each entry's name; an entry whose name others share also shows the fewest trailing components
// of its folder that no other entry of that name shows.
std::vector<std::string> titlesOf(const std::vector<std::string>& paths)
{
    std::vector<std::string> titles;
    for (const std::string& path : paths) {
        const std::string name = nameOf(path);
        std::vector<std::vector<std::string>> others;
        for (const std::string& other : paths)
            if (other != path && nameOf(other) == name)
                others.push_back(folderParts(other));
        if (others.empty()) {
            titles.push_back(name);
            continue;
        }
        const std::vector<std::string> parts = folderParts(path);
        std::size_t n = 1;
        while (n < parts.size() && std::any_of(others.begin(), others.end(), [&](const auto& other) {
                   return folderTail(other, n) == folderTail(parts, n);
               }))
            ++n;
        titles.push_back(name + " \u2014 " + folderTail(parts, n));
    }
    return titles;
}

// The file's path made absolute, with links and dots resolved where the file exists.
std::string canonicalPath(CFURLRef url)
{
    const auto text = CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle) : nullptr);
    if (!text)
        return {};
    std::error_code failed;
    const std::filesystem::path path(CFStringToUTF8(text.get()));
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, failed);
    if (failed)
        resolved = std::filesystem::absolute(path, failed).lexically_normal();
    return resolved.string();
}

// A new error: the file's document could not be opened, for the reason given.
CFErrorRef cannotOpenError(CFURLRef url, const char* reason = nullptr)
{
    const auto name = CFRef<CFStringRef>::adopt(url ? CFURLCopyLastPathComponent(url) : nullptr);
    const auto description = CFRef<CFStringRef>::adopt(
        CFStringCreateWithUTF8("The document \"" + CFStringToUTF8(name.get()) + "\" could not be opened."));
    const auto suggestion = CFRef<CFStringRef>::adopt(reason ? CFStringCreateWithUTF8(reason) : nullptr);
    return NSDocument::createError(description.get(), suggestion.get());
}

}  // namespace

NSDocumentController* NSDocumentController::sharedDocumentController()
{
    static NSDocumentController shared;
    return &shared;
}

CFArrayRef NSDocumentController::recentDocumentURLs() const
{
    CFMutableArrayRef urls = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (const std::string& path : storedPaths()) {
        const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.c_str()));
        const CFRef<CFURLRef> url =
            CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
        if (url)
            CFArrayAppendValue(urls, url.get());
    }
    return urls;
}

void NSDocumentController::noteNewRecentDocumentURL(CFURLRef url)
{
    const CFRef<CFStringRef> scheme = CFRef<CFStringRef>::adopt(url ? CFURLCopyScheme(url) : nullptr);
    if (!scheme || CFStringToUTF8(scheme.get()) != "file")
        return;
    const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    const std::string path = text ? CFStringToUTF8(text.get()) : std::string();
    if (!path.starts_with('/'))
        return;
    std::vector<std::string> paths = storedPaths();
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
    paths.insert(paths.begin(), path);
    if (static_cast<CFIndex>(paths.size()) > kRecentDocumentsMax)
        paths.resize(static_cast<std::size_t>(kRecentDocumentsMax));
    storePaths(paths);
    fillRecentDocumentsMenu();
}

void NSDocumentController::clearRecentDocuments()
{
    storePaths({});
    fillRecentDocumentsMenu();
}

CFArrayRef NSDocumentController::recentDocumentTitles() const
{
    CFMutableArrayRef titles = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (const std::string& title : titlesOf(storedPaths())) {
        const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title.c_str()));
        CFArrayAppendValue(titles, text.get());
    }
    return titles;
}

void NSDocumentController::setRecentDocumentsMenu(NSMenu* menu)
{
    recentMenu_ = CFRef<NSMenu*>::retain(menu);
    fillRecentDocumentsMenu();
}

void NSDocumentController::fillRecentDocumentsMenu() const
{
    NSMenu* menu = recentMenu_.get();
    if (!menu)
        return;
    while (menu->numberOfItems() > 0)
        menu->removeItemAtIndex(menu->numberOfItems() - 1);
    const auto urls = CFRef<CFArrayRef>::adopt(recentDocumentURLs());
    const auto titles = CFRef<CFArrayRef>::adopt(recentDocumentTitles());
    for (CFIndex i = 0; i < CFArrayGetCount(urls.get()) && i < CFArrayGetCount(titles.get()); ++i) {
        NSMenuItem* item = menu->addItemWithTitle_action_keyEquivalent(
            static_cast<CFStringRef>(CFArrayGetValueAtIndex(titles.get(), i)), CFSTR("openRecentDocument:"), CFSTR(""));
        item->setRepresentedObject(CFArrayGetValueAtIndex(urls.get(), i));
    }
}

void NSDocumentController::registerDocumentType(CFStringRef typeName, std::vector<std::string> extensions,
                                                DocumentMaker make)
{
    if (!typeName || !make)
        return;
    for (std::string& extension : extensions)
        extension = lowercase(std::move(extension));
    std::erase_if(types_, [typeName](const DocumentType& type) { return CFEqual(type.name.get(), typeName); });
    types_.push_back({CFRef<CFStringRef>::retain(typeName), std::move(extensions), std::move(make)});
}

const NSDocumentController::DocumentType* NSDocumentController::findType(CFStringRef typeName) const
{
    for (const DocumentType& type : types_) {
        if (typeName && CFEqual(type.name.get(), typeName))
            return &type;
    }
    return nullptr;
}

CFStringRef NSDocumentController::typeForContentsOfURL(CFURLRef url) const
{
    const auto extension = CFRef<CFStringRef>::adopt(url ? CFURLCopyPathExtension(url) : nullptr);
    if (!extension)
        return nullptr;
    const std::string wanted = lowercase(CFStringToUTF8(extension.get()));
    for (const DocumentType& type : types_) {
        if (std::find(type.extensions.begin(), type.extensions.end(), wanted) != type.extensions.end())
            return type.name.get();
    }
    return nullptr;
}

std::vector<std::string> NSDocumentController::fileExtensionsFromType(CFStringRef typeName) const
{
    const DocumentType* type = findType(typeName);
    return type ? type->extensions : std::vector<std::string>{};
}

void NSDocumentController::addDocument(NSDocument* document)
{
    if (!document || std::find(documents_.begin(), documents_.end(), document) != documents_.end())
        return;
    document->retain();
    documents_.push_back(document);
}

void NSDocumentController::removeDocument(NSDocument* document)
{
    const auto found = std::find(documents_.begin(), documents_.end(), document);
    if (found == documents_.end())
        return;
    documents_.erase(found);
    document->release();
}

NSDocument* NSDocumentController::documentForURL(CFURLRef url) const
{
    const std::string wanted = canonicalPath(url);
    if (wanted.empty())
        return nullptr;
    for (NSDocument* document : documents_) {
        if (document->fileURL() && canonicalPath(document->fileURL()) == wanted)
            return document;
    }
    return nullptr;
}

NSDocument* NSDocumentController::documentForWindow(const NSWindow* window) const
{
    NSWindowController* controller = window ? NSWindowController::controllerOfWindow(window) : nullptr;
    if (!controller)
        return nullptr;
    NSDocument* document = controller->document();
    return std::find(documents_.begin(), documents_.end(), document) != documents_.end() ? document : nullptr;
}

NSDocument* NSDocumentController::currentDocument() const
{
    return documentForWindow(NSWindow::keyWindow());
}

void NSDocumentController::display(NSDocument* document)
{
    if (document->windowControllers().empty())
        document->makeWindowControllers();
    document->showWindows();
}

NSDocument* NSDocumentController::openDocumentWithContentsOfURL(CFURLRef url, bool show)
{
    if (NSDocument* open = documentForURL(url)) {
        if (show)
            display(open);
        return open;
    }
    CFStringRef typeName = typeForContentsOfURL(url);
    const DocumentType* type = findType(typeName);
    if (!type) {
        CFErrorRef error = cannotOpenError(url, "Files of this kind cannot be opened by this program.");
        NSDocument::presentError(error);
        CFRelease(error);
        return nullptr;
    }
    const auto document = CFRef<NSDocument*>::adopt(type->make());
    if (!document)
        return nullptr;
    CFErrorRef error = nullptr;
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(canonicalPath(url)));
    const auto fileURL = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, false));
    // The document may leave its file while reading (one converted from an older format).
    document->setFileURL(fileURL.get());
    document->setFileType(typeName);
    if (!document->readFromURL_ofType_error(fileURL.get(), typeName, &error)) {
        if (!error)
            error = cannotOpenError(url);
        NSDocument::presentError(error);
        if (error)
            CFRelease(error);
        return nullptr;
    }
    document->updateChangeCount(NSChangeCleared);
    addDocument(document.get());
    if (document->fileURL())
        noteNewRecentDocumentURL(document->fileURL());
    if (show)
        display(document.get());
    return document.get();
}

NSDocument* NSDocumentController::openUntitledDocumentOfType(CFStringRef typeName, bool show)
{
    const DocumentType* type = findType(typeName);
    if (!type)
        return nullptr;
    const auto document = CFRef<NSDocument*>::adopt(type->make());
    if (!document)
        return nullptr;
    if (!document->fileType())
        document->setFileType(typeName);
    addDocument(document.get());
    if (show)
        display(document.get());
    return document.get();
}
