// Text views: a multi-line plain text, wrapped to the view's width and scrolled vertically when
// longer (the toolkit's text browser), optionally selectable and editable, with an alignment, a
// text colour (the toolkit's by default) with other colours over ranges, and links over ranges of
// the text (each a URL that a click on the range opens in the desktop's
// browser). The text is kept as a copy; a null text set counts as empty, and the text read is
// never null and not owned by the caller. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/image.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/url.h"

#include <functional>
#include <memory>
#include <vector>

class QTextBrowser;

class NSTextView : public NSView {
public:
    explicit NSTextView(NSRect frame);

    CFStringRef string() const { return string_.get(); }
    // Replaces the text, also on screen; its links and coloured ranges are dropped and the
    // selection goes to the start.
    void setString(CFStringRef text);

    // Editable and selectable when made.
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }
    // Takes the keyboard focus while editable or selectable.
    bool acceptsFirstResponder() const override { return editable_ || selectable_; }
    bool drawsBackground() const { return drawsBackground_; }
    void setDrawsBackground(bool draws) { drawsBackground_ = draws; }
    NSTextAlignment alignment() const { return alignment_; }
    void setAlignment(NSTextAlignment alignment) { alignment_ = alignment; }
    // The vertical scroll bar is shown only while the text is longer than the view (the default),
    // or always, disabled while the text fits.
    bool autohidesScrollers() const { return autohidesScrollers_; }
    void setAutohidesScrollers(bool hides);
    // The point size of the whole text, its lines as high as the font's ascent, descent and
    // leading; 0 for the toolkit's. Typed text takes it too.
    CGFloat fontSize() const { return fontSize_; }
    void setFontSize(CGFloat points);

    // The colour of the whole text; null for the toolkit's. Not owned by the caller.
    NSColor* textColor() const { return textColor_.get(); }
    void setTextColor(NSColor* color);
    // The colour of a range inside the text (later ranges over earlier ones); a range outside the
    // text is ignored. Dropped with the text.
    void setTextColor_range(NSColor* color, CFRange range);
    struct ColouredRange {
        CFRange range;
        CFRef<NSColor*> color;
    };
    const std::vector<ColouredRange>& colouredRanges() const { return colouredRanges_; }

    // A picture shown in place of the character at the location (an object replacement character,
    // U+FFFC, by convention); a location outside the text is ignored. Dropped with the text.
    struct Picture {
        CFIndex location;
        std::shared_ptr<CGImage> image;   // held (CGImageRetain / CGImageRelease)
    };
    void addPicture(CFIndex location, CGImageRef image);
    const std::vector<Picture>& pictures() const { return pictures_; }

    // How far the text is scrolled down from its first line, in pixels; 0 while the view is not
    // shown. Setting it scrolls as far as the text allows.
    CGFloat verticalScrollOffset() const;
    void setVerticalScrollOffset(CGFloat offset);

    // The selected part of the text (UTF-16 units); an empty range at the insertion point.
    CFRange selectedRange() const;
    // Selects a range, cut to the text.
    void setSelectedRange(CFRange range);

    // Called after the user changed the text on screen (typing, cut, paste, undo); the view's
    // string is the new text by then. Not called by setString.
    void setTextDidChange(std::function<void()> action) { textDidChange_ = std::move(action); }
    const std::function<void()>& textDidChange() const { return textDidChange_; }

    struct Link {
        CFRange range;
        CFRef<CFURLRef> url;
    };
    // Links over ranges inside the text; a range outside it is ignored.
    void addLink(CFRange range, CFURLRef url);
    const std::vector<Link>& links() const { return links_; }

    // Styles over ranges inside the text, on screen at once and dropped with the text or when
    // removed: a background, a text colour, an underline and a tool tip shown while the pointer
    // rests on the range (later styles over earlier ones).
    struct RangeStyle {
        CFRange range{0, 0};
        CFRef<NSColor*> background;
        CFRef<NSColor*> foreground;
        bool underline = false;
        CFRef<CFStringRef> toolTip;
    };
    void addRangeStyle(RangeStyle style);
    void removeRangeStyles();
    const std::vector<RangeStyle>& rangeStyles() const { return rangeStyles_; }
    // The tool tip of the last style over the character, or null. Not owned by the caller.
    CFStringRef toolTipAtIndex(CFIndex index) const;

    // A column at the left with the number of every line (none for an empty text), as wide as the
    // number one past the count of lines needs in the 10-point system font (at least 14) plus 4.
    bool showsLineNumbers() const { return showsLineNumbers_; }
    void setShowsLineNumbers(bool shows);
    CGFloat lineNumberColumnWidth() const;

    // Items that the text's context menu shows after its own, below a separator; asked for each
    // time the menu opens.
    struct MenuItem {
        CFRef<CFStringRef> title;
        bool checked = false;
        bool enabled = true;
        std::function<void()> action;
    };
    void setMenuItems(std::function<std::vector<MenuItem>()> items) { menuItems_ = std::move(items); }

    // Called after a single click in the text with the index of the character clicked.
    void setClickAtIndex(std::function<void(CFIndex index)> action) { clickAtIndex_ = std::move(action); }
    // Called after a double click with the Option (Alt) key held, once the click has selected.
    void setOptionDoubleClick(std::function<void()> action) { optionDoubleClick_ = std::move(action); }
    const std::function<void()>& optionDoubleClick() const { return optionDoubleClick_; }
    // Completion, started by the Escape key: the range to complete and the texts that may replace
    // it; a menu of them at the caret replaces the range with the one chosen.
    using CompletionRange = std::function<CFRange()>;
    using Completions = std::function<std::vector<CFRef<CFStringRef>>(CFRange range)>;
    void setCompletion(CompletionRange range, Completions completions)
    {
        completionRange_ = std::move(range);
        completions_ = std::move(completions);
    }
    // Replaces the range (cut to the text) with the text as typing would.
    void replaceRange(CFRange range, CFStringRef text);

    // Shows a note below the selection until the next click or key press (nothing off screen).
    void showNoteAtSelection(CFStringRef note);

    // The line that holds the character at the index (the text's length: the caret's line after
    // the last character), as it lies on screen now, scrolling included, in the view's coordinates:
    // from the left of the text area across its width, as high as the line. characterX, when
    // given, gets the x of the character's left edge within that rectangle. The zero rectangle
    // (and x 0) while the view is not on screen.
    NSRect lineFragmentRectForCharacterAtIndex(CFIndex index, CGFloat* characterX = nullptr) const;

    // Why a text would take the view more than a second or two to lay out: a paragraph is laid out
    // whole, in a time that grows faster than its length, and long runs of combining marks and
    // changes of writing direction cost far more than plain characters. Bounds: 2,000,000
    // characters (UTF-16 units), 10,000 in a paragraph, 30 combining marks on one character, and
    // 50,000 changes between left-to-right and right-to-left text (explicit direction marks count).
    enum class LayoutExcess { none, text, paragraph, combiningMarks, directionChanges };
    static LayoutExcess layoutExcess(CFStringRef text);

