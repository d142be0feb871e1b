#include "movie/export/atoms.h"

#include "platform/cf/developer_log.h"
#include "platform/cf/string.h"

#include <cstdio>
#include <filesystem>

namespace {

constexpr const char* kModule = "movie/export/atoms";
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

std::string dataDescription(const std::vector<UInt8>& data)
{
    std::string text = "<";
    char digits[3];
    for (std::size_t index = 0; index < data.size(); ++index) {
        if (index > 0 && index % 4 == 0)
            text += ' ';
        std::snprintf(digits, sizeof digits, "%02x", data[index]);
        text += digits;
    }
    return text + ">";
}

std::vector<std::string> components(const std::string& path)
{
    std::vector<std::string> parts;
    for (const auto& part : std::filesystem::path(path).lexically_normal()) {
        if (!part.empty())
            parts.push_back(part.string());
    }
    return parts;
}

bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    auto left = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(a));
    auto right = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(b));
    return CFStringCompare(left.get(), right.get(), kCFCompareCaseInsensitive) == kCFCompareEqualTo;
}

UInt32 typeCode(const std::string& type)
{
    UInt32 code = 0;
    for (std::size_t index = 0; index < 4; ++index)
        code = (code << 8) | (index < type.size() ? static_cast<UInt8>(type[index]) : 0x20);
    return code;
}

}  // namespace

// ---- the container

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

// ---- texts

std::string OSTypeToNSString(UInt32 code)
{
    if (code == 0)
        return {};
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = static_cast<UInt8>(code >> shift);
        if (byte >= 0x20 && byte <= 0x7E) {
            text += static_cast<char>(byte);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "$%02x", byte);
            text += escaped;
        }
    }
    return text;
}

std::string PStringToNSString(const UInt8* pstring)
{
    if (!pstring || pstring[0] == 0)
        return "**NO NAME**";
    auto text = CFRef<CFStringRef>::adopt(
        CFStringCreateWithBytes(nullptr, pstring + 1, pstring[0], kCFStringEncodingMacRoman, false));
    return CFStringToUTF8(text.get());
}

bool isChildOf(const std::string& receiver, const std::string& path)
{
    if (path.empty())
        return false;
    const auto mine = components(receiver);
    const auto theirs = components(path);
    if (mine.size() < theirs.size())
        return false;
    for (std::size_t index = 0; index < theirs.size(); ++index) {
        if (!equalIgnoringCase(mine[index], theirs[index]))
            return false;
    }
    return true;
}

// ---- wrappers

std::shared_ptr<Atom_WX> Atom_WX::withQTAtomContainer_atom(QTAtomContainer* container, QTAtom atom)
{
    if (!container)
        return nullptr;
    auto wrapper = std::make_shared<Atom_WX>();
    wrapper->container_ = container;
    wrapper->atom_ = atom;
    wrapper->numAtoms_ = static_cast<UInt16>(container->countChildren(atom));
    for (QTAtom child = container->nextChild(atom, 0); child != 0; child = container->nextChild(atom, child))
        wrapper->atoms_.push_back(withQTAtomContainer_atom(container, child));
    return wrapper;
}

std::shared_ptr<Atom_WX> Atom_WX::objectAtIndex(UInt32 index) const
{
    return index < atoms_.size() ? atoms_[index] : nullptr;
}

std::string Atom_WX::type() const
{
    return OSTypeToNSString(container_->type(atom_));
}

std::string Atom_WX::size() const
{
    if (numAtoms_ > 0)
        return "-";
    auto bytes = data();
    return bytes ? std::to_string(bytes->size()) : "0";
}

std::string Atom_WX::value() const
{
    if (numAtoms_ > 0)
        return "Children: " + std::to_string(numAtoms_);
    auto bytes = data();
    if (!bytes)
        return "QTGetAtomDataPtr, err: -2";
    if (!bytes->empty() && static_cast<long>(bytes->size()) == static_cast<SInt8>((*bytes)[0]) + 1L)
        return " '" + PStringToNSString(bytes->data()) + "' " + dataDescription(*bytes);
    if (bytes->size() == 4)
        return " " + std::to_string(static_cast<SInt32>(read32(*bytes, 0))) + " " + dataDescription(*bytes);
    return dataDescription(*bytes);
}

std::optional<std::vector<UInt8>> Atom_WX::data() const
{
    return container_->data(atom_);
}

bool Atom_WX::set_data(const std::vector<UInt8>& data)
{
    return container_->setData(atom_, data);
}

std::optional<std::vector<UInt8>> Atom_WX::atom_data() const
{
    auto copy = container_->copyAtom(atom_);
    if (!copy) {
        platform::developerLog(platform::LogLevel::Warning, kModule, "add_data: QTCopyAtom err=%d", -2);
        return std::nullopt;
    }
    return copy->bytes();
}

std::shared_ptr<Atom_WX> Atom_WX::get_type(const std::string& type)
{
    if (container_->type(atom_) == typeCode(type))
        return shared_from_this();
    for (const auto& child : atoms_) {
        if (auto found = child->get_type(type))
            return found;
    }
    return nullptr;
}

std::string Atom_WX::print(int level) const
{
    std::string lines = std::string(static_cast<std::size_t>(level) * 5, ' ') + " Type:" + type() +
                        " Size:" + size() + " Value:" + value() + "\n";
    for (const auto& child : atoms_)
        lines += child->print(level + 1);
    return lines;
}

std::shared_ptr<AtomContainer_WX> AtomContainer_WX::withQTAtomContainer(QTAtomContainer* container)
{
    if (!container)
        return nullptr;
    auto wrapper = std::make_shared<AtomContainer_WX>();
    wrapper->container_ = container;
    wrapper->build();
    return wrapper;
}

void AtomContainer_WX::build()
{
    atoms_.clear();
    numAtoms_ = static_cast<UInt16>(container_->countChildren(kParentAtomIsContainer));
    for (QTAtom child = container_->nextChild(kParentAtomIsContainer, 0); child != 0;
         child = container_->nextChild(kParentAtomIsContainer, child))
        atoms_.push_back(Atom_WX::withQTAtomContainer_atom(container_, child));
}

std::shared_ptr<Atom_WX> AtomContainer_WX::objectAtIndex(UInt32 index) const
{
    return index < atoms_.size() ? atoms_[index] : nullptr;
}

std::shared_ptr<Atom_WX> AtomContainer_WX::saveChild(const std::string& type) const
{
    const UInt32 save = typeCode("save");
    const UInt32 wanted = typeCode(type);
    for (const auto& atom : atoms_) {
        if (container_->type(atom->atom()) != save)
            continue;
        for (UInt32 index = 0; auto child = atom->objectAtIndex(index); ++index) {
            if (container_->type(child->atom()) == wanted)
                return child;
        }
    }
    return nullptr;
}

std::shared_ptr<Atom_WX> AtomContainer_WX::get_fast() const
{
    return saveChild("fast");
}

std::shared_ptr<Atom_WX> AtomContainer_WX::get_hint() const
{
    return saveChild("hint");
}

bool AtomContainer_WX::set_data_for_type(const std::vector<UInt8>& data, const std::string& type)
{
    for (const auto& atom : atoms_) {
        if (auto found = atom->get_type(type)) {
            const bool set = found->set_data(data);
            build();
            return set;
        }
    }
    return false;
}

std::string AtomContainer_WX::print() const
{
    std::string lines;
    for (const auto& atom : atoms_)
        lines += atom->print(0);
    return lines;
}
