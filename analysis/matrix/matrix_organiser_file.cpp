// The organiser file: tab-separated fields, lines ending in a return. "Code Matrix Organiser", the
// version 1, the file's name, the row count N, then N row lines: position, on flag, qualifier
// count Q and Q pairs of type and name, each field followed by a tab.

#include "analysis/matrix/matrix_organiser.h"

#include "analysis/matrix/plist_values.h"
#include "platform/cf/developer_log.h"
#include "platform/saving/replacement_file.h"
#include "ui/dialogs/file_failures.h"
#include "ui/dialogs/messages.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using matrix::matrixLog;

namespace {

constexpr std::string_view kFileHeading = "Code Matrix Organiser";
constexpr std::size_t kTextFieldBytes = 2005;
constexpr std::size_t kNumberFieldBytes = 100;
constexpr std::uintmax_t kMostFileBytes = 16U * 1024 * 1024;

// Reads the fields of an organiser file: each up to a tab, return or line feed (a return and line
// feed pair ends one line), longer fields cut; past the end, empty fields.
class FieldReader {
public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    std::string text(std::size_t most = kTextFieldBytes)
    {
        const std::size_t end = std::min(text_.find_first_of("\t\r\n", at_), text_.size());
        std::string field(text_.substr(at_, std::min(end - at_, most)));
        at_ = end;
        line_ended_ = at_ >= text_.size() || text_[at_] != '\t';
        consumeTerminator();
        return field;
    }

    // Decimal text, its integer part; 0 for text that is no number or a missing field.
    SInt32 number()
    {
        const std::string field = text(kNumberFieldBytes);
        const double value = std::strtod(field.c_str(), nullptr);
        if (!std::isfinite(value))
            return 0;
        return static_cast<SInt32>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
    }

    // Skips what is left of the current line unless the last field ended it.
    void skipLine()
    {
        if (line_ended_)
            return;
        const std::size_t end = text_.find_first_of("\r\n", at_);
        at_ = end == std::string_view::npos ? text_.size() : end;
        consumeTerminator();
        line_ended_ = true;
    }

    bool atEnd() const { return at_ >= text_.size(); }

private:
    void consumeTerminator()
    {
        if (at_ >= text_.size())
            return;
        const char c = text_[at_++];
        if (c == '\r' && at_ < text_.size() && text_[at_] == '\n')
            ++at_;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    bool line_ended_ = false;
};

void field(std::string& out, std::string_view value)
{
    out.append(value);
    out.push_back('\t');
}

}  // namespace

std::string Code_Matrix_Organiser_V3_class__::File_Text(std::string_view file_name) const
{
    std::string out;
    out.append(kFileHeading).append("\r1\r").append(file_name).push_back('\r');
    out.append(std::to_string(row_count())).push_back('\r');
    for (SInt32 n = 1; n <= row_count(); ++n) {
        const Organized_DATA_Class_Row_V3& row = *rows[static_cast<std::size_t>(n - 1)];
        field(out, std::to_string(n));
        field(out, row.on ? "1" : "0");
        field(out, std::to_string(row.qualifier_count()));
        for (const auto& q : row.qualifiers) {
            field(out, q->type < 1 ? "0" : "1");
            field(out, q->name);
        }
        out.push_back('\r');
    }
    return out;
}

bool Code_Matrix_Organiser_V3_class__::Read_File_Text(std::string_view text)
{
    Delete_Data_V3();
    FieldReader reader(text);
    if (reader.text().find(kFileHeading) == std::string::npos)
        return false;
    reader.number();
    reader.text();
    const SInt32 count = reader.number();
    // Rows need at least one field each, so a count beyond the text is cut where the text ends.
    for (SInt32 n = 1; n <= count && !reader.atEnd(); ++n) {
        Add_an_organized_Data_ROW();
        Organized_DATA_Class_Row_V3& row = *rows.back();
        reader.number();
        row.on = reader.number();
        const SInt32 qualifiers = reader.number();
        for (SInt32 q = 1; q <= qualifiers && !reader.atEnd(); ++q) {
            row.Add_Qualifier_to_organized_data_row();
            row.Set_Qualifier_Type(q, reader.number());
            row.Set_Qualifier_Name(q, reader.text());
        }
        reader.skipLine();
        // A row without a head label names nothing: it is dropped.
        if (row.qualifiers.empty())
            rows.pop_back();
    }
    Reset_Current_Row_Numbers_for_all_Rows();
    return true;
}

SInt32 Write_Organiser_File(const std::string& path, const std::string& text)
{
    errno = 0;
    platform::saving::ReplacementFile file(path);
    if (!file.valid()) {
        // No file can be made in the folder: the folder's own reason (a link's, through a link).
        Tell_File_Not_Saved(path, File_Error_Reason(errno != 0 ? errno : EIO).get());
        return -1;
    }
    if (!file.write(text) || !file.commit()) {
        const int failure = errno;
        if (!Tell_Link_Not_Followed(path)) {
            platform::logSaveFailure(path, std::strerror(failure));
            Msg(failure == EISDIR ? PSTR("Could not delete existing file.  It may be in use by another application.")
                                  : PSTR("Could not save this file correctly."));
        }
        return -1;
    }
    return 0;
}

SInt32 Code_Matrix_Organiser_V3_class__::Save_To_File(const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    if (Write_Organiser_File(path, File_Text(name)) != 0)
        return -1;
    title = name;
    modified = 0;
    file_path = path;
    return 0;
}

SInt32 Code_Matrix_Organiser_V3_class__::Load_Data_Into_Code_Matrix_Organizer_Window(const std::string& path)
{
    Delete_Data_V3();
    if (!linked_timeline) {
        matrixLog("no CW opening labels 1");
        Rows_Changed();
        return -1;
    }
    const std::string name = std::filesystem::path(path).filename().string();
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    if (error || !file || size > kMostFileBytes) {
        Set_Message_Insert(g_Msg_REPLACE_1_cfMut, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name.c_str())).get());
        const std::string number = std::to_string(error ? error.value() : (file ? 27 : 43));
        Set_Message_Insert(g_Msg_REPLACE_2_cfMut, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(number.c_str())).get());
        Msg(PSTR("Cannot open file '**1**'.  Error: **2**."));
        Rows_Changed();
        return -1;
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const bool right_type = Read_File_Text(text);
    if (!right_type)
        Msg(PSTR("This is the wrong file type for a labels tree."));
    g_Time_Line_Window_has_been_edited_for_codes = 1;
    Update_Organized_Display_for_new_and_Missing_Labels_V3_If_Necessary();
    scroll_offset = 0;
    title = name;
    file_path = path;
    Rows_Changed();
    return right_type ? 0 : 1;
}
