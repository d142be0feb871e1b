// Hostile documents of every kind, opened through the program's own open path (the one File >
// Open, recent items and the command line use), each in a process of its own so that a crash, a
// hang or a runaway allocation is that document's alone, within 2 s of processor time (10 s
// blocked; both four times that under the sanitizers) and 500 MB more resident memory. Sound
// documents must open; any other of our own formats must be named in a message, whether it opens
// in part or is refused (expectedOf). The committed
// corpus lies in tests/hostile/<kind>/ (made by make_corpus.py); FIFOs, folders, names that are not
// UTF-8 and large files (among them timelines at the reader's bounds of instances and of labels) are
// made here at run time. A large timeline must open whole, with all its instances and labels; its
// processor time and memory are measured in the release build by the benchmark named in
// kLargeTimelines, as the sanitizer build cannot meet the bounds (kSanitizerMemoryFactor). Entries
// listed in known_failing.txt are skipped
// (HOSTILE_RUN_KNOWN_FAILING=1 runs them too; HOSTILE_ONLY=<part of an id> runs only those that
// match). The readers of outside text and XML are given their large inputs (reader_inputs.h) in
// the same way, each entry "readers/<name>" read by its reader's own entry point.
#include "reader_inputs.h"

#include "app/delegate_actions.h"
#include "ui/preferences/preference_store.h"
#include "ui/preferences/preferences_folder.h"
#include "app/preferences/standard_preferences_file.h"
#include "moviemaking/export/export_options.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/url.h"
#include "support/environment.h"
#include "support/large_timeline_file.h"
#include "support/timeline_documents.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Processor time (of all the worker's threads) a document may take; a document that blocks without
// working is caught by the longer bound on the time its main thread neither runs nor waits for a
// processor, which a loaded machine does not reach by itself.
constexpr double kSecondsPerDocument = 2.0 * testsupport::kSlowdown;
constexpr double kBlockedSecondsPerDocument = 10.0 * testsupport::kSlowdown;
constexpr long kMegabytesPerDocument = 500;
// A large timeline, whose bounds its benchmark carries in the release build, may take this many
// times the memory under AddressSanitizer, whose allocator adds a header and red zones to each of
// its millions of small allocations.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kSanitizerMemoryFactor = 2;
#else
constexpr long kSanitizerMemoryFactor = 1;
#endif

long megabytesPerDocument(bool boundByBenchmark)
{
    return boundByBenchmark ? kMegabytesPerDocument * kSanitizerMemoryFactor : kMegabytesPerDocument;
}
constexpr const char* kCorpus = QUILL_SOURCE_DIR "/tests/hostile";

// One kind of document: its corpus folder, the extension its generated entries take, and the
// committed file copied under a name that is not UTF-8.
struct Kind {
    const char* folder;
    const char* extension;
    const char* sample;
};

const Kind kKinds[] = {
    {"timelines", "TLcodes", "valid.TLcodes"},     {"dictionaries", "TLcodes", "valid.TLcodes"},
    {"codewindows", "CWcode2GZ", "valid.CWcode2GZ"}, {"matrices", "GZmatx", "valid.GZmatx"},
    {"organisers", "GZmOrg", "valid.GZmOrg"},       {"textwindows", "GZtxt", "valid.GZtxt"},
    {"movies", "mov", "valid.mov"},                 {"references", "mov", "valid.mov"},
    {"legacycodewindows", "CWcode", "valid.CWcode"},
};
// Preference and option files are read where the program reads them; the part of an entry's name
// before "--" says which file it stands for.
constexpr const char* kPreferences = "preferences";
// The role of a reader's input: "reader:" and the input's name.
constexpr std::string_view kReaderRole = "reader:";
const char* const kPreferenceRoles[] = {"standard", "pane", "options"};

// Sound timelines at the reader's bounds of instances and of labels, written at run time; the
// benchmark (bench/timeline_open.cpp) that bounds the processor time and memory of their opening.
struct LargeTimeline {
    const char* generator;
    int rows;
    int instancesPerRow;
    int labelsPerInstance;
    const char* benchmark;
    long instances() const { return static_cast<long>(rows) * instancesPerRow; }
    long labels() const { return instances() * labelsPerInstance; }
};
const LargeTimeline kLargeTimelines[] = {
    {"1M-instances", 100, 10'000, 0, "BM_OpenMillionInstances"},
    {"4M-labels", 40, 10'000, 10, "BM_OpenFourMillionLabels"},
};

// ---------------------------------------------------------------- the worker: one document

std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

long statusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    }
    return 0;
}

