#include "matrix_save_views.h"

#include "core/text/translation.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/services/host_names.h"
#include "platform/cf/number.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

NSUserDefaults* defaults() { return NSUserDefaults::standardUserDefaults(); }

std::string translated(const char* english)
{
    CFStringRef text = KQTranslate(__CFStringMakeConstantString(english), nullptr);
    return text ? CFStringToUTF8(text) : english;
}

bool flag(const char* key) { return defaults()->boolForKey(__CFStringMakeConstantString(key)); }
void setFlag(const char* key, bool on) { defaults()->setBool_forKey(on, __CFStringMakeConstantString(key)); }

SInt32 integer(const char* key)
{
    SInt32 value = 0;
    CFTypeRef number = defaults()->objectForKey(__CFStringMakeConstantString(key));
    if (number && CFGetTypeID(number) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(number), kCFNumberSInt32Type, &value);
    return value;
}

void setInteger(const char* key, SInt32 value)
{
    auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &value));
    defaults()->setObject_forKey(number.get(), __CFStringMakeConstantString(key));
}

void registerInteger(const char* key, SInt32 value)
{
    auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &value));
    SAVE_VIEW__register_default(__CFStringMakeConstantString(key), number.get());
}

platform::AccessoryControl checkBox(const char* title, bool on)
{
    platform::AccessoryControl box;
    box.kind = platform::AccessoryControl::Kind::checkBox;
    box.label = translated(title);
    box.choice = on ? 1 : 0;
    return box;
}

bool ticked(const platform::AccessoryView& answered, std::size_t index)
{
    return index < answered.size() && answered[index].choice == 1;
}

constexpr OSType code(const char (&c)[5])
{
    return OSType(UInt8(c[0])) << 24 | OSType(UInt8(c[1])) << 16 | OSType(UInt8(c[2])) << 8 | OSType(UInt8(c[3]));
}

std::vector<std::string> components(const fs::path& path)
{
    std::vector<std::string> parts;
    for (const fs::path& part : path) {
        if (!part.empty() && part != "/")
            parts.push_back(part.string());
    }
    return parts;
}

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string escapedComponent(const std::string& part)
{
    auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(part.c_str()));
    auto escaped = CFRef<CFStringRef>::adopt(
        CFURLCreateStringByAddingPercentEscapes(nullptr, text.get(), nullptr, CFSTR("/&'"), kCFStringEncodingUTF8));
    return escaped ? CFStringToUTF8(escaped.get()) : std::string();
}

std::string sitesFolder(const char* key)
{
    CFStringRef value = Quillmatch_Preferences::string_forPane_withKey(CFSTR("Web"), __CFStringMakeConstantString(key));
    std::string folder = value ? CFStringToUTF8(value) : std::string();
    if (folder.rfind("~/", 0) == 0)
        folder = platform::homeFolder() + folder.substr(1);
    return folder;
}

}  // namespace

std::optional<std::string> q_PATH_url_form_path(const std::string& path, const std::string& root_folder,
                                                const std::string& root_url, SInt32 port)
{
    const std::vector<std::string> parts = components(path), root = components(root_folder);
    if (path.empty() || root_folder.empty() || root_url.empty() || parts.size() < root.size())
        return std::nullopt;
    for (std::size_t i = 0; i < root.size(); ++i) {
        if (!sameIgnoringCase(parts[i], root[i]))
            return std::nullopt;
    }
    std::string url = root_url;
    if (port != 80) {
        const std::size_t scheme = url.find("://");
        const std::size_t hostEnd = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
        url.insert(hostEnd == std::string::npos ? url.size() : hostEnd, ":" + std::to_string(port));
    }
    for (std::size_t i = root.size(); i < parts.size(); ++i)
        url += "/" + escapedComponent(parts[i]);
    return url;
}

// ---- Save_View_Web_WX ----

Save_View_Web_WX::Save_View_Web_WX()
{
    const std::string host = platform::localHostName();
    if (!host.empty())
        http_local_computer_name = host + ".local";
    user_short_name = platform::loginName();
}

KQWebAddress Save_View_Web_WX::calc_website_address(const std::string& folder, const std::string& file) const
{
    if (http_local_computer_name.empty())
        return {"", translated("Enable web sharing in system preferences to view local web address.")};
    if (file.empty())
        return {};
    const std::string path = folder.empty() ? file : (fs::path(folder) / fs::path(file).filename()).string();
    std::optional<std::string> address =
        q_PATH_url_form_path(path, sitesFolder("local_sites_folder"),
                             "http://" + http_local_computer_name + "/~" + escapedComponent(user_short_name), local_port);
    if (!address)
        address = q_PATH_url_form_path(path, sitesFolder("system_sites_folder"),
                                       "http://" + http_local_computer_name, local_port);
    if (address)
        return {*address, *address};
    return {"", translated("Your current file location is not expected to be available on your local network")};
}

