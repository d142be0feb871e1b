// A compact, unchangeable copy of the live instances of one row, as whole-timeline undo entries
// hold them in place of the row dictionary's "instances" array: per instance its times, unique
// id, free text, drawing and label paths, with no object of its own. Label paths are kept once in a pool
// and shared by every copy that uses them. Only the timeline reads a copy back
// (Time_Line__::Timeline_Dictionary__Add_a_timeline_row_from_a_dictionary). Main thread only.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/data.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class Time_Line__;
struct row_struct;

// Unchangeable copies of label paths, one per distinct path (string elements only, compared by
// value), so that the instances carrying a label share its path.
class LabelPathPool {
public:
    // The pool's path equal to the live path, copied into the pool the first time.
    CFArrayRef intern(CFArrayRef live);
    // Forgets the paths no copy holds any longer.
    void dropUnused();

private:
    struct Hash {
        std::size_t operator()(CFArrayRef path) const;
    };
    struct Equal {
        bool operator()(CFArrayRef a, CFArrayRef b) const { return CFEqual(a, b); }
    };
    std::unordered_map<CFArrayRef, CFRef<CFArrayRef>, Hash, Equal> paths_;   // keyed by the held path
};

class RowInstancesCopy final : public NSObject {
public:
    struct Instance {
        double start = 0;
        double end = 0;
        CFRef<CFStringRef> note;        // null when the instance has no free text
        CFRef<CFDataRef> drawing;       // null when the instance has no drawing
        std::uint32_t idAt = 0;         // where its id (length byte first) starts in ids_
        std::uint32_t firstLabel = 0;   // its paths in labels_
        std::uint32_t labelCount = 0;
    };

    // A copy of the row's visible instances in slot order, giving those without one a unique id
    // first; its visible labels with a path, in order. The caller releases it.
    static RowInstancesCopy* create(Time_Line__& timeline, SInt32 row, LabelPathPool& pool);
    // The value as a copy, or null when it is something else.
    static const RowInstancesCopy* of(CFTypeRef value);

    const std::vector<Instance>& instances() const { return instances_; }
    ConstStr255Param uniqueID(const Instance& instance) const
    {
        return reinterpret_cast<ConstStr255Param>(ids_.data() + instance.idAt);
    }
    std::span<const CFRef<CFArrayRef>> labels(const Instance& instance) const
    {
        return std::span(labels_).subspan(instance.firstLabel, instance.labelCount);
    }
    // Whether the free texts of the row's visible instances are still those copied: they change
    // in place, unseen by the row's revision.
    bool sameFreeTexts(const row_struct& record) const;

    CFTypeID typeID() const override;
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override { return instances_.size(); }

private:
    RowInstancesCopy() = default;

    std::vector<Instance> instances_;
    std::string ids_;
    std::vector<CFRef<CFArrayRef>> labels_;   // from the pool
};
