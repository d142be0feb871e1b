// The movie builder's program-wide state and the text of the clips it inserted. The builder itself
// is PREP_ITEM__Super_Class__::PREP_ITEM__Create_Movie_from_Items___v2 (movie/prep_items.h).
#pragma once

#include "movie/prep_items.h"

#include <string>

// Set by a caller to make the next movie without showing its window; read and cleared by the builder.
extern SInt32 g_MAKE_INSTANCE_DONT_SHOW;

// The folder that holds the made movies' reference files inside the build folder.
inline constexpr char kMadeMovieFolderName[] = "Movie track references";

// The "<INS>" record of one inserted clip: its id, start and end in the made movie (seconds, ten
// decimals) and whether it is a piece of a broken clip.
std::string PREP_ITEM__Inserted_Clip_Record(const PREP_Item___ITEM_class& item, double start, double end);
// The opening of the "U_IN" text: the tag, and the source window's type and unique id (the id of
// its timeline or organiser) when there is a source window.
std::string PREP_ITEM__Inserted_Clips_Text_Start(WindowRef sourceWindow, ConstStr255Param id);

// While one lives, each movie built is taken as asked for by the input event being handled when it
// was made, not by whatever input was handled since: the builds that one command makes in turn are
// not refused as input queued while an earlier one of them was being made. The outermost counts.
class MovieBuildsOfOneEvent {
public:
    MovieBuildsOfOneEvent();
    ~MovieBuildsOfOneEvent();
    MovieBuildsOfOneEvent(const MovieBuildsOfOneEvent&) = delete;
    MovieBuildsOfOneEvent& operator=(const MovieBuildsOfOneEvent&) = delete;

private:
    bool outermost_;
};
