// The live HTML export of a code window: page files copied from the resources into a folder,
// "codewindow.json" describing every button (place, size, colours, fonts, texts, border,
// background image, movie link), the page script's "var codes = " line rewritten with the same
// JSON, and the background images as PNG files named by the MD5 digest of their bytes (written
// once), and the button movies (html_export_movies.h). Snapshots of the buttons are taken on the
// main thread; images, movies and JSON are made on a background thread, and the end of an update
// comes back on the main thread.
#pragma once

#include "codewindow/html_export_movies.h"
#include "platform/appkit/color.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/cf/array.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class XBCodeWindowHTMLExporter;

class XBCodeWindowHTMLExporterDelegate {
public:
    virtual ~XBCodeWindowHTMLExporterDelegate() = default;
    // The movies are none when movies were not exported or their export was cancelled.
    virtual void exporterFinishedUpdate_isStopping_exportedMovies(
        XBCodeWindowHTMLExporter* exporter, bool isStopping,
        const std::optional<std::vector<KQCodeWindowHTMLExportedMovie>>& movies) = 0;
};

struct KQCWHTMLUpdate {
    CFArrayRef buttons = nullptr;   // CWButton
    CGSize codeAreaSize{};
    double refreshInterval = 0;
    NSColor* backgroundColor = nullptr;
    CGImageRef backgroundImage = nullptr;
    int backgroundImageFillType = 0;   // 1 fit, 2 fill, 3 tile, other none
    const KQMovieExportSettings* movieExportSettings = nullptr;   // none: M4VP, "mov"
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
    bool exportMovies() const { return m_exportMovies; }
    void setExportMovies(bool exportMovies) { m_exportMovies = exportMovies; }
    bool exportIndividualAngles() const { return m_exportIndividualAngles; }
    void setExportIndividualAngles(bool angles) { m_exportIndividualAngles = angles; }
    // For tests: the export queue and list of the movies (the shared ones otherwise).
    void setExportQueue(clipwright_controller_WX* queue, NSWindowController_mutliple_progress_WX* list);
    bool isExporting() const { return !m_exportDir.empty(); }
    bool isUpdating() const { return m_isUpdating; }
    const std::string& exportDirectory() const { return m_exportDir; }

    // Copies the page files and makes "images" (announcing "isExporting"); the exporter keeps
    // itself alive until the export ends.
    // The page is the same for a code report, whose movie links take the report form.
    // The movies go to moviesFolder, "<folder>/movies" when it is empty.
    void beginExportingToDirectory(const std::string& folder, const std::string& moviesFolder = {});
    // Starts one update and returns at once; finished runs on the main thread at its end.
    void updateExport(const KQCWHTMLUpdate& update, std::function<void()> finished = {});
    // Ends the export, or, during an update, when the update has finished (its movie export is
    // cancelled).
    void stopExporting();

private:
    struct Snapshot;
    struct Attributes;
    void updateFinished(const std::function<void()>& finished,
                        const std::optional<std::vector<KQCodeWindowHTMLExportedMovie>>& movies);
    void setUpdating(bool updating);

    std::string m_exportDir;
    std::string m_moviesDir;
    bool m_exportMovies = true;
    bool m_exportIndividualAngles = false;
    UInt32 m_movieExportId = kNoMovieExportId;
    clipwright_controller_WX* m_queue = nullptr;
    NSWindowController_mutliple_progress_WX* m_list = nullptr;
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
