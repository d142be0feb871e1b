// Provider XML from outside read into a tree and walked by the shipped Champion Data rule list: any
// bytes are refused or give import items, merged, renamed and grouped, without a timeline. The
// first byte picks the AFL or the netball list.
#include "core/files/dictionary_files.h"
#include "importers/rules/import_subclass.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

class FuzzedImport : public Import_Subclass {
public:
    FuzzedImport(const RuleList& list, std::string_view bytes)
    {
        c_period_identifier = "PERIOD";
        setRules(list);
        std::string error;
        c_current_XML_Tree = platform::xml::Tree::parse(bytes, error);
    }
    void run()
    {
        recurse_XML_Tree(walkedTree());
        set_all_events_with_negative_end_time_to_last_event_time();
        merge_instances_that_overlap_and_are_listed_in_row_names_to_merge_array();
        rename_all_rows_as_required();
        check_all_labels_for_group_conversions();
    }
};

RuleList shippedList(const char* name)
{
    const auto root = FILE__DICTIONARY__read_path(std::string(QUILL_RESOURCES_DIR) + "/import_rules/" + name);
    return root ? RuleList::fromDictionary(root.get()) : RuleList{};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    static platform::ScriptedPrompts prompts;
    platform::setPrompts(&prompts);
    prompts.reset();
    static const RuleList afl = shippedList("Champion_data_AFL.plist");
    static const RuleList netball = shippedList("Champion_data_Netball.plist");
    if (size == 0)
        return 0;
    FuzzedImport(data[0] & 1 ? netball : afl, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)).run();
    return 0;
}
