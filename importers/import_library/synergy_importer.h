// The Synergy importer: a folder of a CSV file of plays and a subfolder "video" of one clip per play
// becomes one joined movie, written again as H.264 and AAC into one movie file, and the program's
// timeline XML with one instance per clip at its place in the joined movie, labelled from its CSV
// line. Validation and joining run on the caller's thread; writing runs on the importer's serial
// queue; progress arrives on that queue and the completion on the main queue, once per import.
#pragma once

#include "importers/import_library/importer.h"
#include "importers/import_library/readers.h"
#include "importers/import_library/sample_buffer_channel.h"
#include "importers/import_library/timeline_xml.h"

#include "platform/media/movie.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* ZBSynergyVideoFolderPathComponent = "video";
inline constexpr float ZBSynergyExplicitDataRate = 6000000.0f;

// A clip's place in the joined movie, in seconds.
struct ZBTimeRange {
    double start = 0;
    double duration = 0;
    bool valid = true;
    double end() const { return start + duration; }
};

// The labels of four kinds of play, each from the move text and the whole breakdown.
class ZBSynergyCSVToXMLHelper {
public:
    ZBLabels labelsForPickAndRollMove_fromBreakdownTexts(const std::string& move, const std::vector<std::string>& texts) const;
    ZBLabels LabelsForISOMove_fromBreakdownTexts(const std::string& move, const std::vector<std::string>& texts) const;
    ZBLabels LabelsForSpotUpMove_fromBreakdownTexts(const std::string& move, const std::vector<std::string>& texts) const;
    ZBLabels LabelsForPostUpMove_fromBreakdownTexts(const std::string& move, const std::vector<std::string>& texts) const;
};

// The first string of the list equal to text, or contained in it.
std::optional<std::string> ZBStringMatchingInSideStringsArray(const std::string& text, const std::vector<std::string>& strings);
std::optional<std::string> ZBStringPartlyMatchingInSideStringsArray(const std::string& text,
                                                                   const std::vector<std::string>& strings);

class ZBSynergyImporter : public ZBXMLAndMovieImporter,
                          public ZBSampleBufferChannelDelegate,
                          public std::enable_shared_from_this<ZBSynergyImporter> {
public:
    ZBSynergyImporter() = default;
    ~ZBSynergyImporter() override;
    ZBSynergyImporter(const ZBSynergyImporter&) = delete;
    ZBSynergyImporter& operator=(const ZBSynergyImporter&) = delete;

    static std::shared_ptr<ZBSynergyImporter> importerWithSynergyFolderURL_error(const std::string& folder, ZBErrorOut error);
    // The folder is not read as a file.
    bool dataWithPath_error(const std::string&, std::string& data, ZBErrorOut) override
    {
        data.clear();
        return true;
    }

    bool isValidReturningError(ZBErrorOut error) const override;
    bool isValidFolderURLReturningError(ZBErrorOut error) const;

    // Timeline type 2.
    void importToOutputURL_progressMinimalStep_progressBlock_completeBlock(const std::string& outputURL, double step,
                                                                           ProgressBlock progress, CompleteBlock complete) override;
    void importToOutputURL_timelineType_progressMinimalStep_progressBlock_completeBlock(const std::string& outputURL, long type,
                                                                                        double step, ProgressBlock progress,
                                                                                        CompleteBlock complete) override;
    void cancel() override;

    // 0 at the end; -1 before any progress.
    double estimatedTimeOfCompletionTimeInterval() const;
    std::optional<std::vector<std::string>> folderContent() const;
    std::optional<std::string> CSVFileURL() const;
    static std::optional<std::vector<std::string>> videoURLsFromFolderURL_error(const std::string& folder, ZBErrorOut error);
    bool createAssetFromVideoFolderIfNeedReturningError(ZBErrorOut error) const;
    // The clips of the folder joined end to end, with their places; null with the error.
    Movie assetFromFolderURL_error(const std::string& videoFolder, std::vector<ZBTimeRange>& places, ZBErrorOut error) const;
    // The range of a clip's video in its movie, in seconds; invalid without video.
    static ZBTimeRange videoTimeRange(Movie clip);

    // Timeline XML (types 0, 2: a row per player; 3: one row "All Clips").
    std::optional<std::string> larkfieldXMLStringForTimelineType_error(long type, ZBErrorOut error) const;
    std::optional<std::string> cachedXMLDataReturningError(ZBErrorOut error) const;
    std::optional<std::string> data() const;

    static std::shared_ptr<ZBLarkfieldXMLLabel> simpleLabelWithTitle_titleGroup_CSVRow(const std::string& title,
                                                                                     const std::string& group,
                                                                                     const ZBCSVRow& row);
    static void addContextFreeLabels_toLabels(const std::string& text, ZBLabels& labels);
    static std::shared_ptr<ZBLarkfieldXMLLabel> labelObjectForPlayer_ForBreakdownText(const std::string& player,
                                                                                    const std::string& text);
    static bool isPlayer(const std::string& text);
    static std::string stripJerseyNumber(const std::string& text);
    struct LabelKey {
        std::string group;
        std::string text;
    };
    static const std::map<std::string, LabelKey>& breakdownMapping();

    const std::vector<ZBTimeRange>& videoTimeRangeValues() const { return videoTimeRangeValues_; }
    double progress() const { return progress_; }
    bool isCancelled() const { return cancelled_; }

    void sampleBufferChannel_didReadSampleBuffer(ZBSampleBufferChannel& channel,
                                                 const platform::media::MovieSample& sample) override;

private:
    struct Writing;
    struct MovieDeleter {
        void operator()(Movie movie) const { DisposeMovie(movie); }
    };

    ZBLabels labelsForLine(const ZBCSVRow& line, std::string& code) const;
    ZBLabels breakdownLabels(const std::vector<std::string>& texts, std::string& lastPlayer) const;
    void completeWithErrorCode_underlyingError(CFIndex code, CFErrorRef underlying);
    void reEncodeAsset();
    bool setUpReaderAndWriterReturningError(ZBErrorOut error);
    bool startReadingAndWritingReturningError(ZBErrorOut error);
    void channelsDidComplete();
    void readingAndWritingDidFinishSuccessfully_withError(bool success, CFRef<CFErrorRef> error);
    std::string urlFromPresentationTime(double seconds) const;

    mutable std::unique_ptr<MovieRecord, MovieDeleter> localAsset_;
    mutable CFRef<CFErrorRef> localAssetError_;
    mutable std::vector<ZBTimeRange> videoTimeRangeValues_;
    mutable std::optional<std::string> cachedXMLData_;
    mutable std::recursive_mutex mutex_;   // the joined movie and the kept XML data
    ZBTimeRange timeRange_;
    std::shared_ptr<SerialQueue> serializationQueue_;
    std::unique_ptr<Writing> writing_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{true};   // no import running, or its completion is on its way
    std::string outputURL_;
    std::atomic<double> progress_{0};
    std::atomic<double> reportedProgress_{0};
    long timelineType_ = 2;
    double startTimeInterval_ = 0;
};
