#include "spreadsheet/find_text_window.h"

#include "spreadsheet/spread_sheet.h"
#include "core/text/styled_text_objects.h"
#include "core/cocoa_extensions.h"
#include "core/input_state.h"
#include "core/text/text_file_primitives.h"
#include "core/text/translated_message.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "platform/appkit/controls/color_well.h"
#include "platform/appkit/text/text_view.h"
#include "platform/appkit/views/view.h"
#include "ui/controls/floating_toolbar.h"
#include "ui/windows/front_windows.h"
#include "ui/port_accessors.h"
#include "ui/preferences/preferences_folder.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_titles.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr SInt32 kMostRowsAround = 20;

std::u16string translatedKeyword(CFStringRef keyword)
{
    return KQTranslate(keyword, nullptr)->characters();
}

bool isSeparator(char16_t c)
{
    return c < 256 && Is_Char_a_Valid_Word_Separator(static_cast<UInt8>(c));
}

CFRef<CFStringRef> string16(const std::u16string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
        nullptr, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())));
}

std::vector<WindowRef> sheetWindows()
{
    std::vector<WindowRef> windows;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        if (SPREAD_SHEET_class__::of(window))
            windows.push_back(window);
    return windows;
}

bool hasMarkedRow(const SPREAD_SHEET_class__& sheet, SInt32 row)
{
    for (SInt32 column = 1; column <= sheet.c_nu_Columns; ++column)
        if (sheet.Get_CELL_Ptr(column, row)->c_Marked_For_Play > 0)
            return true;
    return false;
}

SInt32 markedRows(const SPREAD_SHEET_class__& sheet)
{
    SInt32 rows = 0;
    for (SInt32 row = 1; row <= sheet.c_nu_Rows; ++row)
        rows += hasMarkedRow(sheet, row);
    return rows;
}

}  // namespace

std::vector<Parsed_Words_class> Parse_Find_String(const std::u16string& text)
{
    std::vector<Parsed_Words_class> words;
    words.reserve(static_cast<std::size_t>(TXN_Count_Words(text)));
    const auto ends_word = [](char16_t c) { return c == u' ' || c < 14; };
    std::u16string word;
    bool quoted = false;
    bool in_word = false;
    const auto finish = [&] {
        if (in_word && !word.empty()) {
            Parsed_Words_class parsed;
            parsed.word = string16(word);
            words.push_back(std::move(parsed));
        }
        word.clear();
        in_word = false;
    };
    for (char16_t c : text) {
        if (c == u'"') {
            quoted = !quoted;
            in_word = true;
            continue;
        }
        if (!quoted && ends_word(c)) {
            finish();
            continue;
        }
        word += c;
        in_word = true;
    }
    finish();
    return words;
}

std::u16string FIND_TEXT__Pad_Keywords(std::u16string text)
{
    for (CFStringRef keyword : {CFSTR("<NOT>"), CFSTR("<AND>")}) {
        const std::u16string token = translatedKeyword(keyword);
        const auto source = string16(text);
        std::vector<CFIndex> starts;
        CFRange match{};
        for (CFIndex from = 0; from < static_cast<CFIndex>(text.size()) &&
                               CFStringFindWithOptions(source.get(), string16(token).get(),
                                                       CFRangeMake(from, static_cast<CFIndex>(text.size()) - from),
                                                       kCFCompareCaseInsensitive, &match);
             from = match.location + match.length)
            starts.push_back(match.location);
        // From the last to the first, so that the earlier places stay where they were found.
        for (auto at = starts.rbegin(); at != starts.rend(); ++at) {
            const std::size_t start = static_cast<std::size_t>(*at);
            const std::size_t end = start + token.size();
            if (end < text.size() && !isSeparator(text[end]))
                text.insert(end, 1, u' ');
            if (start > 0 && !isSeparator(text[start - 1]))
                text.insert(start, 1, u' ');
        }
    }
    return text;
}

