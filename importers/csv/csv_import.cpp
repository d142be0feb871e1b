// The CSV import: reading and checking the file, the options, and the lines into the timeline.
#include "importers/csv/csv_import.h"

#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "importers/shared/import_timeline.h"
#include "platform/appkit/services/file_data.h"
#include "platform/cf/text_detection.h"
#include "core/logging.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr CFIndex kLinesPerPool = 300;

CFRef<CFStringRef> cfText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isWhiteSpaceOrLineBreak(char c)
{
    return isBlank(c) || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string trimmed(std::string_view text, bool (*drop)(char))
{
    while (!text.empty() && drop(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && drop(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::u16string_view trimmedBlanks(std::u16string_view text)
{
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t'))
        text.remove_suffix(1);
    return text;
}

CFRef<CFStringRef> stringOf(std::u16string_view text)
{
    return CFRef<CFStringRef>::adopt(
        CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())));
}

void addOnce(std::vector<std::string>& list, const std::string& heading)
{
    if (std::find(list.begin(), list.end(), heading) == list.end())
        list.push_back(heading);
}

NSError* errorWith(CFStringRef description, const std::string& suggestion)
{
    return kq_errorWithDescription_longDescription(KQTranslate(description, nullptr), cfText(suggestion).get());
}

std::string filled(CFStringRef format, unsigned first, unsigned second = 0)
{
    const std::string pattern = CFStringToUTF8(KQTranslate(format, nullptr));
    std::string text;
    unsigned next = 0;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern.compare(at, 2, "%u") == 0) {
            text += std::to_string(next++ == 0 ? first : second);
            ++at;
        } else {
            text += pattern[at];
        }
    }
    return text;
}

}  // namespace

CSVImporter_XB::CSVImporter_XB(ImportTimeline& timeline, const CSVFile_XB& file,
                               const std::vector<CSVImporterOptionRecord_XB>& records,
                               const CSVMultipleValueInstanceTimeGetter_XB& timeGetter)
    : m_timeline(timeline), m_csvFile(file), m_timeGetter(timeGetter)
{
    std::vector<std::string> codeHeadings;
    std::vector<std::string> labelHeadings;
    for (const auto& record : records) {
        if (record.m_heading.empty()) {
            XBLogWarning("Found CSVImporterOptionRecord_XB with nil p_heading");
            continue;
        }
        if (record.m_shouldImport)
            addOnce(record.m_importType == CSVImporterOptionRecord_XB::Code ? codeHeadings : labelHeadings, record.m_heading);
    }
    const auto columnOf = [&](const std::string& heading) {
        Column column{cfText(heading), kCFNotFound, cfText(trimmed(heading, isBlank))};
        column.index = m_csvFile.f_columnOfHeading(column.heading.get());
        return column;
    };
    std::ranges::transform(codeHeadings, std::back_inserter(m_codeColumns), columnOf);
    std::ranges::transform(labelHeadings, std::back_inserter(m_labelColumns), columnOf);
}

std::optional<std::u16string_view> CSVImporter_XB::cell(CFIndex line, const Column& column)
{
    if (column.index != kCFNotFound)
        return m_csvFile.f_valueAtRow_column(line, column.index, m_scratch);
    m_csvFile.f_valueUnderHeading_atRow(column.heading.get(), line);   // which says that it is missing
    return std::nullopt;
}

bool CSVImporter_XB::importLine(CFIndex line)
{
    double start = 0;
    double end = 0;
    if (!m_timeGetter.f_getStartTime_endTime_forRow_ofCSVFile(&start, &end, line, m_csvFile))
        return false;
    bool whole = true;
    m_instances.clear();
    for (const Column& column : m_codeColumns) {
        const std::optional<std::u16string_view> value = cell(line, column);
        const std::u16string_view code = value ? trimmedBlanks(*value) : std::u16string_view();
        const SInt32 row = code.empty() ? 0 : m_timeline.rowNamed(stringOf(code).get(), true);
        const SInt32 instance = row > 0 ? m_timeline.addInstance(row, start, end) : 0;
        if (instance > 0)
            m_instances.emplace_back(row, instance);
        else
            whole = false;
    }
    if (m_instances.empty())
        return false;
    for (const Column& column : m_labelColumns) {
        const std::optional<std::u16string_view> value = cell(line, column);
        if (!value)
            continue;
        const CFRef<CFStringRef> name = stringOf(trimmedBlanks(*value));
        for (const auto& [row, instance] : m_instances)
            if (m_timeline.addLabel(row, instance, name.get(), column.group.get()) <= 0)
                whole = false;
    }
    return whole;
}

bool CSVImporter_XB::f_runImport_importWarning(NSError** error, NSError** warning)
{
    if (warning)
        *warning = nullptr;
    const CFIndex lines = m_csvFile.f_rowCount();
    unsigned failed = 0;
    for (CFIndex first = 0; first < lines; first += kLinesPerPool) {
        NSAutoreleasePool pool;
        for (CFIndex line = first; line < std::min(lines, first + kLinesPerPool); ++line)
            if (!importLine(line)) {
                ++failed;
                XBLogWarning("Failed to import row. Row index = %u", static_cast<unsigned>(line));
            }
    }
    const auto count = static_cast<unsigned>(lines);
    if (failed < count) {
        if (failed > 0 && warning)
            *warning = errorWith(CFSTR("Not all rows were imported."),
                                 filled(CFSTR("The import succeeded, but problems were encountered on %u out of %u "
                                              "rows of the file. Some data may be missing from the timeline."),
                                        failed, count));
        return true;
    }
    if (error)
        *error = errorWith(CFSTR("Import failed."),
                           filled(CFSTR("None of the %u rows could be imported successfully."), count));
    return false;
}