protected:
    QWidget* makeWidget_(QWidget* parent) override;
    void widgetMade_() override;

private:
    bool isInsideText(CFRange range) const;
    // Puts the text into the widget with the view's alignment, colours and links.
    void showText_(QTextBrowser* browser);
    static void showColour_(QTextBrowser* browser, const ColouredRange& coloured);
    static void showPicture_(QTextBrowser* browser, const Picture& picture);
    void showRangeStyles_(QTextBrowser* browser) const;
    void showScrollerAndFont_(QTextBrowser* browser) const;

    CFRef<CFStringRef> string_;
    bool editable_ = true;
    bool selectable_ = true;
    bool drawsBackground_ = true;
    NSTextAlignment alignment_ = NSTextAlignmentLeft;
    bool autohidesScrollers_ = true;
    CGFloat fontSize_ = 0;
    std::vector<Link> links_;
    CFRef<NSColor*> textColor_;
    std::vector<ColouredRange> colouredRanges_;
    std::vector<Picture> pictures_;
    std::function<void()> textDidChange_;
    CFRange selection_ = {0, 0};
    std::vector<RangeStyle> rangeStyles_;
    bool showsLineNumbers_ = false;
    std::function<std::vector<MenuItem>()> menuItems_;
    std::function<void()> optionDoubleClick_;
    std::function<void(CFIndex)> clickAtIndex_;
    CompletionRange completionRange_;
    Completions completions_;

    friend class TextViewBrowser;
};