void writeResult(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::trunc) << text << '\n';
}

double secondsOf(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double processorSeconds() { return secondsOf(CLOCK_PROCESS_CPUTIME_ID); }

// The scheduler's account of a thread (its /proc schedstat file): how long it has run and how long
// it has waited to run, in seconds.
struct Scheduled {
    double running = 0;
    double waiting = 0;
};

Scheduled scheduledOf(const std::string& schedstat)
{
    std::ifstream stats(schedstat);
    Scheduled nanoseconds;
    stats >> nanoseconds.running >> nanoseconds.waiting;
    return {nanoseconds.running / 1e9, nanoseconds.waiting / 1e9};
}

// How long the main thread has run or waited to run.
double mainThreadScheduledSeconds()
{
    const Scheduled scheduled = scheduledOf("/proc/self/schedstat");
    return scheduled.running + scheduled.waiting;
}

// Ends the process with a result when the document takes too long or too much memory. Its own
// processor time (reading /proc is not cheap under the sanitizers) is not the document's.
class Watchdog {
public:
    // boundByBenchmark: a document whose processor time a benchmark bounds (megabytesPerDocument).
    Watchdog(std::string resultPath, long baselineKilobytes, bool boundByBenchmark)
        : resultPath_(std::move(resultPath)), baseline_(baselineKilobytes), boundByBenchmark_(boundByBenchmark),
          started_(Clock::now()), processorStart_(processorSeconds()), scheduledStart_(mainThreadScheduledSeconds()), thread_([this] { watch(); })
    {
    }
    ~Watchdog()
    {
        done_ = true;
        thread_.join();
    }
    // The processor time the document has taken so far.
    double documentSeconds() const { return processorSeconds() - processorStart_ - ownSeconds_; }

private:
    void watch()
    {
        while (!done_) {
            const double wall = std::chrono::duration<double>(Clock::now() - started_).count();
            const double blocked = wall - (mainThreadScheduledSeconds() - scheduledStart_);
            ownSeconds_ = secondsOf(CLOCK_THREAD_CPUTIME_ID);
            const double processor = documentSeconds();
            const long grown = (statusKilobytes("VmRSS:") - baseline_) / 1024;
            std::string failure;
            if (!boundByBenchmark_ && processor > kSecondsPerDocument)
                failure = "timeout " + std::to_string(processor) + " s of processor time";
            else if (blocked > kBlockedSecondsPerDocument)
                failure = "timeout " + std::to_string(blocked) + " s blocked of " + std::to_string(wall) + " s";
            else if (grown > megabytesPerDocument(boundByBenchmark_))
                failure = "memory " + std::to_string(grown) + " MB";
            if (!failure.empty()) {
                writeResult(resultPath_, failure);
                _exit(3);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::string resultPath_;
    long baseline_;
    bool boundByBenchmark_;
    Clock::time_point started_;
    double processorStart_;
    double scheduledStart_;
    std::atomic<double> ownSeconds_{0};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

std::size_t visibleWindows()
{
    const auto windows = NSWindow::windows();
    return static_cast<std::size_t>(std::count_if(windows.begin(), windows.end(), [](NSWindow* w) { return w->isVisible(); }));
}

CFRef<CFURLRef> fileUrl(const std::string& path)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
}

// Reads the file with the reader its role names: whether it was read.
bool readReaderInput(const std::string& role, const std::string& path)
{
    for (const ReaderInput& input : readerInputs())
        if (role.substr(kReaderRole.size()) == input.name)
            return input.read(path);
    ADD_FAILURE() << "no reader " << role;
    return false;
}

// Puts the preference file where the program reads it, reads it, and answers whether it was taken.
bool readPreferenceFile(const std::string& role, const std::string& path)
{
    if (role.starts_with(kReaderRole))
        return readReaderInput(role, path);
    if (role == "options")
        return readExportOptionsFile(path).has_value();
    std::string target;
    if (role == "standard")
        target = APPLICATION_PREFERENCES___Path_for_Name(CFSTR("Standard preferences 9"));
    else
        target = platform::preferencesFolder() + "/General_preferences.plist";
    std::error_code error;
    fs::create_directories(fs::path(target).parent_path(), error);
    fs::rename(path, target, error);
    if (error)
        return false;
    if (role == "standard")
        return Read_Standard_Preferences_File() == 0;
    Quillmatch_Preferences::discardShared();
    Quillmatch_Preferences::sharedQuillmatch_Preferences();
    return !fs::exists(target + ".damaged");
}

// The instances and labels of the open timelines, as "<instances> <labels>".
std::string openTimelineCounts()
{
    long instances = 0, labels = 0;
    for (Time_Line__* timeline : testsupport::openTimelines()) {
        for (SInt32 row = 1; row <= timeline->Number_Code_Rows(); ++row) {
            for (SInt32 n = 1; const instance_STRUCT* record = timeline->Get_instance_struct_Handle(row, n); ++n) {
                ++instances;
                labels += static_cast<long>(record->labels.size());
            }
        }
    }
    return std::to_string(instances) + " " + std::to_string(labels);
}

// Opens the document named by the environment and writes "opened", "refused" or "silent" (refused
// without a message naming it), with the peak memory and the instances and labels opened, to the
// result file.
TEST(HostileWorker, OpensTheDocumentItIsGiven)
{
    const std::string path = environmentValue("HOSTILE_DOCUMENT");
    const std::string resultPath = environmentValue("HOSTILE_RESULT");
    if (path.empty() || resultPath.empty())
        GTEST_SKIP() << "started by the corpus test only";
    const std::string role = environmentValue("HOSTILE_ROLE");
    auto& prompts = testsupport::scriptedPrompts();
    const std::size_t windowsBefore = visibleWindows();
    const std::size_t documentsBefore = NSDocumentController::sharedDocumentController()->documents().size();
    std::ofstream("/proc/self/clear_refs") << "5";   // peak memory counted from here
    const long baseline = statusKilobytes("VmRSS:");
    bool taken = false;
    double documentSeconds = 0;
    {
        Watchdog watchdog(resultPath, baseline, !environmentValue("HOSTILE_BOUND_BY_BENCHMARK").empty());
        if (role.empty()) {
            KQApplicationDelegateActions::shared()->openDocumentAtURL(fileUrl(path).get());
            testsupport::runUntil([] { return false; }, 0.2);   // deferred work of the open
            taken = visibleWindows() > windowsBefore ||
                    NSDocumentController::sharedDocumentController()->documents().size() > documentsBefore;
        } else {
            taken = readPreferenceFile(role, path);
        }
        documentSeconds = watchdog.documentSeconds();
    }
    const long peak = (statusKilobytes("VmHWM:") - baseline) / 1024;
    std::string messages;
    for (const auto& shown : prompts.shown())
        messages += shown.alert.messageText + " " + shown.alert.informativeText + " | ";
    // A name that is not UTF-8 is shown converted: its valid beginning must be there.
    std::string name = fs::path(path).filename().string();
    const std::string valid = environmentValue("HOSTILE_SHOWN_NAME");
    if (!valid.empty())
        name = valid;
    if (role == "pane")   // read under the name the program gives it
        name = "General_preferences.plist";
    const bool named = messages.find(name) != std::string::npos;
    const bool needsMessage = role.empty() || role == "pane";
    std::string outcome = taken ? "opened" : (named || !needsMessage ? "refused" : "silent");
    char processor[32];
    std::snprintf(processor, sizeof processor, "%.2fs", documentSeconds);
    writeResult(resultPath, outcome + " " + std::to_string(peak) + " " + (named ? "named " : "unnamed ") +
                                openTimelineCounts() + " " + processor + " " + messages);
    // Done: what the windows do when the program quits is not this document's test. The private
    // folders the test main made go with the process.
    std::error_code ignored;
    const fs::path privateRoot = fs::path(environmentValue("HOME")).parent_path();
    if (privateRoot.filename().string().rfind("quillmatch-test-", 0) == 0)
        fs::remove_all(privateRoot, ignored);
    _exit(0);
}

// ---------------------------------------------------------------- the corpus and its runner

struct Entry {
    std::string id;          // "<kind>/<name>", as known_failing.txt names it
    std::string kind;
    std::string source;      // a committed file to copy; empty for generated entries
    std::string generator;   // how a generated entry is made
    std::string name;        // the file name it is opened under (tells what it must do: expectedOf)
    std::string shownName;   // the part of the name a message must hold, when not the whole name
    std::string role;        // preference entries: which file it stands for
    const LargeTimeline* large = nullptr;   // a large timeline: what it must open whole
};

std::vector<Entry> corpusEntries()
{
    std::vector<Entry> entries;
    for (const Kind& kind : kKinds) {
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(fs::path(kCorpus) / kind.folder))
            names.push_back(item.path().filename().string());
        std::sort(names.begin(), names.end());
        for (const std::string& name : names)
            entries.push_back({std::string(kind.folder) + "/" + name, kind.folder,
                               (fs::path(kCorpus) / kind.folder / name).string(), "", name, "", ""});
        const std::string ext = std::string(".") + kind.extension;
        const std::pair<const char*, std::string> generated[] = {
            {"fifo", "fifo" + ext},
            {"folder", "folder" + ext},
            {"copy", "non-utf8-\xff\xfe" + ext},
            {"zeros", "zeros-60MB" + ext},
        };
        for (const auto& [generator, name] : generated) {
            Entry entry{std::string(kind.folder) + "/" + (std::string(generator) == "copy" ? "non-utf8-name" : name),
                        kind.folder, "", generator, name, "", ""};
            if (std::string(generator) == "copy") {
                entry.source = (fs::path(kCorpus) / kind.folder / kind.sample).string();
                entry.shownName = "non-utf8-";
            }
            entries.push_back(entry);
        }
    }
    // Text windows that are costly to lay out, and an organiser far beyond the reader's bound.
    for (const char* generator : {"long-line", "combining-marks", "bidi-runs"})
        entries.push_back({std::string("textwindows/") + generator, "textwindows", "", generator,
                           std::string(generator) + ".GZtxt", "", ""});
    entries.push_back({"organisers/sparse-2GiB", "organisers", "", "sparse-2GiB", "sparse-2GiB.GZmOrg", "", ""});
    // Timelines at the reader's bounds of instances and of labels: sound, so they must open whole.
    for (const LargeTimeline& large : kLargeTimelines)
        entries.push_back({std::string("timelines/valid-") + large.generator, "timelines", "", large.generator,
                           std::string("valid-") + large.generator + ".TLcodes", "", "", &large});

    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(fs::path(kCorpus) / kPreferences))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string role = name.substr(0, name.find("--"));
        entries.push_back({std::string(kPreferences) + "/" + name, kPreferences,
                           (fs::path(kCorpus) / kPreferences / name).string(), "", name, "", role});
    }
    for (const ReaderInput& input : readerInputs())
        entries.push_back({std::string("readers/") + input.name, "readers", "", "reader", std::string(input.name) + ".txt",
                           "", std::string(kReaderRole) + input.name});
    for (const char* role : kPreferenceRoles) {
        for (const char* generator : {"fifo", "folder", "zeros"}) {
            const std::string name = std::string(role) + "--" + (std::string(generator) == "zeros" ? "zeros-60MB" : generator);
            entries.push_back({std::string(kPreferences) + "/" + name, kPreferences, "", generator, name, "", role});
        }
    }
    return entries;
}

std::string textWindowFile(const std::string& text)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>text</key><string>" + text +
           "</string></dict></plist>\n";
}