// ---- Save_View_Matrix_WX ----

Save_View_Matrix_WX::Save_View_Matrix_WX()
{
    registerInteger("SAVE__WX_movie_export_default", SInt32(code("M4VP")));
    registerInteger("SAVE__WX_number_of_instances", 9);
    SAVE_VIEW__register_default(CFSTR("SAVE__WX_export_as_reference"), kCFBooleanTrue);
}

bool Save_View_Matrix_WX::html_header_footer() const { return !flag("SAVE__WX_do_not_html_header_footer"); }
bool Save_View_Matrix_WX::selected_items_only() const
{
    return can_selected_items_only && !flag("SAVE__WX_do_not_selected_items_only");
}
bool Save_View_Matrix_WX::no_zero_cells() const { return can_no_zero_cells && !flag("SAVE__WX_show_zero_cells"); }

// The controls, in order: format, header and footer (when offered), selected items only and no
// zero cells (when allowed), then the subclass's.
platform::AccessoryView Save_View_Matrix_WX::accessory()
{
    platform::AccessoryView view = Save_View_Export_WX::accessory();
    if (offers_header_footer)
        view.push_back(checkBox("Page header and footer", html_header_footer()));
    if (can_selected_items_only)
        view.push_back(checkBox("Selected items only", selected_items_only()));
    if (can_no_zero_cells)
        view.push_back(checkBox("Leave out cells without instances", no_zero_cells()));
    addOptions(view);
    return view;
}

void Save_View_Matrix_WX::take_answer(const platform::AccessoryView& answered)
{
    Save_View_Export_WX::take_answer(answered);
    std::size_t next = 1;
    if (offers_header_footer)
        setFlag("SAVE__WX_do_not_html_header_footer", !ticked(answered, next++));
    if (can_selected_items_only)
        setFlag("SAVE__WX_do_not_selected_items_only", !ticked(answered, next++));
    if (can_no_zero_cells)
        setFlag("SAVE__WX_show_zero_cells", !ticked(answered, next++));
    takeOptions(answered, next);
}

// ---- Save_View_Matrix_Video_WX ----

bool Save_View_Matrix_Video_WX::create_movie_totals() const { return flag("SAVE__WX_create_movie_totals"); }

void Save_View_Matrix_Video_WX::addOptions(platform::AccessoryView& view)
{
    view.push_back(checkBox("Movies of cells and totals", create_movie_totals()));
}

void Save_View_Matrix_Video_WX::takeOptions(const platform::AccessoryView& answered, std::size_t& next)
{
    setFlag("SAVE__WX_create_movie_totals", ticked(answered, next++));
}

// ---- Save_View_Matrix_XML_WX ----

bool Save_View_Matrix_XML_WX::create_individual_instances() const
{
    return flag("SAVE__WX_create_individual_instances");
}
SInt32 Save_View_Matrix_XML_WX::number_of_instances() const { return integer("SAVE__WX_number_of_instances"); }
bool Save_View_Matrix_XML_WX::create_movie_instance_totals() const
{
    return create_individual_instances() && flag("SAVE__WX_create_movie_instance_totals");
}

void Save_View_Matrix_XML_WX::addOptions(platform::AccessoryView& view)
{
    Save_View_Matrix_Video_WX::addOptions(view);
    const int instances = int(view.size());
    view.push_back(checkBox("Movies of the last instances of each cell", create_individual_instances()));
    platform::AccessoryControl count;
    count.kind = platform::AccessoryControl::Kind::textField;
    count.label = translated("Number of instances (0: all):");
    count.text = std::to_string(number_of_instances());
    count.maxBytes = 6;
    count.enabledBy = instances;
    count.enabledByChoice = 1;
    view.push_back(count);
    platform::AccessoryControl totals = checkBox("Instance movies for totals", flag("SAVE__WX_create_movie_instance_totals"));
    totals.enabledBy = instances;
    totals.enabledByChoice = 1;
    view.push_back(totals);
}

void Save_View_Matrix_XML_WX::takeOptions(const platform::AccessoryView& answered, std::size_t& next)
{
    Save_View_Matrix_Video_WX::takeOptions(answered, next);
    setFlag("SAVE__WX_create_individual_instances", ticked(answered, next++));
    if (next < answered.size()) {
        const std::string& text = answered[next].text;
        SInt32 count = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        if (error == std::errc() && end == text.data() + text.size() && count >= 0)
            setInteger("SAVE__WX_number_of_instances", count);
    }
    ++next;
    setFlag("SAVE__WX_create_movie_instance_totals", ticked(answered, next++));
}

// ---- Save_View_Matrix_Continuous_WX ----

