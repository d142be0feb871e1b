// "Generic CSV...": a CSV file of events becomes a new timeline. Every line is one moment, from
// its Mins, Secs and Frames columns; each column chosen as a code names the row that receives an
// instance around that moment (lead time before, lag time after), and each column chosen as a label
// labels the line's instances with its cell, grouped under the column's heading. Main thread only.
#pragma once

#include "importers/shared/csv_file.h"
#include "importers/csv/csv_import_options.h"
#include "importers/shared/csv_time_getter.h"
#include "importers/shared/importer_framework.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The largest CSV file read.
inline constexpr std::size_t kMaximumCSVFileBytes = std::size_t{256} << 20;

// One run of the import into a timeline.
class CSVImporter_XB {
public:
    CSVImporter_XB(ImportTimeline& timeline, const CSVFile_XB& file,
                   const std::vector<CSVImporterOptionRecord_XB>& records,
                   const CSVMultipleValueInstanceTimeGetter_XB& timeGetter);

    // Imports every line in file order. True when at least one line was imported, with a warning
    // (autoreleased) when some were not; false with an error when none was.
    bool f_runImport_importWarning(NSError** error, NSError** warning);

private:
    // A column chosen: its heading, where the file has it (kCFNotFound: nowhere) and its label group.
    struct Column {
        CFRef<CFStringRef> heading;
        CFIndex index;
        CFRef<CFStringRef> group;
    };

    bool importLine(CFIndex line);
    // The line's cell in the column, read in place (see CSVFile_XB::f_valueAtRow_column).
    std::optional<std::u16string_view> cell(CFIndex line, const Column& column);

    ImportTimeline& m_timeline;
    const CSVFile_XB& m_csvFile;
    std::vector<Column> m_codeColumns;
    std::vector<Column> m_labelColumns;
    CSVMultipleValueInstanceTimeGetter_XB m_timeGetter;
    std::u16string m_scratch;
    std::vector<std::pair<SInt32, SInt32>> m_instances;
};

class CSVImportController_XB : public FileImporter_XB {
public:
    CSVImportController_XB();
    ~CSVImportController_XB() override;

    bool f_userChoseFile_error(const std::string& path, NSError** error) override;
    std::optional<bool> f_runOptionsWindow() override;
    CFStringRef f_importedDataTitle() override;
    bool f_populateTimeline_error(ImportTimeline& timeline, NSError** error) override;

    // Whether the records allow the import; when no column is a code, says so and answers false.
    bool f_importClicked();

    CSVImporterOptionsWindowController_XB& optionsController() { return m_optionsWindowController; }

private:
    CSVFile_XB* m_csvFile = nullptr;
    CSVImporterOptionsWindowController_XB m_optionsWindowController;
};

// The main menu commands "Generic CSV..." and "Generic CSV file...".
void IMPORT__Generic_CSV();
