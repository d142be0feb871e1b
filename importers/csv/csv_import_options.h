// The options of a CSV import: one record per column (imported or not, as a code or a label) and
// the lead and lag times, asked for in a modal window and remembered in the user defaults from one
// import to the next. The time columns "Mins", "Secs" and "Frames" are not offered: every one of
// them must be in the file. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The choice for one column.
struct CSVImporterOptionRecord_XB {
    enum ImportType { Label = 0, Code = 1 };
    std::string m_heading;          // as in the file
    std::string m_displayHeading;   // trimmed of white space and line breaks
    bool m_shouldImport = true;
    int m_importType = Label;
};

struct CSVMultipleValueInstanceTimeGetter_XB;

class CSVImporterOptionsWindowController_XB {
public:
    // The user defaults of the options.
    static const char* const kImportRecordsKey;
    static const char* const kLeadTimeKey;
    static const char* const kLagTimeKey;

    const std::vector<CSVImporterOptionRecord_XB>& p_importOptionRecords() const { return m_importOptionRecords; }
    // Stores the records without the time columns, noting whether all three were there, and gives
    // them the remembered choices of columns of the same heading.
    void setP_importOptionRecords(const std::vector<CSVImporterOptionRecord_XB>& records);
    bool p_hasNecessaryTimeColumns() const { return m_hasNecessaryTimeColumns; }
    double p_customLeadTime() const { return m_customLeadTime; }
    void setP_customLeadTime(double seconds) { m_customLeadTime = seconds; }
    double p_lagTime() const { return m_lagTime; }
    void setP_lagTime(double seconds) { m_lagTime = seconds; }

    // The time getter of the import: minutes "Mins", seconds "Secs", frames "Frames" at 25 frames
    // per second, and the window's lead and lag times.
    CSVMultipleValueInstanceTimeGetter_XB f_instanceTimeGetter() const;

    // Runs the window modally. Import is refused (the window stays) while a time column is
    // missing, and while importClicked answers false; true when the import was confirmed, false
    // when cancelled. The remembered times are loaded first; the choices and times are saved when
    // the window closes.
    bool runModal(const std::function<bool()>& importClicked);

    void windowDidLoad();
    void windowWillClose() const;

private:
    double m_customLeadTime = 2.0;
    double m_lagTime = 5.0;
    std::vector<CSVImporterOptionRecord_XB> m_importOptionRecords;
    bool m_hasNecessaryTimeColumns = false;
};
