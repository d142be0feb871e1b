#include "settings/carbon_toolbars.h"

#include "core/text/translation.h"
#include "platform/cf/string.h"
#include "settings/preferences_controls.h"
#include "settings/tabbed_preferences_window.h"

#include <cstring>
#include <string>

namespace {

struct ItemSpec {
    const char* name;
    const char* label;
    const char* help;
    const char* icon;   // null: a system icon
    OSType command;
    SInt32 tab;
};

const char* const kPreferencesPrefix = "com.ostrell.toolbar.preferences";

const ItemSpec kPreferencesItems[] = {
    {"general", "General", "Change general preferences", "general.icns", fourCC("tbpr"), 1},
    {"Palisade", "Palisade", "Change palisade remote button actions", "Palisade.icns", fourCC("tbpr"), 2},
    {"Apple_Remote", "Apple remote", "Change apple remote button actions", "AppleRemote.icns", fourCC("tbpr"), 3},
    {"Overlay_Text", "Overlay text", "Change overlay text preferences", "TextOverlay.icns", fourCC("tbpr"), 4},
    {"Drawing", "Drawing", "Change drawing preferences", "Drawing.icns", fourCC("tbpr"), 5},
    {"Labels", "Labels", "Change label preferences", "Button.icns", fourCC("tbpr"), 6},
    {"Windows", "Windows", "Change window preferences", "window.icns", fourCC("tbpr"), 7},
    {"Movies", "Movies", "Change movie preferences", "MakeMovie.icns", fourCC("tbpr"), 8},
    {"Flagging", "Flagging", "Change flagging preferences", "Flag.icns", fourCC("tbpr"), 11},
    {"Recording", "Recording", "Change recording preferences", "Capture.icns", fourCC("tbpr"), 12},
    {"Network", "Network", "Network network preferences", nullptr, fourCC("tbpr"), 9},
    {"Developer", "Developer", "Developer network preferences", nullptr, fourCC("tbpr"), 10},
};

const ItemSpec kTextItems[] = {
    {"bold", "bold", "Make the selected text bold", "BoldNew.icns", fourCC("tbsc"), 0},
    {"italic", "italic", "Make the selected text italic", "ItalicNew.icns", fourCC("tbs3"), 0},
    {"underline", "underline", "Underline the selected text", "UnderlineNew.icns", fourCC("tbs4"), 0},
    {"color", "color", "Change the color of the selected text", "TextColorNew.icns", fourCC("tbs5"), 0},
    {"size", "size", "Change the size of the selected text", "TextSizeNew.icns", fourCC("tbsx"), 0},
};

const ItemSpec kCodeInputItems[] = {
    {"Capture", "Capture", "Capture video using attached hardware", "Capture.icns", fourCC("tbc1"), 0},
    {"Code", "Code", "Enter CODE mode", "code.icns", fourCC("tbc2"), 0},
    {"Label", "Label", "Enter LABEL mode", "Label.icns", fourCC("tbc3"), 0},
    {"Edit", "Edit", "Enter EDIT mode", "edit.icns", fourCC("tbc4"), 0},
    {"Matrix", "Matrix", "Create a matrix using the windows information", "Matrix.icns", fourCC("tbc5"), 0},
    {"Enter", "Enter (TAB)", "Test2 toolbar button", "Enter.icns", fourCC("tbc6"), 0},
    {"Clear", "Clear (ESC)", "Test2 toolbar button", "clear.icns", fourCC("tbc7"), 0},
    {"Reset", "Reset", "Test2 toolbar button", "Reset.icns", fourCC("tbc8"), 0},
    {"Button", "Button", "Test2 toolbar button", "Button.icns", fourCC("tbc9"), 0},
    {"Keys", "Keys", "Test2 toolbar button", "Keys.icns", fourCC("tbca"), 0},
    {"Links", "Links", "Test2 toolbar button", "Links.icns", fourCC("tbcb"), 0},
};

// append_slow, whose label, icon and command no table gives, takes the next command code.
const ItemSpec kTimelineItems[] = {
    {"make_movie", "Make Movie", "Test2 toolbar button", "MakeMovie.icns", fourCC("tbt1"), 0},
    {"append_slow", "Append Slow", "Test2 toolbar button", "MakeMovie.icns", fourCC("tbtb"), 0},
    {"find", "Find", "Test2 toolbar button", "Find.icns", fourCC("tbt2"), 0},
    {"database", "Database", "Test2 toolbar button", "Database.icns", fourCC("tbt3"), 0},
    {"matrix", "Matrix", "Test2 toolbar button", "Matrix.icns", fourCC("tbt4"), 0},
    {"matrix_organizer", "Matrix Organizer", "Test2 toolbar button", "MatrixOrganizer.icns", fourCC("tbt5"), 0},
    {"note", "Note", "Test2 toolbar button", "Note.icns", fourCC("tbt6"), 0},
    {"new_row", "New Row", "Test2 toolbar button", "NewRow.icns", fourCC("tbt7"), 0},
    {"new_row_+", "New Row +", "Test2 toolbar button", "NewRow.icns", fourCC("tbt8"), 0},
    {"organizer", "Organizer", "Test2 toolbar button", "Sorter.icns", fourCC("tbt9"), 0},
    {"sorter", "Sorter", "Test2 toolbar button", "Sorter.icns", fourCC("tbta"), 0},
};

const ItemSpec kDrawingItems[] = {
    {"show", "Show", "Show or hide the drawings", "Show.icns", fourCC("tbd1"), 0},
    {"move", "Move", "Select and move drawn items", "Move.icns", fourCC("tbd2"), 0},
    {"delete", "Delete", "Delete all drawn items in the current window", nullptr, fourCC("tbd3"), 0},
    {"color", "Color", "Select the color of drawn items", "Color.icns", fourCC("tbd4"), 0},
    {"text", "Text", "Select the text tool", "Text.icns", fourCC("tbd5"), 0},
    {"text_size", "Text Size", "Change the size of text", "TextSize.icns", fourCC("tbd6"), 0},
    {"line", "Line", "Select the line tool", "Line.icns", fourCC("tbd7"), 0},
    {"dashed_line", "Dashed Line", "Test2 toolbar button", "Dashed_Line.icns", fourCC("tbd8"), 0},
    {"arrow", "Arrow", "Select the arrow tool", "Arrow_Line.icns", fourCC("tbd9"), 0},
    {"dashed_arrow", "Dashed Arrow", "Select the dashed arrow tool", "Dashed_Arrow_Line.icns", fourCC("tbda"), 0},
    {"zigzag_arrow", "ZigZag Arrow", "Select the zigzag arrow tool", "Zigzag_Arrow_Line.icns", fourCC("tbdb"), 0},
    {"zigzag_line", "Zigzag Line", "Select the zigzag line tool", "Zigzag_Line.icns", fourCC("tbdc"), 0},
    {"pencil", "Pencil", "Select the pencil tool", "Pencil.icns", fourCC("tbdd"), 0},
    {"angle", "Angle", "Select the angle tool", "Angle.icns", fourCC("tbde"), 0},
    {"rectangle", "Rectangle", "Select the rectangle tool", "Rectangle_Border.icns", fourCC("tbdf"), 0},
    {"rectangle_filled", "Filled Rectangle", "Select the filled rectangle tool", "Rectangle_Fill.icns", fourCC("tbdg"), 0},
    {"ellipse", "Ellipse", "Select the ellipse tool", "Ellipse_Border.icns", fourCC("tbdh"), 0},
    {"ellipse_dashed", "Dashed Ellipse", "Select the dashed ellipse tool", "Ellipse_Border_Dashed.icns", fourCC("tbdi"), 0},
    {"ellipse_filled", "Filled Ellipse", "Select the filled ellipse tool", "Ellipse_Fill.icns", fourCC("tbdj"), 0},
    {"dashed_length", "Dashed Length", "Change the lenght of the dashes", "Dashed_Length.icns", fourCC("tbdk"), 0},
};

struct ItemSet {
    const char* prefix;
    const ItemSpec* first;
    const ItemSpec* last;
};

const ItemSet kItemSets[] = {
    {kPreferencesPrefix, std::begin(kPreferencesItems), std::end(kPreferencesItems)},
    {"com.ostrell.toolbar.text", std::begin(kTextItems), std::end(kTextItems)},
    {"com.ostrell.toolbar.code_input", std::begin(kCodeInputItems), std::end(kCodeInputItems)},
    {"com.ostrell.toolbar.timeline", std::begin(kTimelineItems), std::end(kTimelineItems)},
    {"com.ostrell.toolbar.drawing", std::begin(kDrawingItems), std::end(kDrawingItems)},
};

const char* const kStandardIdentifiers[] = {
    "com.apple.hitoolbox.toolbar.separator",     "com.apple.hitoolbox.toolbar.space",
    "com.apple.hitoolbox.toolbar.flexiblespace", "com.apple.hitoolbox.toolbar.customize",
    "com.apple.hitoolbox.toolbar.print",         "com.apple.hitoolbox.toolbar.fonts",
};

const ItemSpec* specOf(const std::string& identifier)
{
    for (const ItemSet& set : kItemSets)
        for (const ItemSpec* spec = set.first; spec != set.last; ++spec)
            if (identifier == std::string(set.prefix) + "." + spec->name)
                return spec;
    return nullptr;
}

// The translation when it is not empty, else the English text.
CFRef<CFStringRef> translated(const char* english)
{
    const CFRef<CFStringRef> source = Preferences_String(english);
    CFStringRef translation = TRANSLATE_NSString(source.get());
    return translation && CFStringGetLength(translation) > 0 ? CFRef<CFStringRef>::retain(translation) : source;
}

}  // namespace

