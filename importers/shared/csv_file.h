// An in-memory table of comma-separated values: an optional heading row and rows of text values
// (rows may differ in length). Reading takes commas, semicolons and tabs as separators, double-
// quoted values with doubled quotes inside, and any run of line breaks as one row end; it never
// fails: an unclosed quote ends the table at the last whole row. Writing quotes every value, joins
// values with commas and lines with LF. Stored values are strings: other objects are stored as
// their description. Failed expectations are reported with KQAssertionFailed and give the empty
// result. One thread at a time.
//
// A table read from a text keeps the text and where each row starts in it, a few bytes a row: its
// values are read from the text when asked for, and the rows become arrays only when asked for as
// arrays (or changed).
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/string.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CSVFile_XB : public NSObject {
public:
    // A new empty table; the caller releases it.
    static CSVFile_XB* init();

    // Replaces the table by the rows of the text; with headings, the first row (when there is
    // one) becomes the heading row. False, table unchanged, for a null text.
    bool f_loadFromStringRepresentation_hasHeadings(CFStringRef text, bool hasHeadings);
    // The text of the table (autoreleased). Line breaks inside values are removed, with a warning.
    NSString* f_stringRepresentation() const;

    // Arrays of arrays of strings; never null.
    CFArrayRef p_rows() const;
    CFIndex f_rowCount() const;
    void setP_rows(CFArrayRef rows);
    // An array of strings, or null without a heading row.
    CFArrayRef p_headings() const { return m_headings.get(); }
    void setP_headings(CFArrayRef headings);
    void f_addRow(CFArrayRef values);
    void f_removeRow(CFIndex rowIndex);
    // The row's value in the column of the first equal heading; null when the row is shorter.
    // Autoreleased when the row is still read from its text.
    CFStringRef f_valueUnderHeading_atRow(CFStringRef heading, CFIndex rowIndex) const;
    // The column of the first heading equal to the text; kCFNotFound without a heading row or such
    // a heading.
    CFIndex f_columnOfHeading(CFStringRef heading) const;
    // The row's value in the column (both in range); none when the row is shorter. A view into the
    // table, or into the scratch for a quoted value with doubled quotes, valid until the table
    // changes or the scratch is used again: reading values this way makes no string per value.
    std::optional<std::u16string_view> f_valueAtRow_column(CFIndex rowIndex, CFIndex column, std::u16string& scratch) const;

    // A deep copy; the caller releases it.
    CSVFile_XB* copyWithZone() const;
    CFTypeID typeID() const override;

private:
    CSVFile_XB();
    // The rows still in the text made arrays.
    void makeRowArrays() const;

    CFRef<CFArrayRef> m_headings;
    mutable CFRef<CFMutableArrayRef> m_rows;
    mutable CFRef<CFStringRef> m_text;
    mutable std::vector<std::uint32_t> m_rowStarts;
};
