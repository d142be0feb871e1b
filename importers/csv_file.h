// An in-memory table of comma-separated values: an optional heading row and rows of text values
// (rows may differ in length). Reading takes commas, semicolons and tabs as separators, double-
// quoted values with doubled quotes inside, and any run of line breaks as one row end; it never
// fails: an unclosed quote ends the table at the last whole row. Writing quotes every value, joins
// values with commas and lines with LF. Stored values are strings: other objects are stored as
// their description. Failed expectations are reported with KQAssertionFailed and give the empty
// result. One thread at a time.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/string.h"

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
    CFArrayRef p_rows() const { return m_rows.get(); }
    void setP_rows(CFArrayRef rows);
    // An array of strings, or null without a heading row.
    CFArrayRef p_headings() const { return m_headings.get(); }
    void setP_headings(CFArrayRef headings);
    void f_addRow(CFArrayRef values);
    void f_removeRow(CFIndex rowIndex);
    // The row's value in the column of the first equal heading; null when the row is shorter.
    CFStringRef f_valueUnderHeading_atRow(CFStringRef heading, CFIndex rowIndex) const;

    // A deep copy; the caller releases it.
    CSVFile_XB* copyWithZone() const;
    CFTypeID typeID() const override;

private:
    CSVFile_XB();

    CFRef<CFArrayRef> m_headings;
    CFRef<CFMutableArrayRef> m_rows;
};