CSVImportController_XB::CSVImportController_XB() = default;

CSVImportController_XB::~CSVImportController_XB()
{
    if (m_csvFile)
        m_csvFile->release();
}

bool CSVImportController_XB::f_userChoseFile_error(const std::string& path, NSError** error)
{
    std::string bytes;
    const platform::FileReadFailure failure = platform::readRegularFile(path, kMaximumCSVFileBytes, bytes);
    if (failure == platform::FileReadFailure::tooLarge) {
        kq_putErrorInto_description_longDescription(error, KQTranslate(CFSTR("The file couldn't be opened."), nullptr),
                                                    KQTranslate(CFSTR("The file is larger than 256 MB."), nullptr));
        return false;
    }
    std::optional<platform::text::DetectedText> text =
        failure == platform::FileReadFailure::none ? platform::text::decodeDetectingEncoding(bytes) : std::nullopt;
    bytes = std::string();
    if (!text) {
        kq_putErrorInto_description_longDescription(
            error, KQTranslate(CFSTR("The file couldn't be opened."), nullptr),
            KQTranslate(CFSTR("The file may be unreadable or in an unknown text encoding."), nullptr));
        return false;
    }
    if (std::all_of(text->text.begin(), text->text.end(), [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; })) {
        kq_putErrorInto_description_longDescription(
            error, KQTranslate(CFSTR("The CSV file is empty."), nullptr),
            KQTranslate(CFSTR("A CSV file for this import begins with a line of column headings."), nullptr));
        return false;
    }
    const auto string = CFRef<CFStringRef>::retain(NSString::stringWithCharacters(std::move(text->text)));
    if (m_csvFile)
        m_csvFile->release();
    m_csvFile = CSVFile_XB::init();
    if (!m_csvFile->f_loadFromStringRepresentation_hasHeadings(string.get(), true)) {
        kq_putErrorInto_description_longDescription(
            error, KQTranslate(CFSTR("Failed to load CSV file"), nullptr),
            KQTranslate(CFSTR("The file may be corrupt or have an incorrect format."), nullptr));
        return false;
    }
    CFArrayRef headings = m_csvFile->p_headings();
    if (!headings || CFArrayGetCount(headings) == 0) {
        kq_putErrorInto_description(error, KQTranslate(CFSTR("The CSV file does not contain any headings"), nullptr));
        return false;
    }
    std::vector<CSVImporterOptionRecord_XB> records;
    for (CFIndex i = 0; i < CFArrayGetCount(headings); ++i) {
        const std::string heading = CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(headings, i)));
        std::string display = trimmed(heading, isWhiteSpaceOrLineBreak);
        if (!display.empty())
            records.push_back({heading, std::move(display)});
    }
    if (records.empty()) {
        kq_putErrorInto_description(error, KQTranslate(CFSTR("The CSV file does not contain any headings"), nullptr));
        return false;
    }
    m_optionsWindowController.setP_importOptionRecords(records);
    return true;
}

std::optional<bool> CSVImportController_XB::f_runOptionsWindow()
{
    return m_optionsWindowController.runModal([this] { return f_importClicked(); });
}

bool CSVImportController_XB::f_importClicked()
{
    const auto& records = m_optionsWindowController.p_importOptionRecords();
    if (std::any_of(records.begin(), records.end(),
                    [](const auto& record) { return record.m_importType == CSVImporterOptionRecord_XB::Code; }))
        return true;
    platform::Alert alert;
    alert.messageText = CFStringToUTF8(KQTranslate(CFSTR("No code columns selected."), nullptr));
    alert.informativeText = CFStringToUTF8(
        KQTranslate(CFSTR("At least one of the columns must be imported as a code instead of a label."), nullptr));
    alert.style = platform::AlertStyle::informational;
    platform::prompts().runAlert(alert);
    return false;
}

CFStringRef CSVImportController_XB::f_importedDataTitle()
{
    return KQTranslate(CFSTR("CSV file import"), nullptr);
}

bool CSVImportController_XB::f_populateTimeline_error(ImportTimeline& timeline, NSError** error)
{
    if (!m_csvFile)
        return false;
    CSVImporter_XB importer(timeline, *m_csvFile, m_optionsWindowController.p_importOptionRecords(),
                            m_optionsWindowController.f_instanceTimeGetter());
    NSError* warning = nullptr;
    const bool imported = importer.f_runImport_importWarning(error, &warning);
    if (imported && warning)
        runAlertForError(warning, platform::AlertStyle::warning);
    return imported;
}

void IMPORT__Generic_CSV()
{
    NSAutoreleasePool pool;
    CSVImportController_XB importer;
    importer.f_runImport();
}
