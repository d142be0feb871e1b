// The per-track section of the movie analysis report: one block for each sound track and each
// video track ('vide', 'MPEG') of a movie, with its media time scale, codec, frame rate, picture
// size and data size; other tracks get none. "\r" breaks lines. Main thread.
#pragma once

#include "platform/toolbox/quickdraw.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"

#include <string>
#include <vector>

// A run of the report's text in one colour, bold or not (UTF-8).
struct ReportRun {
    std::string text;
    RGBColor colour;
    bool bold = false;
};

// Appends the track blocks to the runs of the report (the QTKit movie's movie when one is given):
// black from here on. Nothing without runs or a movie. A media that cannot be read stops the report
// with the message "Could not get track media."; a sample description that cannot be read ends its
// track's block.
void TXN_Show_Movie_Image_Description(std::vector<ReportRun>* text, QTMovie* qtMovie, Movie movie);

// The English text translated into the interface language (UTF-8).
std::string Report_Translated(const char* english);
// The number with that many decimals.
std::string Report_Decimals(double value, int places);
// The four characters of a four-character code.
std::string Report_Four_Characters(OSType code);
// A data size in megabytes as the report writes it: 3 decimals below 0.01, 2 below 0.1, else 1.
std::string Track_Report_Megabytes(double megabytes);
