// The print module: the toolkit's printer and its dialogs.
#include "platform/appkit/print_device_qt.h"

#include "platform/appkit/application.h"
#include "platform/appkit/services/notification_center.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <type_traits>

namespace {

class ToolkitPrinter final : public platform::PrintDevice {
public:
    ToolkitPrinter() { printer_.setFullPage(true); }

    QPageLayout pageLayout() const override { return printer_.pageLayout(); }
    bool setPageLayout(const QPageLayout& layout) override { return printer_.setPageLayout(layout); }
    void printToPdfFile(const std::string& path) override
    {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(QString::fromStdString(path));
    }
    bool runPrintDialog(platform::PrintDialogChoice& choice) override
    {
        if (NSApp && NSApp->isEnding())
            return false;
        QPrintDialog dialog(&printer_, QApplication::activeWindow());
        dialog.setMinMax(static_cast<int>(choice.firstPage), static_cast<int>(choice.lastPage));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
        const NSNotificationCenter::Token closing = center->addObserver(
            NSApplicationWillTerminateNotification, nullptr, [&dialog](const NSNotification&) { dialog.reject(); });
        const bool accepted = dialog.exec() == QDialog::Accepted;
        center->removeObserver(closing);
        if (!accepted)
            return false;
        if (printer_.printRange() == QPrinter::PageRange && printer_.fromPage() > 0) {
            choice.firstPage = static_cast<UInt32>(printer_.fromPage());
            choice.lastPage = static_cast<UInt32>(std::max(printer_.fromPage(), printer_.toPage()));
        }
        return true;
    }
    bool runPageSetupDialog() override
    {
        if (NSApp && NSApp->isEnding())
            return false;
        QPageSetupDialog dialog(&printer_, QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
    }
    QPaintDevice* paintDevice() override { return &printer_; }
    int resolution() const override { return printer_.resolution(); }
    bool newPage() override { return printer_.newPage(); }

private:
    QPrinter printer_{QPrinter::HighResolution};
};

}  // namespace

extern "C" platform::PrintDevice* quill_new_print_device()
{
    static_assert(std::is_same_v<decltype(&quill_new_print_device), platform::NewPrintDeviceFunction>);
    return new ToolkitPrinter;
}
