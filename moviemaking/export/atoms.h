// Wrappers that find and change single settings in a movie exporter's atom container
// (platform/media/atom_container.h), and the texts that name them.
#pragma once

#include "platform/media/atom_container.h"

#include <memory>
#include <string>
#include <vector>

// The code as text, most significant byte first: bytes 0x20 to 0x7E stand for themselves, any
// other byte is "$" and two lower-case hexadecimal digits. 0 gives "".
std::string OSTypeToNSString(UInt32 code);
// The text of a length-prefixed string; "**NO NAME**" for length 0.
std::string PStringToNSString(const UInt8* pstring);
// Whether the receiver lies at or below the path (standardised components, letter case ignored).
bool isChildOf(const std::string& receiver, const std::string& path);

class Atom_WX : public std::enable_shared_from_this<Atom_WX> {
public:
    // The atom with its children wrapped, recursively; null without a container.
    static std::shared_ptr<Atom_WX> withQTAtomContainer_atom(QTAtomContainer* container, QTAtom atom);

    QTAtomContainer* container() const { return container_; }
    QTAtom atom() const { return atom_; }
    UInt32 count() const { return numAtoms_; }
    std::shared_ptr<Atom_WX> objectAtIndex(UInt32 index) const;
    std::string type() const;
    std::string size() const;    // "-" for a parent, "0" when unreadable, else the data length
    std::string value() const;   // a text for display
    std::optional<std::vector<UInt8>> data() const;
    bool set_data(const std::vector<UInt8>& data);
    // The atom and its children as a serialised container of their own.
    std::optional<std::vector<UInt8>> atom_data() const;
    // Itself when of that type, else the first match depth-first among its children.
    std::shared_ptr<Atom_WX> get_type(const std::string& type);
    // Log lines of the atom and its children, indented by five blanks per level.
    std::string print(int level) const;

private:
    QTAtom atom_ = 0;
    QTAtomContainer* container_ = nullptr;
    std::vector<std::shared_ptr<Atom_WX>> atoms_;
    UInt32 numAtoms_ = 0;
};

class AtomContainer_WX {
public:
    // A snapshot of the container's tree; null without a container. The container must outlive it.
    static std::shared_ptr<AtomContainer_WX> withQTAtomContainer(QTAtomContainer* container);

    UInt32 count() const { return numAtoms_; }
    std::shared_ptr<Atom_WX> objectAtIndex(UInt32 index) const;
    // The "fast" (fast start) and "hint" (streaming hint settings) children of the first top-level
    // "save" atom that has one.
    std::shared_ptr<Atom_WX> get_fast() const;
    std::shared_ptr<Atom_WX> get_hint() const;
    // Gives the first atom of that type the data; false when no atom has the type. The snapshot
    // is taken again afterwards, since later atoms may have moved.
    bool set_data_for_type(const std::vector<UInt8>& data, const std::string& type);
    std::string print() const;

private:
    void build();
    std::shared_ptr<Atom_WX> saveChild(const std::string& type) const;

    QTAtomContainer* container_ = nullptr;
    std::vector<std::shared_ptr<Atom_WX>> atoms_;
    UInt32 numAtoms_ = 0;
};
