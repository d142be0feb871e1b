#include "script_text_view.h"

#include "script_command_list.h"
#include "script_manager.h"
#include "script_texts.h"
#include "ui/dialogs/help_panel_views.h"
#include "platform/appkit/color.h"
#include "platform/appkit/views/window.h"

#include <algorithm>
#include <cwctype>

namespace {

CFRef<CFStringRef> cf(std::u16string_view text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
        nullptr, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())));
}

bool isLineEnd(char16_t c) { return c == u'\n' || c == u'\r' || c == u'\u2029'; }

// The end of the line that starts at start, after its terminator.
CFIndex lineEnd(std::u16string_view text, CFIndex start)
{
    const auto length = static_cast<CFIndex>(text.size());
    CFIndex end = start;
    while (end < length && !isLineEnd(text[static_cast<std::size_t>(end)]))
        ++end;
    if (end == length)
        return end;
    const bool crlf = text[static_cast<std::size_t>(end)] == u'\r' && end + 1 < length && text[static_cast<std::size_t>(end) + 1] == u'\n';
    return end + (crlf ? 2 : 1);
}

}  // namespace

std::optional<KQScriptErrorRanges> scriptErrorRanges(std::u16string_view text, const KQScriptError& error)
{
    const auto length = static_cast<CFIndex>(text.size());
    CFIndex start = 0;
    for (std::int32_t line = 1;; ++line) {
        const CFIndex end = lineEnd(text, start);
        if (line == error.line) {
            CFIndex tokenStart = start + error.start;
            CFIndex tokenLength = error.length;
            if (tokenLength <= 0 || tokenStart > length) {
                tokenStart = start;
                tokenLength = length - start;
            }
            return KQScriptErrorRanges{CFRangeMake(start, end - start),
                                       CFRangeMake(tokenStart, std::min(tokenLength, length - tokenStart))};
        }
        if (end >= length)
            return std::nullopt;
        start = end;
    }
}

std::u16string scriptHelpText(std::u16string_view word, std::int32_t languageKind)
{
    for (const KQScriptCommand& command : script_commands()) {
        if (!scriptCommandApplies(command.kind, languageKind) || !scriptSameIgnoringCase(command.command, word))
            continue;
        std::u16string help = scriptTranslate("Format:", "") + u"\n";
        for (const std::u16string& format : command.formats)
            help += format + u"\n";
        return help + scriptTranslate("Desription:", "") + u"\n" + command.description;
    }
    return scriptTranslate("Unknown command", "");
}