void FIND_TEXT__Clear_Colour_from_all_spreadsheets(const FindTextOptions& options)
{
    for (WindowRef window : sheetWindows()) {
        SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
        sheet->Clear_Colour_Underline_etc_from_all_Cells(options.underline, options.bold);
        sheet->Draw_Content_();
    }
}

void FIND_TEXT__Do_FIND_Stage_1(const std::u16string& query, const FindTextOptions& options)
{
    if (options.auto_clear)
        FIND_TEXT__Clear_Colour_from_all_spreadsheets(options);
    std::vector<Parsed_Words_class> words = Parse_Find_String(FIND_TEXT__Pad_Keywords(query));
    for (WindowRef window : sheetWindows()) {
        if (Escape_Key())
            break;
        SPREAD_SHEET_class__::of(window)->Find_and_Colour_Parsed_Text_and_mark_CELL_for_PLAY(
            static_cast<long>(words.size()), words.data(), options.colour, !options.case_sensitive, options.whole_word,
            options.underline, options.bold);
    }
}

SInt32 FIND_TEXT__Do_FIND(const std::u16string& query, const FindTextOptions& options)
{
    FIND_TEXT__Do_FIND_Stage_1(query, options);
    const std::vector<WindowRef> windows = sheetWindows();
    SInt32 rows = 0;
    WindowRef results = nullptr;
    for (WindowRef window : windows) {
        if (options.generate_results && Escape_Key())
            break;
        SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
        const SInt32 found = markedRows(*sheet);
        rows += found;
        if (!options.generate_results || found == 0)
            continue;
        if (!results)
            results = Create_New_MULTICELL_Window(0, 0, Rect{0, 0, 0, 0}, 0, 1, sheet->c_Variation, 1);
        sheet->Expand_Rows_Marked_for_PLAYING(options.rows_before, options.rows_after);
        SPREADSHEET__Copy_Rows_with_any_cell_marked_for_PLAYing_to_find_output(window, results);
    }
    if (SPREAD_SHEET_class__* output = SPREAD_SHEET_class__::of(results)) {
        for (SInt32 column = 1; column <= output->c_nu_Columns; ++column)
            output->Set_Can_search_flag(column, 0);
        output->COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    }
    if (results)
        SelectWindow(results);
    if (rows == 0)
        SPREADSHEET__Message("No text found.");
    for (WindowRef window : windows) {
        SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
        if (!sheet)
            continue;
        if (!options.generate_results)
            sheet->Scroll_into_view_next_Marked_for_play_cell_flagged_by_Find();
        sheet->Draw_Content_();
    }
    return rows;
}

SInt32 FIND_TEXT__Make_Movie_from_Find(const std::u16string& query, const FindTextOptions& options)
{
    FIND_TEXT__Do_FIND_Stage_1(query, options);
    SInt32 sheets = 0;
    for (WindowRef window : sheetWindows()) {
        if (Escape_Key())
            break;
        SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
        if (markedRows(*sheet) == 0)
            continue;
        ++sheets;
        for (SInt32 row = 1; row <= sheet->c_nu_Rows; ++row) {
            if (!hasMarkedRow(*sheet, row))
                continue;
            for (SInt32 column = 1; column <= sheet->c_nu_Columns; ++column)
                if (SPREADSHEET_CELL_class__* cell = sheet->Get_CELL_Ptr(column, row); cell && cell->c_Marked_For_Play == 0)
                    cell->c_Marked_For_Play = 1;
        }
        sheet->Expand_Rows_Marked_for_PLAYING(options.rows_before, options.rows_after);
        sheet->Draw_Content_();
    }
    if (sheets == 0)
        SPREADSHEET__Message("No text found.");
    return sheets;
}

void FIND_TEXT__Remember(std::vector<std::u16string>& remembered, const std::u16string& query)
{
    std::erase(remembered, query);
    remembered.insert(remembered.begin(), query);
    if (remembered.size() > kMostRememberedFinds)
        remembered.resize(kMostRememberedFinds);
}

