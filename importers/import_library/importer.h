// The import library's importer base: an importer is made for one file, whose bytes it reads
// whole; creation fails (null, with the library's error) rather than giving a half-made importer.
// The library uses nothing of the program but the platform's values; its callers choose the
// importer class themselves. Callers' thread.
#pragma once

#include "importers/import_library/import_errors.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

inline constexpr double ZBImportVersionNumber = 2.0;
inline constexpr long ZBImportBuildNumber = 344;

class ZBImporter {
public:
    virtual ~ZBImporter() = default;

    // A new importer of the class for the file at path, or null with the error.
    template <class Importer>
    static std::unique_ptr<Importer> importerWithPath_error(const std::string& path, ZBErrorOut error)
    {
        auto importer = std::make_unique<Importer>();
        if (!importer->initWithPath_error(path, error))
            return nullptr;
        return importer;
    }
    template <class Importer>
    static std::unique_ptr<Importer> importerWithContentsOfFile_error(const std::string& path, ZBErrorOut error)
    {
        return importerWithPath_error<Importer>(path, error);
    }

    // Reads the file's bytes; false with the error when they cannot be read.
    virtual bool initWithPath_error(const std::string& path, ZBErrorOut error);
    // The whole file, uncached; false with 1001 (the read error underlying) and a log line.
    virtual bool dataWithPath_error(const std::string& path, std::string& data, ZBErrorOut error);

    const std::string& path() const { return path_; }
    const std::string& data() const { return data_; }
    // "file://" and the path.
    std::string fileURL() const;

    virtual bool isValidReturningError(ZBErrorOut) const { return false; }
    virtual bool isValid() const { return isValidReturningError(nullptr); }
    bool validate() const { return isValid(); }

    // "2.0 (344)".
    static std::string libraryVersion();

protected:
    // Lets the file's bytes go once the importer holds what it read from them; data() is then empty.
    void releaseData() { std::string().swap(data_); }

private:
    std::string path_;
    std::string data_;
};

// An importer of one match: its information, answered by subclasses.
class ZBSportsDataImporter : public ZBImporter {
public:
    // Milliseconds since 1970 of the match's start.
    virtual std::optional<double> date() const { return std::nullopt; }
    virtual std::string venue() const { return {}; }
    virtual std::string teamA() const { return {}; }
    virtual std::string teamB() const { return {}; }
    virtual unsigned numberOfPeriods() const { return 0; }
    virtual std::string matchID() const { return {}; }
};

// An importer that makes a movie and its timeline XML. The base does nothing; the progress block
// receives the fraction done (0 to 1) and the estimated seconds to completion, the completion
// block the XML data and the written movie's path, or the error.
class ZBXMLAndMovieImporter : public ZBImporter {
public:
    using ProgressBlock = std::function<void(double progress, double remainingSeconds)>;
    using CompleteBlock = std::function<void(std::optional<std::string> xmlData, std::string movieURL, CFRef<CFErrorRef> error)>;

    virtual void importToOutputURL_progressMinimalStep_progressBlock_completeBlock(const std::string&, double, ProgressBlock,
                                                                                   CompleteBlock)
    {
    }
    virtual void importToOutputURL_timelineType_progressMinimalStep_progressBlock_completeBlock(const std::string&, long, double,
                                                                                                ProgressBlock, CompleteBlock)
    {
    }
    virtual void cancel() {}

protected:
    ProgressBlock progressBlock_;
    CompleteBlock completeBlock_;
    double progressMinimalStep_ = 0;
};
