#pragma once

// Fills DocumentsServices (documents/services.h) from the start window.
void registerDocumentsServices();