namespace {

const CFStringRef kFindTextPreferences = CFSTR("New Find prefs");
constexpr std::size_t kMostRememberedRead = 49;
constexpr CGFloat kFindTextWidth = 500;
constexpr CGFloat kFindTextHeight = 250;
constexpr CGFloat kSideMargin = 20;
constexpr CGFloat kTopBand = 50;
constexpr CGFloat kBottomBand = 140;
constexpr CGFloat kMinimumTextHeight = 60;
constexpr std::size_t kRecallTitleLength = 245;

// A text as one field: UTF-8 with tabs and line ends as blanks.
std::string fieldText(const std::u16string& text)
{
    std::u16string flat = text;
    std::replace_if(flat.begin(), flat.end(), [](char16_t c) { return c == u'\t' || c == u'\r' || c == u'\n'; }, u' ');
    return CFStringToUTF8(string16(flat).get());
}

std::u16string textOfField(const std::string& bytes)
{
    CFStringRef text = CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(bytes.data()),
                                               static_cast<CFIndex>(bytes.size()), kCFStringEncodingUTF8, false);
    if (!text)
        text = CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(bytes.data()),
                                       static_cast<CFIndex>(bytes.size()), kCFStringEncodingMacRoman, false);
    const auto owned = CFRef<CFStringRef>::adopt(text);
    return owned ? owned->characters() : std::u16string();
}

void writeLine(FSIORefNum file, const char* tag, std::initializer_list<long> values)
{
    std::ignore = FS_Write_Str(tag, file, values.size() ? '\t' : '\r');
    std::size_t n = 0;
    for (long value : values)
        std::ignore = FS_Write_Num(static_cast<double>(value), 0, file, ++n == values.size() ? '\r' : '\t');
}

}  // namespace

bool FIND_TEXT__Save_Preferences(const FindTextPreferences& p)
{
    const FindTextOptions& o = p.options;
    return APPLICATION_PREFERENCES___Write_File_Whole(kFindTextPreferences, [&](FSIORefNum file) {
        writeLine(file, "<window rect>", {p.bounds.top, p.bounds.left, p.bounds.bottom, p.bounds.right});
        writeLine(file, "<find color RGB>", {o.colour.red, o.colour.green, o.colour.blue});
        writeLine(file, "<generate results>", {o.generate_results});
        writeLine(file, "<case sensitive>", {o.case_sensitive});
        writeLine(file, "<whole word>", {o.whole_word});
        writeLine(file, "<underline>", {o.underline});
        writeLine(file, "<bold>", {o.bold});
        writeLine(file, "<auto clear>", {o.auto_clear});
        writeLine(file, "<rows before>", {o.rows_before + 1});
        writeLine(file, "<rows after>", {o.rows_after + 1});
        std::ignore = FS_Write_Str("<flexible space>", file, '\t');
        std::ignore = FS_Write_Char(file, '\r');
        for (int i = 0; i < 50; ++i)
            std::ignore = FS_Write_Str(".", file, '\t');
        std::ignore = FS_Write_Char(file, '\r');
        std::ignore = FS_Write_Str("<END of FLEXIBLE space>", file, '\r');
        std::ignore = FS_Write_Str("<default search string>", file, '\r');
        std::ignore = FS_Write_Str(fieldText(p.query).c_str(), file, '\r');
        writeLine(file, "<number previously searched strings>", {static_cast<long>(p.remembered.size())});
        for (const std::u16string& find : p.remembered)
            std::ignore = FS_Write_Str(fieldText(find).c_str(), file, '\r');
        std::ignore = FS_Write_Str("<end>", file, '\r');
    });
}

