// QuickTime atom containers: a tree of atoms, each with a four-character type, an id and either
// child atoms or a block of data, as movie exporters keep their settings.
//
// Serialised form (big-endian): a 12-byte header (10 reserved bytes, a 2-byte lock count), then
// the root atom of type 'sean', id 1, whose children are the top-level atoms. Every atom starts
// with a 20-byte header: size (header, data and children), type, id, 2 reserved bytes, the child
// count, 4 reserved bytes; a leaf's data follows its header, a parent's children follow its header
// and fill it exactly. An atom reference is the byte offset of its header; 0 names the root.
// Containers from outside are validated whole before use: sizes beyond the parent, sizes below a
// header, child counts that do not fill the parent and nesting deeper than 32 are refused.
#pragma once

#include "platform/cf/types.h"

#include <optional>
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