namespace {

bool isBlankCharacter(char16_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

bool continuesCommand(char16_t c)
{
    return std::iswalnum(static_cast<wint_t>(c)) || isBlankCharacter(c) || std::u16string_view(u"_(),[]").find(c) != std::u16string_view::npos;
}

bool beginsIgnoringCase(std::u16string_view text, std::u16string_view prefix)
{
    return prefix.size() <= text.size() && scriptSameIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool beginsAForm(std::u16string_view candidate, std::int32_t languageKind)
{
    for (const KQScriptFormat& format : script_formats())
        if (scriptCommandApplies(format.kind, languageKind) && beginsIgnoringCase(format.format, candidate))
            return true;
    return false;
}

}  // namespace

CFRange scriptCompletionRange(std::u16string_view text, CFRange selection, std::int32_t languageKind)
{
    if (selection.length > 0)
        return selection;
    const auto end = std::clamp<CFIndex>(selection.location, 0, static_cast<CFIndex>(text.size()));
    CFIndex start = end;
    while (start > 0 && continuesCommand(text[static_cast<std::size_t>(start) - 1]))
        --start;
    if (start == end)
        return CFRangeMake(start, 0);
    if (isBlankCharacter(text[static_cast<std::size_t>(end) - 1]))
        return CFRangeMake(end, 0);
    for (CFIndex word = start; word < end;) {
        while (word < end && isBlankCharacter(text[static_cast<std::size_t>(word)]))
            ++word;
        const std::u16string_view candidate = text.substr(static_cast<std::size_t>(word), static_cast<std::size_t>(end - word));
        if (!candidate.empty() && beginsAForm(candidate, languageKind))
            return CFRangeMake(word, end - word);
        while (word < end && !isBlankCharacter(text[static_cast<std::size_t>(word)]))
            ++word;
    }
    return CFRangeMake(start, end - start);
}

std::vector<std::u16string> scriptCompletions(std::u16string_view partial, std::int32_t languageKind)
{
    std::vector<std::u16string> completions;
    for (const KQScriptFormat& format : script_formats())
        if (scriptCommandApplies(format.kind, languageKind) && beginsIgnoringCase(format.format, partial))
            completions.push_back(format.format);
    return completions;
}

NSTextView_script_WX::NSTextView_script_WX(NSRect frame) : NSTextView(frame)
{
    setShowsLineNumbers(true);
    setMenuItems([this] { return scriptMenuItems(); });
    setTextDidChange([this] { text_changed(); });
    setOptionDoubleClick([this] { show_help(); });
    setClickAtIndex([this](CFIndex index) {
        hide_help();
        textView_clickedOnLink_atIndex(index);
    });
    setCompletion([this] { return scriptCompletionRange(text(), selectedRange(), language_kind()); },
                  [this](CFRange range) {
                      std::vector<CFRef<CFStringRef>> completions;
                      const std::u16string all = text();
                      const std::u16string_view partial = std::u16string_view(all).substr(
                          static_cast<std::size_t>(range.location), static_cast<std::size_t>(range.length));
                      for (const std::u16string& completion : scriptCompletions(partial, language_kind()))
                          completions.push_back(cf(completion));
                      return completions;
                  });
    finished_ = NSNotificationCenter::defaultCenter()->addObserver(scriptDidFinishNoticeName(), nullptr,
                                                                    [this](const NSNotification&) {
                                                                        error_highlighted_ = false;
                                                                        update_errors();
                                                                    });
}

NSTextView_script_WX::~NSTextView_script_WX()
{
    cancel_check();
    NSNotificationCenter::defaultCenter()->removeObserver(finished_);
    NSEvent_removeMonitor(event_monitor_);
    // A superview that is going away has already let this view go; it releases the panels itself.
    for (NSView* panel : {static_cast<NSView*>(help_view_.get()), static_cast<NSView*>(error_view_.get())})
        if (panel && superview() && panel->superview() == superview())
            panel->removeFromSuperview();
}

void NSTextView_script_WX::setRecord(script_data_WX* record)
{
    if (check_timer_ && record_)
        record_->check_script();
    cancel_check();
    record_ = CFRef<script_data_WX*>::retain(record);
    remove_highlighted_errors();
    hide_panels();
}

void NSTextView_script_WX::update_errors()
{
    if (!record_ || error_highlighted_)
        return;
    const std::vector<KQScriptError> errors = record_->script_errors();
    if (errors.empty())
        return;
    const KQScriptError& error = errors.front();
    const std::optional<KQScriptErrorRanges> ranges = scriptErrorRanges(text(), error);
    if (!ranges)
        return;
    removeRangeStyles();
    RangeStyle line;
    line.range = ranges->line;
    line.background = CFRef<NSColor*>::retain(NSColor::colorWithDeviceRed_green_blue_alpha(
        KQScriptEditorLineErrorColorRed, KQScriptEditorLineErrorColorGreen, KQScriptEditorLineErrorColorBlue, 1));
    addRangeStyle(std::move(line));
    RangeStyle token;
    token.range = ranges->token;
    token.background = CFRef<NSColor*>::retain(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1));
    token.foreground = CFRef<NSColor*>::retain(NSColor::whiteColor());
    token.underline = true;
    token.toolTip = cf(error.usage.empty() ? error.error : error.error + u"\n" + error.usage);
    addRangeStyle(std::move(token));
    error_highlighted_ = true;
}

void NSTextView_script_WX::remove_highlighted_errors()
{
    removeRangeStyles();
    error_highlighted_ = false;
}

void NSTextView_script_WX::text_changed()
{
    remove_highlighted_errors();
    hide_panels();
    if (record_)
        record_->setScript_errors({});
    if (scriptDidChange_)
        scriptDidChange_();
    cancel_check();
    check_timer_ = CFRef<NSTimer*>::retain(
        NSTimer::scheduledTimerWithTimeInterval(kScriptCheckDelay, false, [this](NSTimer*) { check_after_pause(); }));
}

void NSTextView_script_WX::check_after_pause()
{
    check_timer_ = {};
    if (record_)
        record_->check_script();
    if (scriptDidCheck_)
        scriptDidCheck_();
}

void NSTextView_script_WX::cancel_check()
{
    if (check_timer_)
        check_timer_->invalidate();
    check_timer_ = {};
}

std::u16string NSTextView_script_WX::show_help()
{
    const CFRange selection = selectedRange();
    if (selection.length <= 0)
        return {};
    std::u16string word = text().substr(static_cast<std::size_t>(selection.location), static_cast<std::size_t>(selection.length));
    const auto space = std::find_if(word.begin(), word.end(), [](char16_t c) { return isBlankCharacter(c); });
    word.erase(space, word.end());
    if (word.empty())
        return {};
    hide_help();
    CGFloat firstX = 0;
    const NSRect first = lineFragmentRectForCharacterAtIndex(selection.location, &firstX);
    const NSRect fragment = lineFragmentRectForCharacterAtIndex(selection.location + static_cast<CFIndex>(word.size()) - 1);
    help_command_ = word;
    help_description_ = scriptHelpText(word, language_kind());
    for (const KQScriptCommand& command : script_commands())
        if (scriptCommandApplies(command.kind, language_kind()) && scriptSameIgnoringCase(command.command, word)) {
            help_command_ = command.command;
            break;
        }
    if (first.origin.y != fragment.origin.y)
        firstX = 0;
    make_help_view();
    help_title_box_->setStringValue(cf(help_command_).get());
    help_description_box_->setStringValue(cf(help_description_).get());
    help_description_box_->sizeToFit();
    const NSSize text = help_description_box_->frame().size;
    const CGFloat width = std::max<CGFloat>(150, fragment.size.width - firstX);
    const CGFloat height = text.height + 41;
    popup_help(NSMakeRect(fragment.origin.x + fragment.size.width - width, fragment.origin.y - height, text.width + 27, height));
    return help_description_;
}

namespace {

// The balloon's texts; the error panel's two lines are smaller, to fit its 37 points.
constexpr CGFloat kBalloonFontSize = 12;
constexpr CGFloat kErrorPanelFontSize = 10;

CFRef<NSTextField*> panelLabel(NSView* panel, NSColor* colour, bool bold, CGFloat fontSize)
{
    auto label = CFRef<NSTextField*>::adopt(new NSTextField(NSMakeRect(0, 0, 0, 0)));
    label->setEditable(false);
    label->setSelectable(false);
    label->setBezeled(false);
    label->setDrawsBackground(false);
    label->setFontSize(fontSize);
    label->setBold(bold);
    label->setTextColor(colour);
    panel->addSubview(label.get());
    return label;
}

// Adds the panel to the superview as its topmost subview, flexible at its right and top.
void raisePanel(NSView* superview, NSView* panel)
{
    panel->retain();
    if (panel->superview())
        panel->removeFromSuperview();
    superview->addSubview(panel);
    panel->release();
    panel->setAutoresizingMask(NSViewMaxXMargin | NSViewMaxYMargin);
}

}  // namespace

void NSTextView_script_WX::make_help_view()
{
    if (help_view_)
        return;
    help_view_ = CFRef<NSView_help_WX*>::adopt(new NSView_help_WX(NSMakeRect(0, 0, 150, 41)));
    help_title_box_ = panelLabel(help_view_.get(), NSColor::whiteColor(), true, kBalloonFontSize);
    help_description_box_ = panelLabel(help_view_.get(), NSColor::blackColor(), false, kBalloonFontSize);
}

void NSTextView_script_WX::popup_help(NSRect frame)
{
    NSView* parent = superview();
    if (!parent)
        return;
    hide_error();
    const NSRect inParent = convertRect_toView(frame, parent);
    help_view_->setFrame(inParent);
    help_title_box_->setFrame(NSMakeRect(8, inParent.size.height - 20, inParent.size.width - 16, 20));
    help_description_box_->setFrameOrigin(NSMakePoint(12, 10));
    if (help_view_->superview() != parent)
        raisePanel(parent, help_view_.get());
    help_view_->setHidden(false);
    if (!event_monitor_) {
        const NSEventMask mask = NSEventMaskFromType(NSEventTypeLeftMouseDown) | NSEventMaskFromType(NSEventTypeRightMouseDown) |
                                 NSEventMaskFromType(NSEventTypeOtherMouseDown) | NSEventMaskFromType(NSEventTypeKeyDown);
        event_monitor_ = NSEvent_addLocalMonitorForEventsMatchingMask(mask, [this](NSEventType type, NSWindow* window) {
            if (type == NSEventTypeKeyDown || window != this->window())
                hide_help();
        });
    }
}

bool NSTextView_script_WX::textView_clickedOnLink_atIndex(CFIndex index)
{
    if (!record_ || !error_highlighted_)
        return false;
    const std::vector<KQScriptError> errors = record_->script_errors();
    const std::optional<KQScriptErrorRanges> ranges = errors.empty() ? std::nullopt : scriptErrorRanges(text(), errors.front());
    if (!ranges || index < ranges->token.location || index >= ranges->token.location + ranges->token.length)
        return false;
    NSView* parent = superview();
    if (!parent)
        return true;
    error_description_ = errors.front().error;
    usage_description_ = errors.front().usage;
    if (!error_view_) {
        error_view_ = CFRef<NSView_overlay_WX*>::adopt(new NSView_overlay_WX(NSMakeRect(0, 0, 150, 23)));
        error_box_ = panelLabel(error_view_.get(), NSColor::whiteColor(), true, kErrorPanelFontSize);
        usage_box_ = panelLabel(error_view_.get(), NSColor::whiteColor(), false, kErrorPanelFontSize);
    }
    error_box_->setStringValue(cf(error_description_).get());
    error_box_->sizeToFit();
    usage_box_->setStringValue(cf(usage_description_).get());
    usage_box_->sizeToFit();
    const bool withUsage = !usage_description_.empty();
    const NSSize error = error_box_->frame().size;
    const NSSize usage = withUsage ? usage_box_->frame().size : NSMakeSize(0, 0);
    const CGFloat width = std::max(error.width, usage.width) + 18;
    const CGFloat height = withUsage ? 37 : 23;
    CGFloat glyphX = 0;
    const NSRect fragment = lineFragmentRectForCharacterAtIndex(index, &glyphX);
    CGFloat x = fragment.origin.x + fragment.size.width - std::max({CGFloat(150), width, fragment.size.width - glyphX});
    x = std::max(x, lineNumberColumnWidth());
    const NSRect inParent = convertRect_toView(NSMakeRect(x, fragment.origin.y - height, width, height), parent);
    error_view_->setFrame(inParent);
    error_box_->setFrameOrigin(NSMakePoint(9, withUsage ? height - error.height - 1 : (height - error.height) / 2));
    usage_box_->setFrameOrigin(NSMakePoint(9, 2));
    usage_box_->setHidden(!withUsage);
    hide_help();
    raisePanel(parent, error_view_.get());
    error_view_->setHidden(false);
    return true;
}

void NSTextView_script_WX::hide_help()
{
    if (help_view_)
        help_view_->setHidden(true);
}

void NSTextView_script_WX::hide_error()
{
    if (error_view_)
        error_view_->setHidden(true);
}

void NSTextView_script_WX::hide_panels()
{
    hide_help();
    hide_error();
}

std::vector<NSTextView::MenuItem> NSTextView_script_WX::scriptMenuItems()
{
    std::vector<MenuItem> items(3);
    items[0].title = cf(scriptTranslate("Documentation", ""));
    items[0].enabled = selectedRange().length > 0;
    items[0].action = [this] { show_help(); };
    items[1].title = cf(scriptTranslate("Use regular expression", "scripting language"));
    items[1].checked = record_ && record_->script_regular_expression();
    items[1].enabled = bool(record_);
    items[1].action = [this] {
        if (record_)
            record_->setScript_regular_expression(!record_->script_regular_expression());
    };
    items[2].title = cf(scriptTranslate("Execute", ""));
    items[2].action = [] { script_controller_WX::sharedManager().execute_scripts(); };
    return items;
}

std::u16string NSTextView_script_WX::text() const { return CFRef<CFStringRef>::retain(string())->characters(); }