std::string repeated(const std::string& unit, std::size_t count)
{
    std::string text;
    text.reserve(unit.size() * count);
    for (std::size_t n = 0; n < count; ++n)
        text += unit;
    return text;
}

// Makes the entry's file in the folder; its path.
std::string makeEntry(const Entry& entry, const fs::path& folder)
{
    fs::create_directories(folder);
    const fs::path path = folder / entry.name;
    const std::string& how = entry.generator;
    if (how.empty() || how == "copy")
        fs::copy_file(entry.source, path);
    else if (how == "fifo")
        mkfifo(path.c_str(), 0600);
    else if (how == "folder")
        fs::create_directories(path);
    else if (how == "zeros" || how == "sparse-2GiB") {   // holes read as zero bytes
        std::ofstream(path).close();
        fs::resize_file(path, how == "zeros" ? 60LL << 20 : 2LL << 30);
    }
    else if (how == "long-line")
        std::ofstream(path) << textWindowFile(repeated("a", 20 << 20));
    else if (how == "combining-marks")
        std::ofstream(path) << textWindowFile("a" + repeated("\u0301", 200000));
    else if (how == "bidi-runs")
        std::ofstream(path) << textWindowFile(repeated("a\u05D0", 100000));
    else if (entry.large)
        testsupport::writeLargeTimeline(path, entry.large->rows, entry.large->instancesPerRow, entry.large->labelsPerInstance);
    else if (how == "reader")
        std::ofstream(path, std::ios::binary) << [&] {
            for (const ReaderInput& input : readerInputs())
                if (entry.role == std::string(kReaderRole) + input.name)
                    return input.make();
            return std::string();
        }();
    return path.string();
}

