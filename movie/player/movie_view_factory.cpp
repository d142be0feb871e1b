#include "movie/player/movie_view_factory.h"

#include "core/window_types.h"
#include "movie/movie_view.h"
#include "movie/player/movie_display.h"
#include "ui/window_registry.h"

namespace {

// The movie display object as its movie view sees it.
class MovieDisplayViewObject : public MovieViewWindowObject {
public:
    explicit MovieDisplayViewObject(Movie_Display_Class__* display) : display_(display) {}

    QTMovie* qtMovie() const override { return display_->qt_Movie_MD.get(); }
    bool synchronising() const override { return display_->synchronising; }
    void setWasPlaying(bool playing) override { display_->was_Playing = playing; }
    double lastRate() const override { return display_->last_Rate; }
    void setLastRate(double rate) override { display_->last_Rate = rate; }
    bool fullScreen() const override { return display_->full_Screen; }
    bool tabbingToNextInstance() const override { return display_->tabbing_To_Next_Instance; }
    void setTabbingToNextInstance(bool tabbing) override { display_->tabbing_To_Next_Instance = tabbing; }
    UInt32 lastTimeDrawnInMovie() const override { return static_cast<UInt32>(display_->last_Time_Drawn_In_Movie); }
    void setLastTimeDrawnInMovie(UInt32 ticks) override { display_->last_Time_Drawn_In_Movie = ticks; }

private:
    Movie_Display_Class__* display_;
};

}  // namespace

NSView* MovieDisplayMovieView(QTMovie* movie, NSRect frame)
{
    auto* view = new QTMovieView__MD_AM_Y(frame);
    view->setControllerVisible(true);
    view->setMovie(movie);
    view->Add_movie_notifications(movie);
    return view;
}

CGFloat MovieDisplayControllerBarHeight(NSView* view)
{
    auto* movieView = dynamic_cast<QTMovieView*>(view);
    return movieView ? movieView->controllerBarHeight() : 0;
}

void registerMovieDisplayMovieView()
{
    setMovieViewWindowObjectLookup(MOVIE_DISPLAY_WINDOW, [](NSWindow* window) -> std::shared_ptr<MovieViewWindowObject> {
        auto* display = static_cast<Movie_Display_Class__*>(Object_Ptr(window, MOVIE_DISPLAY_WINDOW));
        return display ? std::make_shared<MovieDisplayViewObject>(display) : nullptr;
    });
}