bool FIND_TEXT__Read_Preferences(FindTextPreferences& p)
{
    FSIORefNum file = 0;
    if (APPLICATION_PREFERENCES___Open_File(kFindTextPreferences, file) != noErr)
        return false;
    std::string tag;
    long v[4] = {};
    const auto numbers = [&](int count) {
        if (FS_Read_Field(tag, file) != noErr)
            return false;
        for (int i = 0; i < count; ++i)
            if (FS_Read_Num(v[i], file) != noErr)
                return false;
        return true;
    };
    const auto flag = [&](bool& value) {
        if (!numbers(1))
            return false;
        value = v[0] != 0;
        return true;
    };
    const auto clampColour = [](long value) { return static_cast<UInt16>(std::clamp<long>(value, 0, 65535)); };
    const auto clampShort = [](long value) { return static_cast<SInt16>(std::clamp<long>(value, -32768, 32767)); };
    const auto rows = [&](SInt32& value) {
        if (!numbers(1))
            return false;
        value = static_cast<SInt32>(std::clamp<long>(v[0] - 1, 0, kMostRowsAround));
        return true;
    };
    FindTextOptions& o = p.options;
    [&] {
        if (!numbers(4))
            return;
        p.bounds = Rect{clampShort(v[0]), clampShort(v[1]), clampShort(v[2]), clampShort(v[3])};
        if (!numbers(3))
            return;
        o.colour = RGBColor{clampColour(v[0]), clampColour(v[1]), clampColour(v[2])};
        if (!flag(o.generate_results) || !flag(o.case_sensitive) || !flag(o.whole_word) || !flag(o.underline) ||
            !flag(o.bold) || !flag(o.auto_clear) || !rows(o.rows_before) || !rows(o.rows_after))
            return;
        do {
            if (FS_Read_Field(tag, file) != noErr)
                return;
        } while (tag != "<END of FLEXIBLE space>");
        std::string text;
        if (FS_Read_Field(tag, file) != noErr || FS_Read_Field(text, file) != noErr)
            return;
        p.query = textOfField(text);
        if (!numbers(1))
            return;
        p.remembered.clear();
        for (long i = 0; i < std::min<long>(v[0], kMostRememberedRead); ++i) {
            if (FS_Read_Field(text, file) != noErr)
                return;
            p.remembered.push_back(textOfField(text));
        }
    }();
    std::ignore = FS_Close_File(file);
    return true;
}

namespace {

// The colour's channels from 0 to 65,535, rounded, so that a colour read back is the one written.
RGBColor rgbOf(const NSColor* colour)
{
    const auto channel = [](CGFloat value) { return static_cast<UInt16>(std::lround(std::clamp<CGFloat>(value, 0, 1) * 65535)); };
    return RGBColor{channel(colour->redComponent()), channel(colour->greenComponent()), channel(colour->blueComponent())};
}

}  // namespace

FIND_Text_class__* FIND_Text_class__::front()
{
    const WindowRef window = Front_Window_Of_Type(FIND_TEXT_WINDOW);
    return window ? static_cast<FIND_Text_class__*>(Object_Ptr(window, FIND_TEXT_WINDOW)) : nullptr;
}

FIND_Text_class__::FIND_Text_class__()
{
    NSWindowController::window();
}

FIND_Text_class__::~FIND_Text_class__() = default;