std::set<std::string> knownFailing()
{
    std::set<std::string> ids;
    std::ifstream list(fs::path(kCorpus) / "known_failing.txt");
    std::string line;
    while (std::getline(list, line)) {
        line = line.substr(0, line.find('#'));
        line.erase(line.find_last_not_of(" \t") + 1);
        if (!line.empty())
            ids.insert(line);
    }
    return ids;
}

struct Worker {
    Entry entry;
    pid_t pid = 0;
    std::string resultPath;
    Clock::time_point started;
    std::string verdict;   // empty when it passed
    std::string result;    // what the worker wrote
};

pid_t startWorker(const Entry& entry, const std::string& document, const std::string& resultPath)
{
    // AddressSanitizer keeps freed memory resident in its quarantine (256 MB by default), which
    // would count against a document that frees what it has read as it goes.
    std::string sanitizer = "ASAN_OPTIONS=quarantine_size_mb=16";
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        if (std::string_view(*variable).starts_with("ASAN_OPTIONS="))
            sanitizer = *variable + std::string(":quarantine_size_mb=16");
        else
            environment.emplace_back(*variable);
    }
    environment.push_back(sanitizer);
    environment.push_back("HOSTILE_DOCUMENT=" + document);
    environment.push_back("HOSTILE_RESULT=" + resultPath);
    environment.push_back("HOSTILE_ROLE=" + entry.role);
    environment.push_back("HOSTILE_SHOWN_NAME=" + entry.shownName);
    environment.push_back(std::string("HOSTILE_BOUND_BY_BENCHMARK=") + (entry.large ? entry.large->benchmark : ""));
    std::vector<std::string> arguments = {"/proc/self/exe", "--gtest_filter=HostileWorker.*", "--gtest_brief=1"};
    auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> list;
        for (auto& text : strings)
            list.push_back(text.data());
        list.push_back(nullptr);
        return list;
    };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    auto argv = pointers(arguments);
    auto envp = pointers(environment);
    const int started = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? pid : 0;
}

