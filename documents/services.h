// Calls from the document router into the application above it. Each member starts with a safe
// default and is set once at start-up by registerDocumentsServices (app/documents_services.h).
// Main thread only.
#pragma once

#include <functional>

struct DocumentsServices {
    // What the package's timelines window asks of the start window: close it, and let it open
    // itself when no document window is open. Nothing until set.
    std::function<void()> closeStartWindow = [] {};
    std::function<void()> showStartWindowIfNecessary = [] {};
};

// The services of this process.
DocumentsServices& documentsServices();