void FIND_Text_class__::loadWindow()
{
    const CGFloat W = kFindTextWidth;
    const CGFloat H = kFindTextHeight;
    const auto frame = [H](CGFloat left, CGFloat top, CGFloat width, CGFloat height) {
        return NSMakeRect(left, H - top - height, width, height);
    };
    const auto fixedToBottom = [](NSView* view) { view->setAutoresizingMask(NSViewMaxYMargin); };
    auto* window = new NSWindow(NSMakeRect(0, 0, W, H), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable |
                                                          NSWindowStyleMaskMiniaturizable | NSWindowStyleMaskResizable);
    window->setReleasedWhenClosed(false);
    window->setContentMinSize(NSMakeSize(440, 250));
    CFStringRef title = CFStringCreateCopy(nullptr, translatedMessage(CFSTR("Find text")).get());
    Create_Unique_Window_Name(title);
    window->setTitle(title);
    CFRelease(title);
    auto* content = new NSView(NSMakeRect(0, 0, W, H));
    NSWindow_setContentView(window, content);
    content->release();
    const auto add = [content](auto* control) {
        content->addSubview(control);
        control->release();
        return control;
    };
    const auto push = [&](CFStringRef english, NSRect place, CFStringRef action) {
        NSButton* button = add(new NSButton(place));
        button->setTitle(translatedMessage(english).get());
        button->setTarget(this);
        button->setAction(action);
        return button;
    };
    const auto box = [&](CFStringRef english, CGFloat left, CGFloat top, bool on) {
        NSButton* check = add(new NSButton(frame(left, top, 140, 20)));
        check->setButtonType(NSButtonTypeSwitch);
        check->setTitle(translatedMessage(english).get());
        check->setState(on ? NSControlStateValueOn : NSControlStateValueOff);
        fixedToBottom(check);
        return check;
    };
    const auto rowsPopUp = [&](CFStringRef english, CGFloat top) {
        NSTextField* label = add(new NSTextField(frame(240, top + 3, 90, 18)));
        label->setStringValue(translatedMessage(english).get());
        label->setEditable(false);
        label->setSelectable(false);
        label->setBezeled(false);
        label->setDrawsBackground(false);
        fixedToBottom(label);
        NSPopUpButton* popUp = add(new NSPopUpButton(frame(335, top, 70, 24), false));
        for (SInt32 n = 0; n <= kMostRowsAround; ++n)
            popUp->addItemWithTitle(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(n))).get());
        popUp->selectItemAtIndex(0);
        fixedToBottom(popUp);
        return popUp;
    };

    and_button = push(CFSTR("<AND>"), frame(kSideMargin + 5, 13, 70, 24), CFSTR("and:"));
    not_button = push(CFSTR("<NOT>"), frame(kSideMargin + 80, 13, 70, 24), CFSTR("not:"));
    clear_button = push(CFSTR("Clear"), frame(kSideMargin + 155, 13, 70, 24), CFSTR("clear:"));
    for (NSButton* b : {and_button, not_button, clear_button})
        b->setAutoresizingMask(NSViewMinYMargin);
    const CGFloat text_bottom = std::max(H - kBottomBand - 20, kTopBand + kMinimumTextHeight);
    query = add(new NSTextView(frame(kSideMargin, kTopBand, W - 2 * kSideMargin - 40, text_bottom - kTopBand)));
    query->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    recall = add(new NSPopUpButton(frame(W - kSideMargin - 34, kTopBand, 34, 24), true));
    recall->setTarget(this);
    recall->setAction(CFSTR("recall:"));
    recall->setAutoresizingMask(NSViewMinXMargin | NSViewMinYMargin);

    find_button = push(CFSTR("Find"), frame(5, H - 110 - 14, 70, 28), CFSTR("find:"));
    colour_box = add(new NSColorWell(frame(82, H - 110 - 12, 24, 24)));
    colour_box->setColor(kq_colorFromRGBColor(FindTextOptions{}.colour));
    fixedToBottom(colour_box);
    clear_results_button = push(CFSTR("Clear results"), frame(240, H - 110 - 14, 110, 28), CFSTR("clearResults:"));
    movie_button = push(CFSTR("Make movie"), frame(5, H - 60 - 14, 100, 28), CFSTR("makeMovie:"));
    for (NSButton* b : {find_button, clear_results_button, movie_button})
        fixedToBottom(b);
    const CGFloat checks = 115;
    const CGFloat first = H - 110 - 14 - 1;
    generate_results = box(CFSTR("generate results"), checks, first, false);
    case_sensitive = box(CFSTR("case sensitive"), checks, first + 22, false);
    whole_word = box(CFSTR("whole word"), checks, first + 45, false);
    underline = box(CFSTR("underline"), checks, first + 68, true);
    bold = box(CFSTR("bold"), checks, first + 91, true);
    auto_clear = box(CFSTR("auto clear"), 360, H - 110 - 14 + 2, true);
    rows_before = rowsPopUp(CFSTR("Rows before"), H - 110 - 14 + 28 + 10);
    rows_after = rowsPopUp(CFSTR("Rows after"), H - 110 - 14 + 28 + 36);

    setWindow(window);
    window->release();
    window->setDelegate(this);
    WINDOW_LIST_PRV__Add_Window(window, BASE_CLASS_WINDOW, this, FIND_TEXT_WINDOW);
    const Rect screen = Get_Screen_Bits_Bounds_Rect_CB();
    MoveWindow(window->windowRef_(), static_cast<SInt16>(screen.right - W),
               static_cast<SInt16>(Get_ToolBar_bottom_Global() + 23), false);
    Move_Window_On_MAIN_Screen_If_Necessary(window->windowRef_());
    WINDOW__OffSet_Window_if_in_the_same_position_as_another_window__1101(window, window->windowRef_(), 20, 20, 20);
    FindTextPreferences saved;
    if (FIND_TEXT__Read_Preferences(saved))
        Apply_Preferences(saved);
    Update_Recall_Menu();
    window->setInitialFirstResponder(query);
}

