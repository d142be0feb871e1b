// The document controller's list of recently opened documents, newest first, at most
// kRecentDocumentsMax entries, each a file URL once. The list is kept in the user defaults under
// "NSRecentDocumentPaths" (absolute paths), so it lasts from one run to the next; entries read
// back that are not absolute paths are skipped. Each entry is shown by its file's name, followed,
// when another entry has the same name, by " — " and the fewest last components of its folder
// that tell it apart (the whole folder at most, the home folder as "~"). The
// menu named "NSRecentDocumentsMenu" (NSMenu::setMenuName) lists them, kept up to date: one item
// per entry, its action "openRecentDocument:" (no target) and its represented object the URL.
//
// And the open documents (document.h): a registry of document classes by type name with their
// file extensions (compared without regard to case), opening a file as the document of the type
// its extension names (a file already open brings its document to the front instead), new
// untitled documents of a type, and the current document (that of the key window). A document
// joins the list as it opens and leaves it as it closes; the list holds a reference to each.
// Failures to open are shown to the user through the prompt service. Main thread only.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/url.h"

#include <functional>
#include <string>
#include <vector>

class NSDocument;
class NSMenu;
class NSWindow;

inline constexpr CFIndex kRecentDocumentsMax = 10;

class NSDocumentController {
public:
    static NSDocumentController* sharedDocumentController();

    // New array of file URLs, newest first; the caller releases it.
    CFArrayRef recentDocumentURLs() const;
    // Puts the file URL first (moving it when listed already); other URLs are ignored.
    void noteNewRecentDocumentURL(CFURLRef url);
    void clearRecentDocuments();
    // New array of the entries' titles, in the order of recentDocumentURLs; the caller releases it.
    CFArrayRef recentDocumentTitles() const;
    // The menu that lists the recent documents (retained; null for none), filled at once.
    void setRecentDocumentsMenu(NSMenu* menu);

    // Makes a new empty document of a registered class (the caller holds the one reference).
    using DocumentMaker = std::function<NSDocument*()>;
    // Registers the type with its extensions (without dots). A type registered again is replaced.
    void registerDocumentType(CFStringRef typeName, std::vector<std::string> extensions, DocumentMaker make);
    // The type registered for the URL's extension (not owned by the caller), or null.
    CFStringRef typeForContentsOfURL(CFURLRef url) const;
    // The extensions registered for the type, in order of registration.
    std::vector<std::string> fileExtensionsFromType(CFStringRef typeName) const;

    // The open documents, in order of opening. Not owned by the caller.
    const std::vector<NSDocument*>& documents() const { return documents_; }
    void addDocument(NSDocument* document);
    void removeDocument(NSDocument* document);
    // The open document of that file (the same path once made absolute and resolved), or null.
    NSDocument* documentForURL(CFURLRef url) const;
    // The document whose window controller manages the window, or null.
    NSDocument* documentForWindow(const NSWindow* window) const;
    // The document of the key window, or null.
    NSDocument* currentDocument() const;

    // Opens the file as a document of the type of its extension, adds it and, with display, makes
    // and shows its windows. A file already open: its document, its windows brought to the front.
    // Null when the type is unknown or reading fails, the reason shown to the user. Not owned by
    // the caller.
    NSDocument* openDocumentWithContentsOfURL(CFURLRef url, bool display);
    // A new untitled document of the type, added and, with display, shown; null for an unknown
    // type. Not owned by the caller.
    NSDocument* openUntitledDocumentOfType(CFStringRef typeName, bool display);

private:
    NSDocumentController() = default;
    struct DocumentType {
        CFRef<CFStringRef> name;
        std::vector<std::string> extensions;
        DocumentMaker make;
    };
    const DocumentType* findType(CFStringRef typeName) const;
    void display(NSDocument* document);
    void fillRecentDocumentsMenu() const;

    std::vector<DocumentType> types_;
    std::vector<NSDocument*> documents_;
    CFRef<NSMenu*> recentMenu_;
};
