#include "chapter_popup.h"

#include "core/cocoa_support.h"
#include "platform/cf/string.h"

#include <algorithm>

namespace {

const CFStringRef kNewChapterAction = CFSTR("newChapter:");

}  // namespace

KQChapterPopUpButton::KQChapterPopUpButton(NSRect frame, Movie movie) : NSPopUpButton(frame, false), movie_(movie)
{
    setTarget(this);
    setAction(kNewChapterAction);
    updateChapters();
}

KQChapterPopUpButton* KQChapterPopUpButton::initWithFrame_movie(NSRect frame, Movie movie)
{
    if (!movie) {
        core::cocoa::assertionFailed("movie != nil");
        return nullptr;
    }
    return new KQChapterPopUpButton(frame, movie);
}

void KQChapterPopUpButton::updateChapters()
{
    chapters_ = GetMovieChapters(movie_);
    removeAllItems();
    for (const MovieChapter& chapter : chapters_)
        addItemWithTitle(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(chapter.title)).get());
    updateChapterSelection();
}

void KQChapterPopUpButton::updateChapterSelection()
{
    if (chapters_.empty())
        return;
    const TimeValue now = GetMovieTime(movie_, nullptr);
    auto after = std::upper_bound(chapters_.begin(), chapters_.end(), now,
                                  [](TimeValue time, const MovieChapter& chapter) { return time < chapter.start; });
    const NSInteger index = after == chapters_.begin() ? 0 : static_cast<NSInteger>(after - chapters_.begin()) - 1;
    if (index != indexOfSelectedItem())
        selectItemAtIndex(index);
}

void KQChapterPopUpButton::newChapter(NSInteger item)
{
    if (chapters_.empty())
        return;
    const auto count = static_cast<NSInteger>(chapters_.size());
    const NSInteger index = item < 0 || item >= count ? count - 1 : item;
    SetMovieTimeValue(movie_, chapters_[static_cast<std::size_t>(index)].start);
}

CGFloat KQChapterPopUpButton::sizeToFitWidth()
{
    sizeToFit();
    return frame().size.width;
}

bool KQChapterPopUpButton::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (!action || !CFEqual(action, kNewChapterAction))
        return NSPopUpButton::tryToPerform_with(action, sender);
    newChapter(indexOfSelectedItem());
    return true;
}