bool CarbonToolbar_IsStandardIdentifier(CFStringRef identifier)
{
    const std::string name = CFStringToUTF8(identifier);
    for (const char* standard : kStandardIdentifiers)
        if (name == standard)
            return true;
    return false;
}

CarbonToolbarItem* CreateToolbarItem(CFStringRef identifier)
{
    if (!identifier || CarbonToolbar_IsStandardIdentifier(identifier))
        return nullptr;
    auto* item = new CarbonToolbarItem(identifier);
    const ItemSpec* spec = specOf(CFStringToUTF8(identifier));
    item->setLabel(translated(spec ? spec->label : "None").get());
    item->setPaletteLabel(item->label());
    item->setToolTip(translated(spec ? spec->help : "None").get());
    item->command = spec ? spec->command : fourCC("sctb");
    item->setTag(static_cast<NSInteger>(item->command));
    if (spec) {
        item->tab = spec->tab;
        if (spec->icon)
            item->iconName = Preferences_String(spec->icon);
        item->selected = spec->tab != 0 && spec->tab == g_preferences_window_tab_selected;
    }
    return item;
}

std::vector<CFStringRef> Preferences_Toolbar_Class::itemIdentifiers()
{
    static const std::vector<CFRef<CFStringRef>> identifiers = [] {
        std::vector<CFRef<CFStringRef>> all;
        for (const ItemSpec& spec : kPreferencesItems)
            all.push_back(Preferences_String(std::string(kPreferencesPrefix) + "." + spec.name));
        return all;
    }();
    std::vector<CFStringRef> list;
    for (const auto& identifier : identifiers)
        list.push_back(identifier.get());
    return list;
}

