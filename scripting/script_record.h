// script_data_WX: the script record of a code button or a spreadsheet cell. It keeps the script
// text and the switch that makes names in the script regular expressions (the two stored values),
// the title the editors show, where the script lives, and the errors and results of its last run.
//
// Keyed archive: class "script_data_WX" with "script_code" (only when there is a text) and
// "script_regular_expression"; typographic quotes become plain double quotes both when the text is
// set and when it is read. Nothing else is stored: the owner sets the title and location again.
//
// A name may carry an identifier after the separator U+0001 (kScriptIdentifierSeparator): the name
// proper is the text before the first separator.
//
// Key-value coding: "scriptCode" and "script_code" (the text, changing together), "script_errors"
// (an array of error dictionaries), "script_regular_expression", "script_title" and "languageKind".
// Setters run on the main thread; the error list and results are guarded, so that workers may read
// them while the main thread writes them.
#pragma once

#include "platform/appkit/services/key_value_coding.h"
#include "platform/cf/keyed_archive.h"
#include "platform/cf/string.h"
#include "platform/toolbox/windows/window.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CWButton;
class STATS__Parse_Text;

// One instance of a script's resulting set, copied out of the run's timeline snapshot.
struct KQScriptInstanceResult {
    long long timelineUniqueId = 0;   // the window unique number of the instance's timeline
    double start_time = 0;
    double end_time = 0;
    bool operator==(const KQScriptInstanceResult&) const = default;
};

inline constexpr char16_t kScriptIdentifierSeparator = u'\u0001';

// NSString(KQScriptExtention)
std::u16string addIdentifier(std::u16string_view name, std::u16string_view identifier);
std::u16string_view original(std::u16string_view name);
std::optional<std::u16string_view> identifier(std::u16string_view name);

// One error of a run: line from 1; start and length in the line's characters.
struct KQScriptError {
    std::int32_t line = 1;
    std::int32_t start = 0;
    std::int32_t length = 0;
    std::u16string error;
    std::u16string usage;

    // The record of an error reported with the line counted from 0 and two character positions.
    static KQScriptError fromReport(std::u16string description, std::u16string usage, std::int32_t line,
                                    std::int32_t a, std::int32_t b);
    // {"line", "start", "length", "error", "usage"}, stopping at the first missing text.
    CFRef<CFDictionaryRef> dictionary() const;
};

// The first error of the last check as editors show it: "Line n, column c: error" (both from 1),
// then the usage on a line of its own; the empty text without errors.
CFRef<CFStringRef> scriptFirstErrorText(const std::vector<KQScriptError>& errors);

class script_data_WX : public NSObject, public NSCoding, public NSKeyValueCoding {
public:
    // A new record of a code button (language kind 4); the caller releases it.
    static script_data_WX* init();
    static const NSKeyedArchiveClass& archiveClass();
    // Every character of the smart-quote set replaced by one plain double quote.
    static std::u16string removeSmartQuotes(std::u16string_view text);

    std::u16string script_code() const;
    // Replaces smart quotes; null clears the text.
    void setScript_code(CFStringRef text);
    void setScript_code(std::u16string_view text);
    CFStringRef scriptCode() const { return scriptCode_.get(); }
    CFStringRef script_title() const { return script_title_.get(); }
    void setScript_title(CFStringRef title);
    CWButton* code_button() const { return code_button_; }
    // The type of the record's button (3: an action button, which may show instance sets).
    std::int32_t button_type() const { return button_type_; }
    void setButton_type(std::int32_t type) { button_type_ = type; }
    void setCode_button(CWButton* button) { code_button_ = button; }
    WindowRef containing_window() const { return containing_window_; }
    void setContaining_window(WindowRef window) { containing_window_ = window; }
    bool script_regular_expression() const { return script_regular_expression_; }
    void setScript_regular_expression(bool on);
    std::int32_t cell_row() const { return cell_row_; }
    std::int32_t cell_column() const { return cell_column_; }
    bool checkSimpleErrors() const { return checkSimpleErrors_; }
    void setCheckSimpleErrors(bool on) { checkSimpleErrors_ = on; }
    // 2 for a cell record, 4 for a button record.
    virtual std::int32_t languageKind() const { return 4; }
    // A record that may run: every cell record, a button record with a containing window.
    virtual bool isValidScript() const { return containing_window_ != nullptr; }

    std::vector<KQScriptError> script_errors() const;
    void setScript_errors(std::vector<KQScriptError> errors);
    CFRef<CFArrayRef> script_errors_array() const;

    std::optional<std::u16string> script_result() const;
    std::optional<double> result_number() const;
    std::optional<std::int32_t> result_instance() const;
    // The instances of the set the last run showed, in the set's order; empty for other results.
    std::vector<KQScriptInstanceResult> result_instance_list() const;
    bool script_doneFlag() const;

    // The language of this record's scripts.
    const STATS__Parse_Text& language() const;
    // Scans and parses the text in this record's language and keeps its first error (or none) as
    // the record's errors; the error is answered.
    std::optional<KQScriptError> check_script();

    const NSKeyValueKeys& keyValueKeys() const override;
    CFTypeID typeID() const override;
    const char* classNameForKeyedArchiver() const override { return "script_data_WX"; }
    void encodeWithCoder(NSCoder* coder) const override;

protected:
    script_data_WX() = default;
    // Told after every change of the text.
    virtual void scriptCodeChanged() {}
    void setCell(std::int32_t row, std::int32_t column);

    mutable std::mutex guard_;
    std::vector<KQScriptError> script_errors_;
    std::optional<std::u16string> script_result_;
    std::optional<double> result_number_;
    std::optional<std::int32_t> result_instance_;
    std::vector<KQScriptInstanceResult> result_instance_list_;
    bool script_doneFlag_ = false;

private:
    static NSObject* decode(NSCoder* decoder);

    CFRef<CFStringRef> scriptCode_;
    CFRef<CFStringRef> script_title_;
    CWButton* code_button_ = nullptr;
    std::int32_t button_type_ = 0;
    WindowRef containing_window_ = nullptr;
    std::int32_t cell_row_ = -1;
    std::int32_t cell_column_ = -1;
    bool script_regular_expression_ = false;
    bool checkSimpleErrors_ = true;
};
