// Atom containers over their serialised bytes: every edit keeps the sizes and counts consistent.
#include "platform/media/atom_container.h"

#include <cstddef>

namespace {

constexpr std::size_t kContainerHeader = 12;
constexpr std::size_t kAtomHeader = 20;
constexpr int kMaxDepth = 32;
constexpr QTAtomType kRootType = 0x7365616E;   // 'sean'

UInt32 read32(const std::vector<UInt8>& bytes, std::size_t at)
{
    return (UInt32(bytes[at]) << 24) | (UInt32(bytes[at + 1]) << 16) | (UInt32(bytes[at + 2]) << 8) | bytes[at + 3];
}

UInt16 read16(const std::vector<UInt8>& bytes, std::size_t at)
{
    return static_cast<UInt16>((bytes[at] << 8) | bytes[at + 1]);
}

void write32(std::vector<UInt8>& bytes, std::size_t at, UInt32 value)
{
    for (int shift = 24, i = 0; shift >= 0; shift -= 8, ++i)
        bytes[at + i] = static_cast<UInt8>(value >> shift);
}

void write16(std::vector<UInt8>& bytes, std::size_t at, UInt16 value)
{
    bytes[at] = static_cast<UInt8>(value >> 8);
    bytes[at + 1] = static_cast<UInt8>(value);
}

std::vector<UInt8> atomHeader(UInt32 size, QTAtomType type, QTAtomID id, UInt16 children)
{
    std::vector<UInt8> header(kAtomHeader, 0);
    write32(header, 0, size);
    write32(header, 4, type);
    write32(header, 8, static_cast<UInt32>(id));
    write16(header, 14, children);
    return header;
}

// Whether the atom at `at`, which must end by `end`, and everything under it are well formed.
bool validAtom(const std::vector<UInt8>& bytes, std::size_t at, std::size_t end, int depth)
{
    if (depth > kMaxDepth || end - at < kAtomHeader)
        return false;
    const std::size_t size = read32(bytes, at);
    if (size < kAtomHeader || size > end - at)
        return false;
    const UInt16 children = read16(bytes, at + 14);
    std::size_t child = at + kAtomHeader;
    for (UInt16 index = 0; index < children; ++index) {
        if (!validAtom(bytes, child, at + size, depth + 1))
            return false;
        child += read32(bytes, child);
    }
    return children == 0 || child == at + size;
}

}  // namespace

QTAtomContainer::QTAtomContainer() : bytes_(kContainerHeader, 0)
{
    auto root = atomHeader(kAtomHeader, kRootType, 1, 0);
    bytes_.insert(bytes_.end(), root.begin(), root.end());
}

std::optional<QTAtomContainer> QTAtomContainer::fromBytes(const UInt8* bytes, std::size_t length)
{
    if (!bytes || length < kContainerHeader + kAtomHeader)
        return std::nullopt;
    QTAtomContainer container;
    container.bytes_.assign(bytes, bytes + length);
    if (read32(container.bytes_, kContainerHeader) != length - kContainerHeader
        || !validAtom(container.bytes_, kContainerHeader, length, 0))
        return std::nullopt;
    return container;
}

bool QTAtomContainer::isAtom(QTAtom atom) const
{
    atom = resolve(atom);
    if (atom == kRootOffset)
        return true;
    std::vector<QTAtom> chain = ancestors(atom);
    return !chain.empty();
}

std::vector<QTAtom> QTAtomContainer::ancestors(QTAtom atom) const
{
    std::vector<QTAtom> chain;
    QTAtom parent = kRootOffset;
    while (true) {
        chain.push_back(parent);
        QTAtom child = 0;
        bool descended = false;
        while ((child = nextChild(parent, child)) != 0) {
            const std::size_t end = static_cast<std::size_t>(child) + read32(bytes_, child);
            if (child == atom)
                return chain;
            if (atom > child && static_cast<std::size_t>(atom) < end) {
                parent = child;
                descended = true;
                break;
            }
        }
        if (!descended)
            return {};
    }
}

SInt16 QTAtomContainer::countChildren(QTAtom parent) const
{
    parent = resolve(parent);
    if (parent != kRootOffset && ancestors(parent).empty())
        return 0;
    return static_cast<SInt16>(read16(bytes_, parent + 14));
}