void FIND_Text_class__::windowWillClose(NSWindow* closing)
{
    FIND_TEXT__Save_Preferences(Preferences());
    WINDOW_LIST_PRV__Remove_Window(closing);
    closing->setDelegate(nullptr);
    CFRetain(closing);
    CFAutorelease(closing);
    setWindow(nullptr);
    CFAutorelease(this);
}

bool FIND_Text_class__::tryToPerform_with(CFStringRef action, NSObject*)
{
    const std::string name = CFStringToUTF8(action);
    if (name == "find:")
        Do_FIND();
    else if (name == "makeMovie:")
        Make_Movie_from_Find();
    else if (name == "clearResults:")
        FIND_TEXT__Clear_Colour_from_all_spreadsheets(Options());
    else if (name == "and:")
        Insert_Keyword(CFSTR("<AND>"));
    else if (name == "not:")
        Insert_Keyword(CFSTR("<NOT>"));
    else if (name == "clear:")
        query->setString(CFSTR(""));
    else if (name == "recall:") {
        const NSInteger chosen = recall->indexOfSelectedItem();
        const NSInteger count = static_cast<NSInteger>(remembered.size());
        // Items: the title, the remembered queries, a separator, "Clear" (known by its place).
        if (chosen >= 1 && chosen <= count)
            query->setString(string16(remembered[static_cast<std::size_t>(chosen - 1)]).get());
        else if (chosen == count + 2)
            remembered.clear();
        Update_Recall_Menu();
    } else
        return false;
    return true;
}

FindTextOptions FIND_Text_class__::Options() const
{
    FindTextOptions options;
    options.colour = rgbOf(colour_box->color());
    options.generate_results = generate_results->state() == NSControlStateValueOn;
    options.case_sensitive = case_sensitive->state() == NSControlStateValueOn;
    options.whole_word = whole_word->state() == NSControlStateValueOn;
    options.underline = underline->state() == NSControlStateValueOn;
    options.bold = bold->state() == NSControlStateValueOn;
    options.auto_clear = auto_clear->state() == NSControlStateValueOn;
    options.rows_before = static_cast<SInt32>(std::max<NSInteger>(0, rows_before->indexOfSelectedItem()));
    options.rows_after = static_cast<SInt32>(std::max<NSInteger>(0, rows_after->indexOfSelectedItem()));
    return options;
}

std::u16string FIND_Text_class__::Query() const
{
    return query->string()->characters();
}

SInt32 FIND_Text_class__::Do_FIND()
{
    std::u16string text = FIND_TEXT__Pad_Keywords(Query());
    if (text.find_first_not_of(u" \t\r\n") != std::u16string::npos) {
        FIND_TEXT__Remember(remembered, text);
        Update_Recall_Menu();
    }
    return FIND_TEXT__Do_FIND(text, Options());
}

