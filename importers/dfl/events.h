// The files of a DFL match: the event file ("events_raw" in its name), the clubs file ("clubs")
// and the match information file ("matchinformation" with the event file's match suffix), read
// event by event from their start elements; element text is never used. The companions are read
// first; the event file is then read once, each start element going to the rows as it comes with
// the time of the latest "Event" before it, while the earliest event time and the two teams are
// gathered. Main thread (messages are translated); one reader per import.
#pragma once

#include "importers/sportsdata/model_timeline.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An element's attributes in document order.
using DFLAttributes = std::vector<std::pair<std::string, std::string>>;
// The value of the key; empty when absent.
std::string DFLValue(const DFLAttributes& attributes, const std::string& key);
// Sets the key's value in place, or appends it.
void DFLSetValue(DFLAttributes& attributes, const std::string& key, std::string value);
void DFLRemoveKey(DFLAttributes& attributes, const std::string& key);

// "yyyy-MM-dd'T'HH:mm:ss.SSS" and a zone ("Z" or "+hh:mm"), as seconds since 1970; nothing when
// the text is not of that form.
std::optional<double> DFLEventDate(const std::string& text);

struct KQDFLEvent {
    double interval = 0;   // seconds since 1970 of the latest "Event" at or before it
    std::string name;
    DFLAttributes attributes;
    std::size_t index = 0;
};

// A failed import: its code (-1000 to -995) and the message for the user.
struct KQDFLImportError {
    int code = 0;
    std::string message;
};

struct KQDFLClubParser {
    std::map<std::string, std::string> clubs;        // club id to short English name
    std::map<std::string, std::string> clubColors;   // club id to "#RRGGBB"
    // False when the file cannot be read or is not well formed.
    bool parseClubs(const std::string& path);
};

struct KQDFLPlayerParser {
    std::map<std::string, std::string> players;   // person id to "First Last"
    bool parsePlayers(const std::string& path);
};

class KQDFLRowsGenerator;

class KQDFLEventImporter {
public:
    using Rows = std::vector<std::shared_ptr<KQModelTimelineRow>>;
    // The rows of the match of the event file, or the error.
    using Result = std::pair<Rows, std::optional<KQDFLImportError>>;
    KQDFLEventImporter();
    ~KQDFLEventImporter();
    Result importDFLXML(const std::string& eventFilePath);

    // The first file below the folder whose path relative to it holds every keyword; "" when none.
    static std::string findFileWithPath(const std::string& folder, const std::vector<std::string>& keywords);

    // Reads the event file (its bytes) into rows named after the clubs and players: false when it
    // is not well formed. The first team seen is team1 and the next other one team2, swapped when
    // the clubs name both and team2's name sorts first.
    bool readEvents(std::string_view bytes, const KQDFLClubParser& clubs, const KQDFLPlayerParser& players);
    // The rows of the events read; once, after readEvents.
    Rows generateTimelineRows();
    std::size_t eventCount() const { return eventCount_; }
    double gameStartTime() const { return gameStartTime_; }
    const std::string& team1() const { return team1_; }
    const std::string& team2() const { return team2_; }

private:
    class Reading;
    double gameStartTime_ = -1.0;
    std::size_t eventCount_ = 0;
    std::string team1_;
    std::string team2_;
    std::unique_ptr<KQDFLRowsGenerator> generator_;
};
