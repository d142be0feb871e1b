// Script texts from documents and the clipboard: any bytes, read as UTF-8, are scanned and parsed
// line by line with the grammars of button and of cell scripts (read from the source tree's
// resources), the trees of the lines that parse are copied and walked, and then evaluated.
#include "scripting/script_interpreter.h"
#include "scripting/script_language.h"
#include "scripting/script_run.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace {

STATS__Parse_Text grammar(const char* name)
{
    std::ifstream in(std::string(QUILL_RESOURCES_DIR) + "/scripts/" + name + ".txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(bytes));
    return STATS__Parse_Text(rule_lines_from_text(text->characters()));
}

struct Ignored : KQScriptRunReport {
    void add_error_description_usage_description_line_number_char_start_char_end(const std::u16string&,
                                                                                const std::u16string&, std::int32_t,
                                                                                std::int32_t, std::int32_t) override
    {
    }
};

void walk(const STATS__Parser_Tree& node)
{
    node.find_left_token();
    node.find_right_token();
    for (std::int32_t i = 0; i < node.num_Links(); ++i)
        walk(*node.get_Link(i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const STATS__Parse_Text buttons = grammar("code_BNF");
    static const STATS__Parse_Text cells = grammar("spreadsheet_BNF");
    if (!buttons.rules() || !cells.rules())
        __builtin_trap();
    NSAutoreleasePool pool;
    const auto text = CFRef<CFStringRef>::adopt(
        CFStringCreateWithUTF8(std::string_view(reinterpret_cast<const char*>(data), size)));
    Ignored report;
    for (const STATS__Parse_Text* language : {&buttons, &cells}) {
        auto root = language->calculate_DATA_Script(report, text->characters(), false);
        if (!root)
            continue;
        walk(*root->create_copy());
        const auto run = CFRef<script_data_threads_WX*>::adopt(
            language == &cells ? script_data_cell_WX::init() : script_data_threads_WX::init());
        STATS__Variables variables = STATS__Variables::forCell(1, 1);
        KQScriptParserWrapper(*root, variables, *run).parseScript();
    }
    return 0;
}
