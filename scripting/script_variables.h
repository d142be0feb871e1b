// STATS__Variables: the variables of one run of a script, in order of first assignment, with names
// compared ignoring case. A cell script starts with the numbers "row" and "column" (its cell's, from
// 1); a button script with the strings "this_button" (the button's name) and "button_id" (its
// identifier), each only when the button has one. Any thread; one run's variables are not shared.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct STATS__Variable {
    enum Kind : std::int32_t { number = 0, string = 1, instances = 2 };
    std::u16string name;
    double number_value = 0;
    std::u16string string_value;
    std::int32_t instances_value = -1;   // an instance set number
    Kind kind = number;
};

class STATS__Variables {
public:
    static STATS__Variables forCell(std::int32_t row, std::int32_t column);
    static STATS__Variables forButton(std::u16string_view name, std::u16string_view identifier);

    std::int32_t row() const { return row_; }          // -1 for a button script
    std::int32_t column() const { return column_; }    // -1 for a button script
    bool end_script = false;                           // set by EXIT, read between lines

    void set_variable(std::u16string_view name, double number);
    void set_variable(std::u16string_view name, std::u16string_view text);
    void set_instances(std::u16string_view name, std::int32_t set);
    // The variable of that name, or null.
    const STATS__Variable* get_variable(std::u16string_view name) const;
    const std::vector<STATS__Variable>& variables() const { return variables_; }

private:
    STATS__Variable& slot(std::u16string_view name);

    std::int32_t row_ = -1;
    std::int32_t column_ = -1;
    std::vector<STATS__Variable> variables_;
};
