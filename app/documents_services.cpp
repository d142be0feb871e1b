#include "app/documents_services.h"

#include "app/start_window.h"
#include "documents/services.h"

void registerDocumentsServices()
{
    DocumentsServices& documents = documentsServices();
    documents.closeStartWindow = [] { KQIntroWindow::finishUpIntroWindow(false); };
    documents.showStartWindowIfNecessary = [] { KQIntroWindow::showAutomaticallyIfNecessary(); };
}
