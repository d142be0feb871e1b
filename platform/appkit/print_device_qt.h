// Inside the platform layer only: the toolkit's printer behind a print session. It is made by the
// print module (libqmprint, beside the platform library), opened by the first session, so that
// start-up does not load the toolkit's print support.
#pragma once

#include "platform/appkit/printing.h"

#include <QPageLayout>

#include <string>

class QPaintDevice;

namespace platform {

class PrintDevice {
public:
    virtual ~PrintDevice() = default;

    virtual QPageLayout pageLayout() const = 0;
    // False, the layout unchanged, when the printer refuses it.
    virtual bool setPageLayout(const QPageLayout& layout) = 0;
    // The job goes to the PDF file instead of the printer.
    virtual void printToPdfFile(const std::string& path) = 0;
    // The toolkit's print dialog on this printer, the choice's range narrowed to the one chosen;
    // false when cancelled or while the application ends (it closes cancelled when that begins).
    virtual bool runPrintDialog(PrintDialogChoice& choice) = 0;
    // The toolkit's page setup dialog on this printer; false when cancelled or while the
    // application ends.
    virtual bool runPageSetupDialog() = 0;
    // What a painter draws the job into, in device pixels at resolution() per inch.
    virtual QPaintDevice* paintDevice() = 0;
    virtual int resolution() const = 0;
    // Ends the page under the painter and begins the next one.
    virtual bool newPage() = 0;
};

// The module's entry "quill_new_print_device": a new printer for the system's default printer,
// printing the whole paper (the caller deletes it).
using NewPrintDeviceFunction = PrintDevice* (*)();

}  // namespace platform
