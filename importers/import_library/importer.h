// The import library's importer base: an importer is made for one file, whose bytes it reads
// whole; creation fails (null, with the library's error) rather than giving a half-made importer.
// The library uses nothing of the program but the platform's values; its callers choose the
// importer class themselves. Callers' thread.
#pragma once

#include "importers/import_library/import_errors.h"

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
