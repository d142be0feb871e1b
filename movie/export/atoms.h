// Atom containers: the settings of a movie exporter as a tree of atoms, each with a
// four-character type, an id and either child atoms or a block of data; and the wrappers that
// find and change single settings in them.
//
// Serialised form (big-endian): a 12-byte header (10 reserved bytes, a 2-byte lock count), then
// the root atom of type 'sean', id 1, whose children are the top-level atoms. Every atom starts
// with a 20-byte header: size (header, data and children), type, id, 2 reserved bytes, the child
// count, 4 reserved bytes; a leaf's data follows its header, a parent's children follow its header
// and fill it exactly. An atom reference is the byte offset of its header; 0 names the root.
// Containers from outside are validated whole before use: sizes beyond the parent, sizes below a
// header, child counts that do not fill the parent and nesting deeper than 32 are refused.
#pragma once

#include "platform/cf/base.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

using QTAtom = SInt32;
using QTAtomType = UInt32;
using QTAtomID = SInt32;
inline constexpr QTAtom kParentAtomIsContainer = 0;

class QTAtomContainer {
public:
    QTAtomContainer();   // empty: the root without children
    // None for bytes that are no valid container.
    static std::optional<QTAtomContainer> fromBytes(const UInt8* bytes, std::size_t length);
    const std::vector<UInt8>& bytes() const { return bytes_; }

    SInt16 countChildren(QTAtom parent) const;
    // The child after previous (0: the first); 0 when there is none.
    QTAtom nextChild(QTAtom parent, QTAtom previous) const;
    QTAtomType type(QTAtom atom) const;
    QTAtomID id(QTAtom atom) const;
    // A leaf's data; none for a parent or an unknown reference.
    std::optional<std::vector<UInt8>> data(QTAtom atom) const;
    // Replaces a leaf's data; the sizes of its ancestors follow. References to atoms after it move
    // by the change of length. False for a parent or an unknown reference.
    bool setData(QTAtom atom, const std::vector<UInt8>& data);
    // Appends a leaf (data) or an empty parent (no data) to the parent's children; 0 on failure.
    QTAtom insertChild(QTAtom parent, QTAtomType type, QTAtomID id, const std::optional<std::vector<UInt8>>& data);
    // A new container whose only top-level atom is a copy of the atom with all its children.
    std::optional<QTAtomContainer> copyAtom(QTAtom atom) const;

private:
    bool isAtom(QTAtom atom) const;
    QTAtom resolve(QTAtom atom) const { return atom == kParentAtomIsContainer ? kRootOffset : atom; }
    std::vector<QTAtom> ancestors(QTAtom atom) const;   // root first, the atom itself excluded

    static constexpr QTAtom kRootOffset = 12;
    std::vector<UInt8> bytes_;
};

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
