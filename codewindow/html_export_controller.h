// The live HTML export of one code window: the analyst chooses a folder and an update interval in
// the export settings and starts or stops the export there (the toolbar's Share item). While it
// runs, one update is asked for, and the next one an update interval after it has finished. The
// folder and the interval are remembered in the user defaults; the movies' format is chosen in the
// settings too (movie exporters only, enabled while the export writes movies). Main thread only.
#pragma once

#include "codewindow/html_export.h"
#include "moviemaking/export/movie_export_settings_view.h"
#include "platform/appkit/services/timer.h"

#include <string>

class CodeWindowController_XB;

class CodeWindowHTMLExportController_XB : public XBCodeWindowHTMLExporterDelegate {
public:
    explicit CodeWindowHTMLExportController_XB(CodeWindowController_XB* windowController);
    ~CodeWindowHTMLExportController_XB() override;

    XBCodeWindowHTMLExporter* p_exporter() const { return m_exporter.get(); }
    double p_updateInterval() const { return m_updateInterval; }
    // While exporting, a pending request is replaced by one after the new interval.
    void setP_updateInterval(double seconds);
    const std::string& p_exportDirectory() const { return m_exportDirectory; }
    void setP_exportDirectory(const std::string& folder) { m_exportDirectory = folder; }
    KQMovieExportSettingsViewController& p_movieExportSettingsView() { return m_movieExportSettingsView; }

    // The settings: folder, interval and the state; Start Export / Stop Export or Close.
    void f_runSettingsSheetModalForWindow();
    void f_startExport();
    void f_stopExport();
    // "not running", "running" or "exporting..." (translated).
    std::string prv_runningStateString() const;

    void exporterFinishedUpdate_isStopping_exportedMovies(
        XBCodeWindowHTMLExporter* exporter, bool isStopping,
        const std::optional<std::vector<KQCodeWindowHTMLExportedMovie>>& movies) override;

private:
    void prv_updateExport();
    void scheduleUpdate(double seconds);
    void cancelScheduledUpdate();
    void loadUserDefaults();
    void saveUserDefaults() const;

    CodeWindowController_XB* m_windowController;
    CFRef<XBCodeWindowHTMLExporter*> m_exporter;
    double m_updateInterval = 10.0;
    std::string m_exportDirectory;
    CFRef<NSTimer*> m_pendingUpdate;
    KQMovieExportSettingsViewController m_movieExportSettingsView;
};
