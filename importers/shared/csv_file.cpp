#include "importers/shared/csv_file.h"

#include "core/cocoa_support.h"
#include "platform/appkit/services/key_value_observing.h"
#include "core/logging.h"

#include <string>
#include <vector>

using core::cocoa::assertionFailed;

namespace {

constexpr CFTypeID kCSVFileTypeID = 0x43535646;   // 'CSVF'

bool isLineBreak(char16_t c)
{
    return c == u'\r' || c == u'\n' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isSeparator(char16_t c)
{
    return c == u',' || c == u';' || c == u'\t';
}

// One value from pos, pos then after it: a view into the text, or into the scratch for a quoted
// value with doubled quotes (made one). None for a quoted value without its closing quote.
std::optional<std::u16string_view> readValue(const std::u16string& text, std::size_t& pos, std::u16string& scratch)
{
    const std::u16string_view all(text);
    if (pos < text.size() && text[pos] == u'"') {
        const std::size_t start = ++pos;
        bool doubled = false;
        for (; pos < text.size(); ++pos) {
            if (text[pos] != u'"')
                continue;
            if (pos + 1 < text.size() && text[pos + 1] == u'"') {
                doubled = true;
                ++pos;
                continue;
            }
            const std::u16string_view inside = all.substr(start, pos - start);
            ++pos;
            if (!doubled)
                return inside;
            scratch.clear();
            for (std::size_t at = 0; at < inside.size(); ++at) {
                scratch += inside[at];
                at += inside[at] == u'"';
            }
            return std::u16string_view(scratch);
        }
        return std::nullopt;
    }
    const std::size_t start = pos;
    while (pos < text.size() && !isSeparator(text[pos]) && text[pos] != u'\r' && text[pos] != u'\n')
        ++pos;
    return all.substr(start, pos - start);
}

// The values of the row from pos, each given to the function (which answers whether to go on);
// false for a quoted value without its closing quote.
template <typename Each>
bool readRow(const std::u16string& text, std::size_t& pos, std::u16string& scratch, Each&& each)
{
    for (;;) {
        const std::optional<std::u16string_view> value = readValue(text, pos, scratch);
        if (!value)
            return false;
        if (!each(*value) || pos >= text.size() || !isSeparator(text[pos]))
            return true;
        ++pos;
    }
}

// The values of the row from pos as an array of strings, each made straight from the text.
CFRef<CFArrayRef> rowArray(const std::u16string& text, std::size_t pos)
{
    CFMutableArrayRef row = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    std::u16string scratch;
    readRow(text, pos, scratch, [&](std::u16string_view value) {
        const auto string = CFRef<CFStringRef>::adopt(
            CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(value.data()), CFIndex(value.size())));
        CFArrayAppendValue(row, string.get());
        return true;
    });
    return CFRef<CFArrayRef>::adopt(row);
}

// A new array of the values as strings: copies of strings, descriptions of other objects.
CFArrayRef newSanitisedRow(CFArrayRef values)
{
    CFMutableArrayRef row = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (CFIndex i = 0; values && i < CFArrayGetCount(values); ++i) {
        CFTypeRef value = CFArrayGetValueAtIndex(values, i);
        CFRef<CFStringRef> text;
        if (!value)
            assertionFailed("objValue != nil");
        else if (CFGetTypeID(value) == CFStringGetTypeID())
            text = CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, static_cast<CFStringRef>(value)));
        else
            text = CFRef<CFStringRef>::adopt(CFCopyDescription(value));
        CFArrayAppendValue(row, text ? text.get() : CFSTR(""));
    }
    return row;
}

CFMutableArrayRef newSanitisedRows(CFArrayRef rows)
{
    CFMutableArrayRef copy = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (CFIndex i = 0; rows && i < CFArrayGetCount(rows); ++i) {
        auto* row = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(rows, i));
        CFRef<CFArrayRef> clean = CFRef<CFArrayRef>::adopt(
            newSanitisedRow(row && CFGetTypeID(row) == CFArrayGetTypeID() ? row : nullptr));
        CFArrayAppendValue(copy, clean.get());
    }
    return copy;
}

// The line of a row: every value quoted, quotes doubled, line breaks removed.
void appendLine(std::u16string& out, CFArrayRef values)
{
    for (CFIndex i = 0; i < CFArrayGetCount(values); ++i) {
        if (i > 0)
            out += u',';
        out += u'"';
        bool removed = false;
        for (char16_t c : static_cast<CFStringRef>(CFArrayGetValueAtIndex(values, i))->characters()) {
            if (isLineBreak(c)) {
                removed = true;
                continue;
            }
            out += c;
            if (c == u'"')
                out += u'"';
        }
        out += u'"';
        if (removed)
            XBLogWarning("Removing new line charachters from CSV value. If you want to use newlines, convert them to \\n before adding them");
    }
}

}  // namespace

CSVFile_XB::CSVFile_XB() : m_rows(CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks))) {}

CSVFile_XB* CSVFile_XB::init()
{
    return new CSVFile_XB;
}

CFTypeID CSVFile_XB::typeID() const
{
    return kCSVFileTypeID;
}

bool CSVFile_XB::f_loadFromStringRepresentation_hasHeadings(CFStringRef text, bool hasHeadings)
{
    if (!text) {
        assertionFailed("stringRep != nil");
        return false;
    }
    const auto copy = CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, text));
    const std::u16string& characters = copy->characters();
    std::vector<std::uint32_t> starts;
    std::u16string scratch;
    std::size_t pos = 0;
    while (pos < characters.size()) {
        const std::size_t start = pos;
        if (!readRow(characters, pos, scratch, [](std::u16string_view) { return true; }))
            break;
        starts.push_back(static_cast<std::uint32_t>(start));
        while (pos < characters.size() && isLineBreak(characters[pos]))
            ++pos;
    }
    starts.shrink_to_fit();
    NSKeyValueChangeScope rowsChange(this, CFSTR("p_rows"));
    NSKeyValueChangeScope headingsChange(this, CFSTR("p_headings"));
    m_headings = {};
    if (hasHeadings && !starts.empty()) {
        m_headings = rowArray(characters, starts.front());
        starts.erase(starts.begin());
    }
    m_rows = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    m_text = copy;
    m_rowStarts = std::move(starts);
    return true;
}

