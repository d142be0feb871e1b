#include "atoms.h"

#include "platform/cf/developer_log.h"
#include "platform/cf/string.h"

#include <cstdio>
#include <filesystem>

namespace {

constexpr const char* kModule = "movie/export/atoms";

UInt32 read32(const std::vector<UInt8>& bytes, std::size_t at)
{
    return (UInt32(bytes[at]) << 24) | (UInt32(bytes[at + 1]) << 16) | (UInt32(bytes[at + 2]) << 8) | bytes[at + 3];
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
