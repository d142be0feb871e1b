// Exporting a timeline as a presentation document. Not built yet: an export tells the user so.
// Main thread only.
#pragma once

class Time_Line__;

class KQPresentationExportHandler {
public:
    static KQPresentationExportHandler& sharedHandler();
    void exportToPlaylistWithTimeline(Time_Line__* timeline);
};
