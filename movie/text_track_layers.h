// The layers that tell a movie's text tracks apart, and finding a text track by its layer.
// Main thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/cf/types.h"

// Layers of the text tracks.
enum : SInt16 {
    kTextLayerCellIdentifier = 12288,
    kTextLayerChapter = 12292,
    kTextLayerSourceInstances = 12293,
    kTextLayerInstanceStart = 12294,
    kTextLayerPlaybackRate = 12295,
    kTextLayerSourceLink = 12300,
    kTextLayerCellNotes = 12400,
    kTextLayerDrawing = 15000,
    kTextLayerCodeBand = -12400,
    kTextLayerNotesBand = -12800,
    kTextLayerOldIdentifiers = -12135,
    kTextLayerOldLabels = -11115,
    kTextLayerOldChapters = 22950,
};

// The first text track with the layer; null for a missing movie or one of duration 0 or less.
Track Find_TEXT_Track_with_LAYER(Movie movie, SInt16 layer);
