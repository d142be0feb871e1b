// Timelines of many instances written as binary property lists, shaped as property list writers
// shape them: keys and label texts written once and shared, each instance and label path its own
// object.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

// A binary property list written object by object, children before the objects that hold them:
// each call writes one object and answers its reference. References and offsets take 4 bytes.
class BinaryPlistWriter {
public:
    explicit BinaryPlistWriter(const std::filesystem::path& path) : out_(path, std::ios::binary) { out_.write("bplist00", 8); }

    std::uint32_t string(std::string_view text)
    {
        const std::uint32_t ref = begin();
        marker(0x50, text.size());
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        return ref;
    }
    std::uint32_t real(double value)
    {
        const std::uint32_t ref = begin();
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        out_.put(0x23);
        bigEndian(bits, 8);
        return ref;
    }
    std::uint32_t array(const std::vector<std::uint32_t>& refs)
    {
        const std::uint32_t ref = begin();
        marker(0xA0, refs.size());
        for (const std::uint32_t item : refs)
            bigEndian(item, 4);
        return ref;
    }
    std::uint32_t dictionary(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& entries)
    {
        const std::uint32_t ref = begin();
        marker(0xD0, entries.size());
        for (const auto& entry : entries)
            bigEndian(entry.first, 4);
        for (const auto& entry : entries)
            bigEndian(entry.second, 4);
        return ref;
    }
    void finish(std::uint32_t top)
    {
        const std::uint64_t table = static_cast<std::uint64_t>(out_.tellp());
        for (const std::uint64_t offset : offsets_)
            bigEndian(offset, 4);
        out_.write("\0\0\0\0\0\0\4\4", 8);
        bigEndian(offsets_.size(), 8);
        bigEndian(top, 8);
        bigEndian(table, 8);
    }

private:
    std::uint32_t begin()
    {
        offsets_.push_back(static_cast<std::uint64_t>(out_.tellp()));
        return static_cast<std::uint32_t>(offsets_.size() - 1);
    }
    void marker(int kind, std::size_t count)
    {
        if (count < 15) {
            out_.put(static_cast<char>(kind | static_cast<int>(count)));
            return;
        }
        out_.put(static_cast<char>(kind | 0x0F));
        out_.put(0x12);
        bigEndian(count, 4);
    }
    void bigEndian(std::uint64_t value, int bytes)
    {
        for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
            out_.put(static_cast<char>((value >> shift) & 0xFF));
    }

    std::ofstream out_;
    std::vector<std::uint64_t> offsets_;
};

// A timeline of rows x perRow instances, each of half a second with `labels` labels of two texts
// (the texts written once and shared, as property list writers do).
inline void writeLargeTimeline(const std::filesystem::path& path, int rows, int perRow, int labels)
{
    BinaryPlistWriter plist(path);
    const std::uint32_t startKey = plist.string("start_time"), endKey = plist.string("end_time"),
                        labelsKey = plist.string("labels"), nameKey = plist.string("row_name"),
                        instancesKey = plist.string("instances"), rowsKey = plist.string("rows");
    std::vector<std::uint32_t> texts;
    for (int text = 0; text < 2 * labels; ++text)
        texts.push_back(plist.string((text % 2 ? "Group " : "Label ") + std::to_string(text / 2)));
    std::vector<std::uint32_t> rowRefs;
    for (int row = 0; row < rows; ++row) {
        std::vector<std::uint32_t> instances;
        for (int n = 0; n < perRow; ++n) {
            std::vector<std::pair<std::uint32_t, std::uint32_t>> fields{{startKey, plist.real(n + 0.25)},
                                                                        {endKey, plist.real(n + 0.75)}};
            if (labels > 0) {
                std::vector<std::uint32_t> paths;
                for (int label = 0; label < labels; ++label)
                    paths.push_back(plist.array({texts[2 * label], texts[2 * label + 1]}));
                fields.emplace_back(labelsKey, plist.array(paths));
            }
            instances.push_back(plist.dictionary(fields));
        }
        const std::uint32_t name = plist.string("Row " + std::to_string(row));
        rowRefs.push_back(plist.dictionary({{nameKey, name}, {instancesKey, plist.array(instances)}}));
    }
    plist.finish(plist.dictionary({{rowsKey, plist.array(rowRefs)}}));
}

}  // namespace testsupport