std::string readResult(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// What an entry must do. Sound documents (told by their names) must open. Any other document of
// our own formats must say what is wrong with it, naming the file, whether it opens (in part) or
// is refused: it must never open half without a word. Movies from elsewhere may also open as far as
// the media libraries read them; preference and option files are read as the program reads them.
enum class Expected { opens, tells, opensOrTells };

Expected expectedOf(const Entry& entry)
{
    const std::string& name = entry.name;
    for (const char* sound : {"valid", "legacy-valid", "empty-document", "ids-of-255-characters"}) {
        if (name.rfind(sound, 0) == 0)
            return Expected::opens;
    }
    if (entry.generator == "copy")
        return Expected::opens;
    if (entry.kind == "movies" || !entry.role.empty())
        return Expected::opensOrTells;
    return Expected::tells;
}

// The verdict of an ended worker: empty when the document passed.
std::string verdictOf(const Entry& entry, int status, const std::string& result)
{
    if (WIFSIGNALED(status))
        return "crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
    if (result.rfind("timeout", 0) == 0 || result.rfind("memory", 0) == 0)
        return "over its limit: " + result;
    if (result.empty())
        return "ended without a result (status " + std::to_string(WEXITSTATUS(status)) + ")";
    std::istringstream fields(result);
    std::string outcome, named;
    long peak = 0, instances = 0, labels = 0;
    fields >> outcome >> peak >> named >> instances >> labels;
    if (peak > megabytesPerDocument(entry.large != nullptr))
        return "peak memory " + std::to_string(peak) + " MB";
    const Expected expected = expectedOf(entry);
    if (expected == Expected::opens && outcome != "opened")
        return "a sound document did not open: " + result;
    if (entry.large && (instances != entry.large->instances() || labels != entry.large->labels()))
        return "opened in part: " + std::to_string(instances) + " instances, " + std::to_string(labels) + " labels";
    if (expected == Expected::tells && outcome == "opened" && named != "named")
        return "opened without a message naming it: " + result;
    if (outcome == "silent")
        return "refused without a message naming it: " + result;
    return {};
}

TEST(HostileDocuments, EachOpensOrIsRefusedWithAMessageWithinItsLimits)
{
    if (!environmentValue("HOSTILE_DOCUMENT").empty())
        GTEST_SKIP();
    const std::set<std::string> skipped = environmentValue("HOSTILE_RUN_KNOWN_FAILING") == "1" ? std::set<std::string>{}
                                                                                                : knownFailing();
    const std::string only = environmentValue("HOSTILE_ONLY");   // a part of the ids to run, while fixing
    std::string pattern = (fs::temp_directory_path() / "quillmatch-hostile-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const fs::path scratch = pattern;
    std::vector<Entry> waiting;
    std::set<std::string> ids;
    for (const Entry& entry : corpusEntries()) {
        EXPECT_TRUE(ids.insert(entry.id).second) << "two entries named " << entry.id;
        if (!skipped.contains(entry.id) && entry.id.find(only) != std::string::npos)
            waiting.push_back(entry);
    }
    for (const std::string& id : skipped)
        EXPECT_TRUE(ids.contains(id)) << "known_failing.txt names no entry " << id;

    const unsigned parallel = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
    std::vector<Worker> running;
    std::vector<Worker> finished;
    std::size_t next = 0;
    // The worker's own watchdog ends a slow document; this bound also covers its start and its end,
    // outside the watchdog. It counts the time the worker's main thread ran or was blocked, not the
    // time it waited for a processor, which a loaded machine stretches without bound. A large
    // timeline, whose processor time is not bounded by the watchdog, gets longer.
    const double bound = 60 * testsupport::kSlowdown;
    const auto boundOf = [bound](const Entry& entry) { return entry.large ? 4 * bound : bound; };
    while (next < waiting.size() || !running.empty()) {
        while (running.size() < parallel && next < waiting.size()) {
            const Entry& entry = waiting[next];
            const fs::path folder = scratch / std::to_string(next++);
            Worker run{entry, 0, (scratch / (std::to_string(next) + ".result")).string(), Clock::now(), ""};
            run.pid = startWorker(entry, makeEntry(entry, folder), run.resultPath);
            ASSERT_NE(run.pid, 0) << entry.id;
            running.push_back(run);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (auto it = running.begin(); it != running.end();) {
            int status = 0;
            pid_t ended = waitpid(it->pid, &status, WNOHANG);
            const double wall = std::chrono::duration<double>(Clock::now() - it->started).count();
            const Scheduled scheduled = ended == 0 ? scheduledOf("/proc/" + std::to_string(it->pid) + "/schedstat") : Scheduled{};
            if (ended == 0 && wall - scheduled.waiting > boundOf(it->entry)) {
                kill(it->pid, SIGKILL);
                waitpid(it->pid, &status, 0);
                it->verdict = "worker did not end: of " + std::to_string(wall) + " s it ran " + std::to_string(scheduled.running) +
                              " s, waited " + std::to_string(scheduled.waiting) + " s for a processor and was blocked " +
                              std::to_string(wall - scheduled.running - scheduled.waiting) + " s";
            } else if (ended == 0) {
                ++it;
                continue;
            } else {
                it->result = readResult(it->resultPath);
                it->verdict = verdictOf(it->entry, status, it->result);
            }
            finished.push_back(std::move(*it));
            it = running.erase(it);
        }
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);

    std::size_t passed = 0;
    std::sort(finished.begin(), finished.end(), [](const Worker& a, const Worker& b) { return a.entry.id < b.entry.id; });
    for (const Worker& run : finished) {
        EXPECT_EQ(run.verdict, "") << run.entry.id;
        passed += run.verdict.empty();
        std::printf("%s %s: %s\n", run.verdict.empty() ? "pass" : "FAIL", run.entry.id.c_str(),
                    (run.verdict.empty() ? run.result : run.verdict).substr(0, 160).c_str());
    }
    std::printf("hostile documents: %zu passed, %zu failed, %zu skipped as known failing\n", passed,
                finished.size() - passed, skipped.size());
}

}  // namespace