QTAtom QTAtomContainer::nextChild(QTAtom parent, QTAtom previous) const
{
    parent = resolve(parent);
    const UInt16 children = read16(bytes_, parent + 14);
    if (children == 0)
        return 0;
    std::size_t child = parent + kAtomHeader;
    const std::size_t end = parent + read32(bytes_, parent);
    if (previous != 0) {
        // Walk to the previous child, then one further.
        while (child < end && child != static_cast<std::size_t>(previous))
            child += read32(bytes_, child);
        if (child >= end)
            return 0;
        child += read32(bytes_, child);
    }
    return child < end ? static_cast<QTAtom>(child) : 0;
}

QTAtomType QTAtomContainer::type(QTAtom atom) const
{
    return isAtom(atom) ? read32(bytes_, resolve(atom) + 4) : 0;
}

QTAtomID QTAtomContainer::id(QTAtom atom) const
{
    return isAtom(atom) ? static_cast<QTAtomID>(read32(bytes_, resolve(atom) + 8)) : 0;
}

std::optional<std::vector<UInt8>> QTAtomContainer::data(QTAtom atom) const
{
    atom = resolve(atom);
    if (!isAtom(atom) || read16(bytes_, atom + 14) != 0)
        return std::nullopt;
    const auto start = bytes_.begin() + atom + static_cast<std::ptrdiff_t>(kAtomHeader);
    return std::vector<UInt8>(start, bytes_.begin() + atom + read32(bytes_, atom));
}

bool QTAtomContainer::setData(QTAtom atom, const std::vector<UInt8>& data)
{
    atom = resolve(atom);
    if (atom == kRootOffset || !isAtom(atom) || read16(bytes_, atom + 14) != 0)
        return false;
    const std::vector<QTAtom> chain = ancestors(atom);
    const std::size_t oldSize = read32(bytes_, atom);
    const std::size_t newSize = kAtomHeader + data.size();
    if (newSize > 0xFFFFFFFFu - (bytes_.size() - oldSize))
        return false;
    const auto start = bytes_.begin() + atom + static_cast<std::ptrdiff_t>(kAtomHeader);
    bytes_.erase(start, bytes_.begin() + atom + static_cast<std::ptrdiff_t>(oldSize));
    bytes_.insert(bytes_.begin() + atom + static_cast<std::ptrdiff_t>(kAtomHeader), data.begin(), data.end());
    write32(bytes_, atom, static_cast<UInt32>(newSize));
    for (QTAtom ancestor : chain)
        write32(bytes_, ancestor, static_cast<UInt32>(read32(bytes_, ancestor) - oldSize + newSize));
    return true;
}

QTAtom QTAtomContainer::insertChild(QTAtom parent, QTAtomType type, QTAtomID id, const std::optional<std::vector<UInt8>>& data)
{
    parent = resolve(parent);
    if (!isAtom(parent) || (parent != kRootOffset && read16(bytes_, parent + 14) == 0 && read32(bytes_, parent) > kAtomHeader)
        || read16(bytes_, parent + 14) == 0xFFFF)
        return 0;   // a leaf with data cannot take children
    std::vector<QTAtom> chain = ancestors(parent);
    chain.push_back(parent);
    std::vector<UInt8> atom = atomHeader(static_cast<UInt32>(kAtomHeader + (data ? data->size() : 0)), type, id, 0);
    if (data)
        atom.insert(atom.end(), data->begin(), data->end());
    const std::size_t at = parent + read32(bytes_, parent);
    bytes_.insert(bytes_.begin() + static_cast<std::ptrdiff_t>(at), atom.begin(), atom.end());
    for (QTAtom ancestor : chain)
        write32(bytes_, ancestor, static_cast<UInt32>(read32(bytes_, ancestor) + atom.size()));
    write16(bytes_, parent + 14, static_cast<UInt16>(read16(bytes_, parent + 14) + 1));
    return static_cast<QTAtom>(at);
}

std::optional<QTAtomContainer> QTAtomContainer::copyAtom(QTAtom atom) const
{
    atom = resolve(atom);
    if (atom == kRootOffset || !isAtom(atom))
        return std::nullopt;
    QTAtomContainer copy;
    const auto start = bytes_.begin() + atom;
    copy.bytes_.insert(copy.bytes_.end(), start, start + read32(bytes_, atom));
    write32(copy.bytes_, kRootOffset, static_cast<UInt32>(copy.bytes_.size() - kContainerHeader));
    write16(copy.bytes_, kRootOffset + 14, 1);
    return copy;
}
