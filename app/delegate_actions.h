// The menu actions of the application delegate: the responder at the end of the chain for menu
// items without a target. genericMainMenuItemSelected: closes the start window and hands the menu
// and item titles as shown to the command dispatcher; save, save as and print, and the edit
// actions (no window takes them through a responder chain yet) go the same way, unless the key
// window's document takes them (app/menus/document_commands.h). Each time a menu
// opens, its items are validated (their dynamic titles set). Actions sent from a menu item that do
// not reach the dispatcher log their menu access themselves (Open, New movie package, the frame
// drawing, and what the key window's document takes). The start-window toggle shows or
// closes it, the about action opens the about window, and Quit asks the application to terminate.
// The Lookout rows hand projects to the owner service's analysis application (app/lookout_projects.h).
// Actions whose subsystem
// is not built yet tell the user so (app/command_not_available.h). One shared instance, installed
// as the menus' action responder by install(). Main thread only.
#pragma once

#include <string>

#include "platform/appkit/controls/menu.h"
#include "platform/appkit/responder.h"
#include "platform/cf/url.h"

class KQApplicationDelegateActions : public NSResponder {
public:
    // The shared instance, made on the first call and installed as NSMenu's action responder.
    static KQApplicationDelegateActions* install();
    // The shared instance (made on first use, installed or not).
    static KQApplicationDelegateActions* shared();

    CFTypeID typeID() const override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    void genericMainMenuItemSelected(NSObject* sender);
    void toggleIntroWindow(NSObject* sender);
    // The delegate's terminate: (app/quitting.h); the application's own without a delegate.
    void terminate(NSObject* sender);
    // Asks for a file with the open panel and opens it.
    void openDocument(NSObject* sender);
    // Opens the document of a File > Open recent item (its represented object, a file URL).
    void openRecentDocument(NSObject* sender);
    // The one road by which a file is opened, the start window dismissed first: a file of a
    // registered document class (app/menus/document_commands.h) as its document, any other through
    // documents/documents_from_disk.h; a file that is not there is told to the user.
    void openDocumentAtURL(CFURLRef url);
    // Opens the package, saves it and imports the XML file into its timeline; the file is deleted.
    void openGZPkg_importQuillmatchXML(const std::string& package, const std::string& xml);
    // A new untitled code window, the start window dismissed first.
    void openUntitledCodeWindowDocument(NSObject* sender);
    // A new untitled drawing window, the start window dismissed first.
    void openUntitledDrawingDocument();
    // Sets the dynamic titles (the start-window toggle) and enables the item: true. "Remove drawings
    // from selected instances" is enabled only in a timeline window with a selected instance.
    bool validateMenuItem(NSMenuItem* item);
};