SInt32 FIND_Text_class__::Make_Movie_from_Find()
{
    return FIND_TEXT__Make_Movie_from_Find(Query(), Options());
}

void FIND_Text_class__::Insert_Keyword(CFStringRef english)
{
    std::u16string text = Query();
    CFRange selected = query->selectedRange();
    const std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(std::max<CFIndex>(0, selected.location)), text.size());
    const std::size_t end = std::min<std::size_t>(start + static_cast<std::size_t>(std::max<CFIndex>(0, selected.length)), text.size());
    std::u16string keyword = translatedKeyword(english);
    if (start > 0 && text[start - 1] != u' ')
        keyword.insert(keyword.begin(), u' ');
    if (end >= text.size() || text[end] != u' ')
        keyword += u' ';
    text.replace(start, end - start, keyword);
    query->setString(string16(text).get());
    query->setSelectedRange(CFRangeMake(static_cast<CFIndex>(start + keyword.size()), 0));
    if (NSWindow* window = NSWindowController::window())
        window->makeFirstResponder(query);
}

void FIND_Text_class__::Update_Recall_Menu()
{
    recall->removeAllItems();
    recall->addItemWithTitle(CFSTR("\u25BE"));
    for (const std::u16string& find : remembered) {
        std::u16string shown = find.substr(0, kRecallTitleLength);
        std::replace_if(shown.begin(), shown.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; }, u' ');
        if (find.size() > kRecallTitleLength)
            shown += u"  ...";
        recall->addItemWithTitle(string16(shown).get());
    }
    recall->addItemWithTitle(CFSTR("---"));
    recall->addItemWithTitle(translatedMessage(CFSTR("Clear")).get());
    recall->selectItemAtIndex(0);
}

FindTextPreferences FIND_Text_class__::Preferences()
{
    FindTextPreferences preferences;
    if (NSWindow* window = NSWindowController::window())
        std::ignore = GetWindowBounds(window->windowRef_(), kWindowContentRgn, &preferences.bounds);
    preferences.options = Options();
    preferences.query = Query();
    preferences.remembered = remembered;
    return preferences;
}

void FIND_Text_class__::Apply_Preferences(const FindTextPreferences& p)
{
    const auto set = [](NSButton* box, bool on) { box->setState(on ? NSControlStateValueOn : NSControlStateValueOff); };
    colour_box->setColor(kq_colorFromRGBColor(p.options.colour));
    set(generate_results, p.options.generate_results);
    set(case_sensitive, p.options.case_sensitive);
    set(whole_word, p.options.whole_word);
    set(underline, p.options.underline);
    set(bold, p.options.bold);
    set(auto_clear, p.options.auto_clear);
    rows_before->selectItemAtIndex(p.options.rows_before);
    rows_after->selectItemAtIndex(p.options.rows_after);
    query->setString(string16(p.query).get());
    remembered = p.remembered;
    NSWindow* window = NSWindowController::window();
    if (window && p.bounds.top != 0 && p.bounds.left != 0 && p.bounds.right > p.bounds.left && p.bounds.bottom > p.bounds.top) {
        MoveWindow(window->windowRef_(), p.bounds.left, p.bounds.top, false);
        SizeWindow(window->windowRef_(), std::max<SInt16>(440, p.bounds.right - p.bounds.left),
                   std::max<SInt16>(250, p.bounds.bottom - p.bounds.top), true);
    }
}

void Create_new_Find_Text_Window()
{
    if (FIND_Text_class__* open = FIND_Text_class__::front(); open && !Option_Key()) {
        open->NSWindowController::window()->makeKeyAndOrderFront();
        return;
    }
    auto* created = new FIND_Text_class__;
    NSWindow* window = created->NSWindowController::window();
    if (!window) {
        created->release();
        return;
    }
    window->makeKeyAndOrderFront();
    window->makeFirstResponder(created->query);
}