CFRef<CFMutableArrayRef> Save_View_Matrix_Continuous_WX::makeComponents()
{
    auto all = buildComponents();
    auto list = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    const OSType subtypes[] = {0, code("M4V "), code("M4VP"), code("MooV"), code("WBWX"), code("iphE")};
    for (CFIndex i = 0; i < CFArrayGetCount(all.get()); ++i) {
        auto entry = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(all.get(), i));
        SInt64 subtype = 0, manufacturer = 0;
        if (auto n = static_cast<CFNumberRef>(CFDictionaryGetValue(entry, CFSTR("subtype"))))
            CFNumberGetValue(n, kCFNumberSInt64Type, &subtype);
        if (auto n = static_cast<CFNumberRef>(CFDictionaryGetValue(entry, CFSTR("manufacturer"))))
            CFNumberGetValue(n, kCFNumberSInt64Type, &manufacturer);
        if ((manufacturer == code("appl") || manufacturer == 0) &&
            std::find(std::begin(subtypes), std::end(subtypes), OSType(subtype)) != std::end(subtypes))
            CFArrayAppendValue(list.get(), entry);
    }
    return list;
}

// ---- The panels ----

namespace {

void takeFormat(Save_View_Export_WX& view, KQMatrixPublishChoice& out)
{
    out.movie_type = view.movie_type();
    out.movie_settings = CFRef<CFDataRef>::retain(view.movie_settings());
    out.description = view.selectedDescription() ? CFStringToUTF8(view.selectedDescription()) : std::string();
}

// The panel with the view's web address drawn below its controls.
CFURLRef runWithAddress(KQSaveDialogue dialogue, Save_View_Web_WX& view)
{
    const std::string name = dialogue.type.empty() || fs::path(dialogue.name).extension() == "." + dialogue.type
                                 ? dialogue.name
                                 : dialogue.name + "." + dialogue.type;
    const KQWebAddress address = view.calc_website_address(dialogue.folder, name);
    if (!address.shown.empty())
        dialogue.message = dialogue.message.empty() ? address.shown : dialogue.message + "\n" + address.shown;
    return SAVE_VIEW__run(dialogue, view);
}

// A page panel (HTML or phone): the format (also after Cancel) and, on a chosen file, the page
// options.
CFURLRef runPagePanel(const KQSaveDialogue& dialogue, Save_View_Matrix_Video_WX& view, bool offer_zero_cells,
                      bool offer_selected_items, KQMatrixPublishChoice& out)
{
    view.can_no_zero_cells = offer_zero_cells;
    view.can_selected_items_only = offer_selected_items;
    CFURLRef url = runWithAddress(dialogue, view);
    takeFormat(view, out);
    if (!url)
        return nullptr;
    out.header_footer = view.html_header_footer();
    out.selected_items_only = view.selected_items_only();
    out.no_zero_cells = view.no_zero_cells();
    out.cell_movies = view.create_movie_totals();
    out.extension = "mov";
    return url;
}

}  // namespace

CFURLRef create_url_using_save_dialogue_html_video_export_cocoa(const KQSaveDialogue& dialogue, bool offer_zero_cells,
                                                                 bool offer_selected_items, KQMatrixPublishChoice& out)
{
    Save_View_Matrix_Video_WX view;
    CFURLRef url = runPagePanel(dialogue, view, offer_zero_cells, offer_selected_items, out);
    out.instance_count = -1;
    out.instance_totals = false;
    return url;
}

CFURLRef create_url_using_save_dialogue_iphone_continuous_export_cocoa(const KQSaveDialogue& dialogue,
                                                                       bool offer_selected_items,
                                                                       KQMatrixPublishChoice& out)
{
    Save_View_Matrix_Continuous_WX view;
    CFURLRef url = runPagePanel(dialogue, view, true, offer_selected_items, out);
    if (!url)
        return nullptr;
    const SInt32 count = view.number_of_instances();
    out.instance_count = view.create_individual_instances() && count > 0 ? count : -1;
    out.instance_totals = view.create_movie_instance_totals();
    return url;
}

CFURLRef create_url_using_save_dialogue_xml_cocoa(const KQSaveDialogue& dialogue, bool offer_selected_items,
                                                  KQMatrixPublishChoice& out)
{
    Save_View_Matrix_XML_WX view;
    view.can_selected_items_only = offer_selected_items;
    CFURLRef url = runWithAddress(dialogue, view);
    if (!url)
        return nullptr;
    takeFormat(view, out);
    out.selected_items_only = view.selected_items_only();
    out.cell_movies = view.create_movie_totals();
    const SInt32 count = view.number_of_instances();
    out.instance_count = view.create_individual_instances() && count >= 0 ? count : -1;
    out.instance_totals = view.create_movie_instance_totals();
    CFStringRef extension = view.movie_extension();
    out.extension = extension ? CFStringToUTF8(extension) : "mov";
    return url;
}
