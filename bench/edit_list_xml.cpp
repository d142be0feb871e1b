// The XML edit list of a season-sized timeline (50 rows, 100,000 instances with 3 labels each):
// written as the bytes of its file, and read back and imported into a new timeline. The references
// are a bare QXmlStreamWriter writing the same records (already gathered as Qt strings) into UTF-16,
// and a bare QXmlStreamReader reading them back into plain records.
#include "timeline/documents/edit_list_xml.h"
#include "model/timeline/instance.h"
#include "model/timeline/time_line.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr SInt32 kRows = 50;
constexpr int kInstances = 100'000;
constexpr int kLabelsPerInstance = 3;

Time_Line__& timeline()
{
    static Time_Line__* const built = [] {
        std::vector<CFRef<CFStringRef>> names;
        for (const char* text : {"Forehand", "Backhand", "Won", "Lost", "Player 7", "Player 9", "Net & post"})
            names.push_back(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)));
        std::mt19937 random(7);
        std::uniform_real_distribution<double> offset(0, 3);
        std::uniform_real_distribution<double> length(2, 6);
        std::uniform_int_distribution<std::size_t> pick(0, names.size() - 1);
        auto* made = new Time_Line__;   // lives for the whole run
        made->set_suppress_change_notices(1);
        made->AddNRows(kRows);
        for (int i = 0; i < kInstances; ++i) {
            const SInt32 row = i % kRows + 1;
            const double s = (i / kRows) * 10.0 + offset(random);   // each row in order, without overlaps
            const SInt32 n = made->Add_Instance(row, s, s + length(random), 0, 0);
            for (int l = 0; l < kLabelsPerInstance; ++l) {
                const void* path[] = {names[pick(random)].get(), names[pick(random)].get()};
                const auto array = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, path, 2, &kCFTypeArrayCallBacks));
                made->XLABEL__Add_CF_Array(row, n, nullptr, 1, 14, 0, array.get(), false);
            }
        }
        return made;
    }();
    return *built;
}

const std::string& listBytes()
{
    static const std::string bytes = XML_Edit_List_File_Bytes(timeline());
    return bytes;
}

// The records of the list as the bare passes hold them.
struct BareLabel {
    QString group;
    QString text;
};
struct BareInstance {
    double start = 0;
    double end = 0;
    QString row;
    std::vector<BareLabel> labels;
};

QString qt(CFStringRef text)
{
    const std::string utf8 = CFStringToUTF8(text);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

const std::vector<BareInstance>& bareRecords()
{
    static const std::vector<BareInstance> records = [] {
        std::vector<BareInstance> made;
        Time_Line__& t = timeline();
        for (const auto& [row, slot] : Instances_in_Start_Order(t)) {
            const instance_STRUCT* r = t.Get_instance_struct_Handle(row, slot);
            BareInstance& b = made.emplace_back();
            b.start = r->start_time;
            b.end = r->end_time;
            b.row = qt(t.Get_Row_Name_cfStr_Ptr(row));
            for (const auto& label : r->labels) {
                CFArrayRef path = label->c_LABELS_mut_array.get();
                b.labels.push_back({qt(static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, 1))),
                                    qt(static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, 0)))});
            }
        }
        return made;
    }();
    return records;
}

void BM_ExportXmlEditList(benchmark::State& state)
{
    Time_Line__& t = timeline();
    for (auto _ : state)
        benchmark::DoNotOptimize(XML_Edit_List_File_Bytes(t));
}
BENCHMARK(BM_ExportXmlEditList)->Unit(benchmark::kMillisecond);

void BM_BareQXmlStreamWriter(benchmark::State& state)
{
    const std::vector<BareInstance>& records = bareRecords();
    const QString cr = QStringLiteral("\r");
    for (auto _ : state) {
        QString text;
        QXmlStreamWriter out(&text);
        out.writeStartElement("file");
        out.writeCharacters(cr);
        out.writeStartElement("ALL_INSTANCES");
        out.writeCharacters(cr);
        long id = 0;
        for (const BareInstance& r : records) {
            out.writeStartElement("instance");
            out.writeCharacters(cr);
            out.writeTextElement("ID", QString::number(++id));
            out.writeCharacters(cr);
            out.writeTextElement("start", QString::number(r.start, 'f', 10));
            out.writeCharacters(cr);
            out.writeTextElement("end", QString::number(r.end, 'f', 10));
            out.writeCharacters(cr);
            out.writeTextElement("code", r.row);
            out.writeCharacters(cr);
            for (const BareLabel& label : r.labels) {
                out.writeStartElement("label");
                out.writeCharacters(cr);
                out.writeTextElement("group", label.group);
                out.writeCharacters(cr);
                out.writeTextElement("text", label.text);
                out.writeCharacters(cr);
                out.writeEndElement();
                out.writeCharacters(cr);
            }
            out.writeEndElement();
            out.writeCharacters(cr);
        }
        out.writeEndElement();
        out.writeEndElement();
        std::string bytes("\xFF\xFE", 2);
        bytes.append(reinterpret_cast<const char*>(text.utf16()), static_cast<std::size_t>(text.size()) * 2);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_BareQXmlStreamWriter)->Unit(benchmark::kMillisecond);

// Read whole, then imported into a new timeline (whose disposal is not timed).
void BM_ImportXmlEditList(benchmark::State& state)
{
    const std::string& bytes = listBytes();
    for (auto _ : state) {
        EditList list;
        EditListFailure failure;
        auto target = std::make_unique<Time_Line__>();
        SInt32 instances = 0, rows = 0;
        const bool imported = Read_XML_Edit_List(bytes, list, failure) &&
                              KQImportXML(list, *target, nullptr, 1, 1, instances, rows) &&
                              target->count_number_of_instances_in_timeline() == kInstances;
        state.PauseTiming();
        if (!imported)
            state.SkipWithError("import failed");
        target.reset();
        list = EditList{};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportXmlEditList)->Unit(benchmark::kMillisecond);

void BM_BareQXmlStreamReader(benchmark::State& state)
{
    const std::string& bytes = listBytes();
    const QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    for (auto _ : state) {
        std::vector<BareInstance> records;
        QXmlStreamReader in(data);
        in.readNextStartElement();   // file
        while (in.readNextStartElement()) {
            if (in.name() != QLatin1String("ALL_INSTANCES")) {
                in.skipCurrentElement();
                continue;
            }
            while (in.readNextStartElement()) {
                BareInstance& r = records.emplace_back();
                while (in.readNextStartElement()) {
                    if (in.name() == QLatin1String("start")) {
                        r.start = in.readElementText().toDouble();
                    } else if (in.name() == QLatin1String("end")) {
                        r.end = in.readElementText().toDouble();
                    } else if (in.name() == QLatin1String("code")) {
                        r.row = in.readElementText();
                    } else if (in.name() == QLatin1String("label")) {
                        BareLabel& label = r.labels.emplace_back();
                        while (in.readNextStartElement())
                            (in.name() == QLatin1String("group") ? label.group : label.text) = in.readElementText();
                    } else {
                        in.skipCurrentElement();
                    }
                }
            }
        }
        state.PauseTiming();
        if (in.hasError() || records.size() != static_cast<std::size_t>(kInstances))
            state.SkipWithError("bare read failed");
        records.clear();
        records.shrink_to_fit();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareQXmlStreamReader)->Unit(benchmark::kMillisecond);

}  // namespace
