// The live HTML export of a code window: page files copied from the resources into a folder,
// "codewindow.json" describing every button (place, size, colours, fonts, texts, border,
// background image, movie link), the page script's "var codes = " line rewritten with the same
// JSON, and the background images as PNG files named by the MD5 digest of their bytes (written
// once). Snapshots of the buttons are taken on the main thread; images and JSON are written on a
// background thread, and the end of an update comes back on the main thread. Button movies are
// not made: every movie link is null, "codereport://noMovie" in the code report's link form.
#pragma once

#include "platform/appkit/color.h"
#include "platform/appkit/image.h"
#include "platform/appkit/key_value_coding.h"
#include "platform/cf/array.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class XBCodeWindowHTMLExporter;

class XBCodeWindowHTMLExporterDelegate {
public:
    virtual ~XBCodeWindowHTMLExporterDelegate() = default;
    virtual void exporterFinishedUpdate_isStopping(XBCodeWindowHTMLExporter* exporter, bool isStopping) = 0;
};

struct KQCWHTMLUpdate {
    CFArrayRef buttons = nullptr;   // CWButton
    CGSize codeAreaSize{};
    double refreshInterval = 0;
    NSColor* backgroundColor = nullptr;
    CGImageRef backgroundImage = nullptr;
    int backgroundImageFillType = 0;   // 1 fit, 2 fill, 3 tile, other none
};

class XBCodeWindowHTMLExporter : public NSObject, public NSKeyValueCoding {
public:
    XBCodeWindowHTMLExporter();
    ~XBCodeWindowHTMLExporter() override;
    CFTypeID typeID() const override;
    const NSKeyValueKeys& keyValueKeys() const override;

    void setDelegate(XBCodeWindowHTMLExporterDelegate* delegate) { m_delegate = delegate; }
    bool useCodeReportLinkFormat() const { return m_useCodeReportLinkFormat; }
    void setUseCodeReportLinkFormat(bool report) { m_useCodeReportLinkFormat = report; }
    bool isExporting() const { return !m_exportDir.empty(); }
    bool isUpdating() const { return m_isUpdating; }
    const std::string& exportDirectory() const { return m_exportDir; }

    // Copies the page files and makes "images" (announcing "isExporting"); the exporter keeps
    // itself alive until the export ends.
    // The page is the same for a code report, whose movie links take the report form.
    void beginExportingToDirectory(const std::string& folder);
    // Starts one update and returns at once; finished runs on the main thread at its end.
    void updateExport(const KQCWHTMLUpdate& update, std::function<void()> finished = {});
    // Ends the export, or, during an update, when the update has finished.
    void stopExporting();

private:
    struct Snapshot;
    struct Attributes;
    void updateFinished(const std::function<void()>& finished);
    void setUpdating(bool updating);

    std::string m_exportDir;
    XBCodeWindowHTMLExporterDelegate* m_delegate = nullptr;
    bool m_isUpdating = false;
    bool m_isStopping = false;
    bool m_useCodeReportLinkFormat = false;
};

// Every line of the file that begins "var codes = " becomes "var codes = <json>;"; the file is
// written back atomically. Errors are ignored. Any thread.
void KQReplaceJsonDataToFile(const std::string& path, const std::string& json);
// "rgba(r,g,b,a)" of the colour in device RGB; "rgba(0,0,0,1)" without one.
std::string KQCSSColor(const NSColor* color);