Preferences_Toolbar_Class::Preferences_Toolbar_Class(NSWindow* window)
    : toolbar_(CFRef<NSToolbar*>::adopt(new NSToolbar(Preferences_String(kPreferencesPrefix).get()))), window_(window)
{
    const std::vector<CFStringRef> identifiers = itemIdentifiers();
    toolbar_->setAllowedItemIdentifiers(identifiers);
    for (CFStringRef identifier : identifiers) {
        CarbonToolbarItem* item = CreateToolbarItem(identifier);
        if (!item)
            continue;
        item->setTarget(this);
        item->setAction(CFSTR("performPreferencesItem:"));
        toolbar_->addItem(item);
        item->release();
    }
    window_->setToolbar(toolbar_.get());
}

Preferences_Toolbar_Class::~Preferences_Toolbar_Class()
{
    for (const auto& item : toolbar_->items())
        item->setTarget(nullptr);
}

void Preferences_Toolbar_Class::toolbar_deselect_all_items()
{
    for (const auto& item : toolbar_->items())
        if (auto* carbon = dynamic_cast<CarbonToolbarItem*>(item.get()))
            carbon->selected = false;
}

CFStringRef Preferences_Toolbar_Class::selectedItemIdentifier() const
{
    for (const auto& item : toolbar_->items())
        if (const auto* carbon = dynamic_cast<const CarbonToolbarItem*>(item.get()); carbon && carbon->selected)
            return carbon->itemIdentifier();
    return nullptr;
}

bool Preferences_Toolbar_Class::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    auto* item = dynamic_cast<CarbonToolbarItem*>(sender);
    if (!item || CFStringToUTF8(action) != "performPreferencesItem:")
        return false;
    toolbar_deselect_all_items();
    item->selected = true;
    return select_preferences_tab(item->tab) == 0;
}