void CSVFile_XB::makeRowArrays() const
{
    if (!m_text)
        return;
    for (const std::uint32_t start : m_rowStarts)
        CFArrayAppendValue(m_rows, rowArray(m_text->characters(), start).get());
    m_text = {};
    m_rowStarts = {};
}

CFArrayRef CSVFile_XB::p_rows() const
{
    makeRowArrays();
    return m_rows.get();
}

CFIndex CSVFile_XB::f_rowCount() const
{
    return m_text ? static_cast<CFIndex>(m_rowStarts.size()) : CFArrayGetCount(m_rows.get());
}

NSString* CSVFile_XB::f_stringRepresentation() const
{
    std::u16string out;
    bool first = true;
    auto line = [&](CFArrayRef values) {
        if (!first)
            out += u'\n';
        first = false;
        appendLine(out, values);
    };
    if (m_headings)
        line(m_headings.get());
    for (CFIndex i = 0; i < CFArrayGetCount(p_rows()); ++i)
        line(static_cast<CFArrayRef>(CFArrayGetValueAtIndex(m_rows.get(), i)));
    return NSString::stringWithCharacters(std::move(out));
}

void CSVFile_XB::setP_rows(CFArrayRef rows)
{
    if (rows == m_rows.get())
        return;
    NSKeyValueChangeScope change(this, CFSTR("p_rows"));
    m_rows = CFRef<CFMutableArrayRef>::adopt(newSanitisedRows(rows));
    m_text = {};
    m_rowStarts = {};
}

void CSVFile_XB::setP_headings(CFArrayRef headings)
{
    if (headings == m_headings.get())
        return;
    NSKeyValueChangeScope change(this, CFSTR("p_headings"));
    m_headings = CFRef<CFArrayRef>::adopt(headings ? newSanitisedRow(headings) : nullptr);
}

void CSVFile_XB::f_addRow(CFArrayRef values)
{
    if (!values) {
        assertionFailed("rowValues != nil");
        return;
    }
    makeRowArrays();
    NSKeyValueChangeScope change(this, CFSTR("p_rows"));
    CFArrayAppendValue(m_rows, CFRef<CFArrayRef>::adopt(newSanitisedRow(values)).get());
}

void CSVFile_XB::f_removeRow(CFIndex rowIndex)
{
    makeRowArrays();
    if (rowIndex < 0 || rowIndex >= CFArrayGetCount(m_rows.get())) {
        assertionFailed("rowIndex < [m_rows count]");
        return;
    }
    NSKeyValueChangeScope change(this, CFSTR("p_rows"));
    CFArrayRemoveValueAtIndex(m_rows, rowIndex);
}

CFStringRef CSVFile_XB::f_valueUnderHeading_atRow(CFStringRef heading, CFIndex rowIndex) const
{
    if (!m_headings) {
        assertionFailed("m_headings != nil");
        return nullptr;
    }
    if (rowIndex < 0 || rowIndex >= f_rowCount()) {
        assertionFailed("rowIndex < [m_rows count]");
        return nullptr;
    }
    const CFIndex column = f_columnOfHeading(heading);
    if (column == kCFNotFound) {
        assertionFailed("headingIndex != NSNotFound");
        return nullptr;
    }
    if (!m_text) {
        auto* row = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(m_rows.get(), rowIndex));
        return column < CFArrayGetCount(row) ? static_cast<CFStringRef>(CFArrayGetValueAtIndex(row, column)) : nullptr;
    }
    std::u16string scratch;
    const std::optional<std::u16string_view> value = f_valueAtRow_column(rowIndex, column, scratch);
    return value ? NSString::stringWithCharacters(std::u16string(*value)) : nullptr;
}

CFIndex CSVFile_XB::f_columnOfHeading(CFStringRef heading) const
{
    if (!m_headings || !heading)
        return kCFNotFound;
    return CFArrayGetFirstIndexOfValue(m_headings.get(), CFRangeMake(0, CFArrayGetCount(m_headings.get())), heading);
}

std::optional<std::u16string_view> CSVFile_XB::f_valueAtRow_column(CFIndex rowIndex, CFIndex column, std::u16string& scratch) const
{
    if (!m_text) {
        auto* row = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(m_rows.get(), rowIndex));
        if (column >= CFArrayGetCount(row))
            return std::nullopt;
        return std::u16string_view(static_cast<CFStringRef>(CFArrayGetValueAtIndex(row, column))->characters());
    }
    std::optional<std::u16string_view> found;
    std::size_t pos = m_rowStarts[static_cast<std::size_t>(rowIndex)];
    CFIndex at = 0;
    readRow(m_text->characters(), pos, scratch, [&](std::u16string_view value) {
        if (at++ == column)
            found = value;
        return !found;
    });
    return found;
}

CSVFile_XB* CSVFile_XB::copyWithZone() const
{
    auto* copy = new CSVFile_XB;
    copy->m_headings = CFRef<CFArrayRef>::adopt(m_headings ? newSanitisedRow(m_headings.get()) : nullptr);
    copy->m_rows = CFRef<CFMutableArrayRef>::adopt(newSanitisedRows(p_rows()));
    return copy;
}
