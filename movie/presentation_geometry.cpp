#include "movie/presentation_geometry.h"

#include "ui/preferences/preference_store.h"

#include <algorithm>

namespace {

constexpr double kRatio4x3 = 4.0 / 3.0;
constexpr double kRatio16x9 = 16.0 / 9.0;

SInt16 truncated(double value)
{
    return static_cast<SInt16>(value);
}

double width(const Rect& r)
{
    return r.right - r.left;
}

double height(const Rect& r)
{
    return r.bottom - r.top;
}

// The largest rectangle of the ratio anchored at the screen's top-left corner.
Rect fittedToRatio(const Rect& screen, double ratio)
{
    Rect result = screen;
    if (width(screen) / height(screen) < ratio)
        result.bottom = truncated(screen.top + width(screen) / ratio);
    else
        result.right = truncated(screen.left + height(screen) * ratio);
    return result;
}

Rect centredWithin(const Rect& port, const Rect& rect)
{
    const SInt32 w = rect.right - rect.left;
    const SInt32 h = rect.bottom - rect.top;
    Rect result;
    result.left = static_cast<SInt16>(port.left + (port.right - port.left - w) / 2);
    result.top = static_cast<SInt16>(port.top + (port.bottom - port.top - h) / 2);
    result.right = static_cast<SInt16>(result.left + w);
    result.bottom = static_cast<SInt16>(result.top + h);
    return result;
}

}  // namespace

SInt32 Get_Movie_Presentation_Dimensions(Rect screen, double movieRatio, Rect& rect, SInt32 option)
{
    switch (option) {
    case MOVIE_PRESENTATION_PROPORTION_option____MOVIE_PROPORTIONS: {
        if (width(rect) <= 0 || height(rect) <= 0)
            break;
        double factor = 0;
        Get_Full_Stretch_Factor(screen, rect, factor);
        Stretch_Rect(rect, factor);
        break;
    }
    case MOVIE_PRESENTATION_PROPORTION_option____FULL_SCREEN:
        rect = screen;
        break;
    case MOVIE_PRESENTATION_PROPORTION_option____4_x_3__SIZE:
    case MOVIE_PRESENTATION_PROPORTION_option____16_x_9__SIZE:
        if (height(screen) > 0)
            rect = fittedToRatio(screen, option == MOVIE_PRESENTATION_PROPORTION_option____4_x_3__SIZE ? kRatio4x3 : kRatio16x9);
        break;
    case MOVIE_PRESENTATION_PROPORTION_option____16_x_9__SIZE__clip_vertical: {
        if (movieRatio <= 0)
            break;
        rect = screen;
        const SInt32 centre = (screen.top + screen.bottom) / 2;
        const double h = width(screen) / movieRatio;
        rect.top = truncated(centre - 0.5 * h);
        rect.bottom = truncated(rect.top + h);
        break;
    }
    default:
        break;
    }
    return 0;
}

Rect Presentation_Rect_within(const Rect& port, const Rect& naturalBounds, SInt32 option)
{
    Rect rect = naturalBounds;
    const double ratio = height(naturalBounds) > 0 ? width(naturalBounds) / height(naturalBounds) : 0;
    Get_Movie_Presentation_Dimensions(port, ratio, rect, option);
    return centredWithin(port, rect);
}

SInt32 FULL_SCREEN__Get_Presentation_Rect_using_Movie_Presentation_Options__1012(const Rect& port, Movie movie, Rect& rect)
{
    if (!movie)
        return 0;
    Rect natural{};
    GetMovieNaturalBoundsRect(movie, &natural);
    if (width(natural) <= 0 || height(natural) <= 0)
        return 0;
    const auto option = static_cast<SInt32>(
        Quillmatch_Preferences::integer_forPane_withKey(CFSTR("Movies"), CFSTR("present_movie_proportions")));
    rect = Presentation_Rect_within(port, natural, option);
    return 0;
}

Rect& Stretch_Rect(Rect& rect, double factor)
{
    rect.right = truncated(rect.left + width(rect) * factor);
    rect.bottom = truncated(rect.top + height(rect) * factor);
    return rect;
}

void Get_Full_Stretch_Factor(const Rect& outer, const Rect& inner, double& factor)
{
    factor = std::min(height(outer) / height(inner), width(outer) / width(inner));
}
