// One node of a labels tree: a label and its child nodes in order. A button keeps its alternate
// names as a list of top-level nodes. Nodes are keyed-archived (class "CWLabelsTreeNode": the label
// under "m_label" when there is one, the children under "m_childNodes" when there are any).
// Main thread.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/keyed_archive.h"
#include "platform/cf/string.h"

inline constexpr CFIndex kLabelsTreeMaxDepth = 256;

class CWLabelsTreeNode : public NSObject, public NSCoding {
public:
    // A new node labelled with the translated "New name" and no children; the caller releases it.
    static CWLabelsTreeNode* init();
    // A new node of the label (copied) and the children (copied); the caller releases it.
    static CWLabelsTreeNode* initWithLabel(CFStringRef label, CFArrayRef childNodes);
    static const NSKeyedArchiveClass& archiveClass();

    CFStringRef label() const { return m_label.get(); }
    void setLabel(CFStringRef label);
    // Never null; an array of CWLabelsTreeNode.
    CFArrayRef childNodes() const { return m_childNodes.get(); }
    // Null stores an empty list.
    void setChildNodes(CFArrayRef childNodes);

    // A labels tree as CSV: one row a leaf, a node's label in the column of its depth, on the row
    // of its first leaf, the other cells before a leaf empty. Loading gives a new array of
    // top-level nodes (the caller releases it), or null (reported) when the text is not such a
    // tree or nests deeper than kLabelsTreeMaxDepth; blank rows are ignored.
    static CFArrayRef loadFromCSVLabelsTreeContents(CFStringRef text);
    // The CSV text of the top-level nodes (autoreleased).
    static NSString* saveToCSVLabelsTreeContents(CFArrayRef nodes);
    // Removes the rows (arrays of strings) that have no cells or only empty ones.
    static void removeBlankCSVLines(CFMutableArrayRef rows);

    // A deep copy: the label and every child copied; the caller releases it.
    CWLabelsTreeNode* copyWithZone() const;
    // An equal label and equal children, node by node.
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    CFTypeID typeID() const override;
    const char* classNameForKeyedArchiver() const override { return "CWLabelsTreeNode"; }
    void encodeWithCoder(NSCoder* coder) const override;

private:
    CWLabelsTreeNode() = default;
    static NSObject* decode(NSCoder* decoder);

    CFRef<CFStringRef> m_label;
    CFRef<CFArrayRef> m_childNodes;
};

// A new array of deep copies of the nodes (the caller releases it); an empty array for null.
CFArrayRef CWLabelsTreeCreateCopy(CFArrayRef nodes);
// The nodes of a list of labels tree nodes decoded from the coder under the key: a new array
// (the caller releases it), empty when the key is missing or holds something else.
CFArrayRef CWLabelsTreeCreateFromDecoder(NSCoder* coder, CFStringRef key);
