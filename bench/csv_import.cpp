// A CSV event file of 100,000 lines (Mins, Secs, Frames and two text columns, some quoted) read as
// the CSV import reads it: the bytes decoded with the encoding detected, parsed into a table with
// headings, and every line's time taken from its time columns. The reference is Python's csv
// module reading the same file into lists in the same run (timed inside Python, without its start).
// Goal: at most 1.5 times the reference. A file of the same lines of 55 MB is read the same way in
// turn with a bare C++ parse of it into one string per field (the anchor), and in a child process
// for its peak memory beyond what it had before, as a multiple of the file (peak_x_file); the
// benchmark prints the import's time as a multiple of the anchor's (x_anchor). Goals: at most 1.5
// times the anchor, a peak at most 4 times the file.
#include "importers/shared/csv_file.h"
#include "importers/csv/csv_import_options.h"
#include "importers/shared/csv_time_getter.h"
#include "platform/cf/cf.h"
#include "platform/cf/text_detection.h"

#include "process_cpu.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 100'000;

// The file of the event lines, until it holds the lines or the bytes asked for.
std::string makeCsv(const char* name, int lines, std::size_t bytes)
{
    const std::string made = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream out(made, std::ios::binary);
    out << "Mins,Secs,Frames,Player,Event\n";
    const char* players[] = {"Ana Silva", "\"Berg, Cai\"", "Dee", "\"O\"\"Neill\""};
    const char* events[] = {"Tackle", "Pass", "Shot at goal", "Foul"};
    for (int i = 0; i < lines || static_cast<std::size_t>(out.tellp()) < bytes; ++i)
        out << i / 1500 % 1000 << ',' << (i / 25) % 60 << ',' << i % 25 << ',' << players[i % 4] << ','
            << events[(i / 3) % 4] << '\n';
    return made;
}

const std::string& csvPath()
{
    static const std::string path = makeCsv("bench_csv_import.csv", kLines, 0);
    return path;
}

const std::string& largeCsvPath()
{
    static const std::string path = makeCsv("bench_csv_import_55MB.csv", 0, 55u << 20);
    return path;
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The import's reading: the bytes decoded, the table made, every line's time taken.
double importRead(const std::string& bytes)
{
    static const CSVMultipleValueInstanceTimeGetter_XB getter = CSVImporterOptionsWindowController_XB().f_instanceTimeGetter();
    NSAutoreleasePool pool;
    auto text = platform::text::decodeDetectingEncoding(bytes);
    const auto string = CFRef<CFStringRef>::retain(NSString::stringWithCharacters(std::move(text->text)));
    text.reset();
    CSVFile_XB* file = CSVFile_XB::init();
    file->f_loadFromStringRepresentation_hasHeadings(string.get(), true);
    double sum = 0;
    for (CFIndex row = 0; row < file->f_rowCount(); ++row) {
        double start = 0;
        getter.f_getStartTime_endTime_forRow_ofCSVFile(&start, nullptr, row, *file);
        sum += start;
    }
    file->release();
    return sum;
}

void BM_CSVImportRead(benchmark::State& state)
{
    const std::string bytes = fileText(csvPath());
    for (auto _ : state)
        benchmark::DoNotOptimize(importRead(bytes));
}
BENCHMARK(BM_CSVImportRead)->Unit(benchmark::kMillisecond);

// The anchor: the bytes cut into lines of fields, each field one string, quotes taken off and
// doubled quotes made one.
std::size_t bareParse(const std::string& bytes)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (quoted) {
            if (c != '"')
                field += c;
            else if (at + 1 < bytes.size() && bytes[at + 1] == '"')
                field += bytes[++at];
            else
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
        } else if (c == '\n') {
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
        } else if (c != '\r') {
            field += c;
        }
    }
    return rows.size();
}

// The peak of the resident memory of a child reading the bytes, beyond what it had before.
double childPeakMegabytes(const std::string& bytes)
{
    int channel[2];
    if (pipe(channel) != 0)
        return 0;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const auto resident = [](const char* field) {
            std::ifstream status("/proc/self/status");
            std::string line;
            while (std::getline(status, line))
                if (line.rfind(field, 0) == 0)
                    return std::atol(line.c_str() + std::strlen(field));
            return 0L;
        };
        const long before = resident("VmRSS:");
        benchmark::DoNotOptimize(importRead(bytes));
        const double peak = static_cast<double>(resident("VmHWM:") - before) / 1024;
        _exit(write(channel[1], &peak, sizeof peak) == sizeof peak ? 0 : 1);
    }
    close(channel[1]);
    double peak = 0;
    if (read(channel[0], &peak, sizeof peak) != sizeof peak)
        peak = 0;
    close(channel[0]);
    waitpid(child, nullptr, 0);
    return peak;
}

void BM_CSVImport55MBAgainstBareParse(benchmark::State& state)
{
    const std::string bytes = fileText(largeCsvPath());
    double importing = 0;
    double anchoring = 0;
    for (auto _ : state) {
        double start = threadCpuSeconds();
        benchmark::DoNotOptimize(importRead(bytes));
        importing += threadCpuSeconds() - start;
        start = threadCpuSeconds();
        benchmark::DoNotOptimize(bareParse(bytes));
        anchoring += threadCpuSeconds() - start;
    }
    const double megabytes = static_cast<double>(bytes.size()) / (1 << 20);
    state.counters["file_MB"] = megabytes;
    state.counters["x_anchor"] = importing / anchoring;
    state.counters["peak_x_file"] = childPeakMegabytes(bytes) / megabytes;
}
BENCHMARK(BM_CSVImport55MBAgainstBareParse)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PythonCsvReference(benchmark::State& state)
{
    const std::string command = "python3 -c \"import csv,sys,time\n"
                                "t=time.perf_counter()\n"
                                "f=open(sys.argv[1],newline='',encoding='utf-8')\n"
                                "rows=list(csv.reader(f))\n"
                                "print(time.perf_counter()-t)\" '" + csvPath() + "'";
    for (auto _ : state) {
        FILE* pipe = ::popen(command.c_str(), "r");
        double seconds = 0;
        if (!pipe || std::fscanf(pipe, "%lf", &seconds) != 1) {
            state.SkipWithError("python3 did not run");
            if (pipe)
                ::pclose(pipe);
            return;
        }
        ::pclose(pipe);
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_PythonCsvReference)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
