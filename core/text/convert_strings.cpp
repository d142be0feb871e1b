#include "core/text/convert_strings.h"

#include "platform/appkit/services/process.h"
#include "platform/cf/regular_expression.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using platform::xml::TreeNode;

// The first node named name at or below node, and its depth below the starting node.
const TreeNode* findNode(const TreeNode* node, const std::string& name, int depth, int& foundDepth)
{
    if (node->name == name) {
        foundDepth = depth;
        return node;
    }
    for (const TreeNode* child : node->children)
        if (const TreeNode* found = findNode(child, name, depth + 1, foundDepth))
            return found;
    return nullptr;
}

const TreeNode* findNode(const TreeNode* tree, CFStringRef name, int& depth)
{
    depth = -1;
    return tree && name ? findNode(tree, CFStringToUTF8(name), 0, depth) : nullptr;
}

}  // namespace

CFDataRef STR__CFString_to_UTF8(CFStringRef text)
{
    if (!text)
        return nullptr;
    const std::string bytes = CFStringToUTF8(text);
    return CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size()));
}

CFStringRef STR__UTF8_to_CFString(CFDataRef data)
{
    if (!data)
        return nullptr;
    return CFStringCreateWithBytes(kCFAllocatorDefault, CFDataGetBytePtr(data), CFDataGetLength(data), kCFStringEncodingUTF8, false);
}

CFStringRef STR__UTF8_to_CFString(const char* text)
{
    if (!text)
        return nullptr;
    return CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(text), static_cast<CFIndex>(std::strlen(text)),
                                   kCFStringEncodingUTF8, false);
}

char* STR__CFString_to_UTF8_using_char(CFStringRef text)
{
    if (!text)
        return nullptr;
    const std::string bytes = CFStringToUTF8(text);
    const std::size_t size = std::max<std::size_t>(
        static_cast<std::size_t>(CFStringGetMaximumSizeForEncoding(CFStringGetLength(text), kCFStringEncodingUTF8)), bytes.size()) + 1;
    auto* buffer = static_cast<char*>(std::calloc(size, 1));
    if (buffer)
        std::memcpy(buffer, bytes.data(), bytes.size());
    return buffer;
}

CFStringRef STR__CFProperty_to_XML(CFPropertyListRef plist)
{
    if (!plist)
        return nullptr;
    const CFRef<CFDataRef> xml = CFRef<CFDataRef>::adopt(CFPropertyListCreateData(kCFAllocatorDefault, plist, kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    return STR__UTF8_to_CFString(xml.get());
}

SInt32 STR__regular_expression_compare(CFStringRef text, CFStringRef pattern)
{
    if (!text || !pattern || CFStringGetLength(pattern) == 0)
        return 0;
    CFRange match{};
    std::string error;
    if (!CFRegularExpressionFirstMatch(pattern, text, match, error)) {
        platform::logSystemNotice(("Regular expression error: " + error).c_str());
        return 0;
    }
    return match.location == 0 && match.length == CFStringGetLength(text) ? 1 : 0;
}

const platform::xml::TreeNode* STR__find_string_in_tree(const platform::xml::TreeNode* tree, CFStringRef name)
{
    int depth = 0;
    return findNode(tree, name, depth);
}

SInt32 STR__is_root_node(const platform::xml::TreeNode* tree, CFStringRef name)
{
    int depth = 0;
    return findNode(tree, name, depth) && depth == 1 ? 1 : 0;
}

CFStringRef STR__get_node_data(const platform::xml::TreeNode* tree, CFStringRef name)
{
    int depth = 0;
    const TreeNode* node = findNode(tree, name, depth);
    if (!node || node->children.empty())
        return nullptr;
    std::string text(node->children.front()->name);
    std::replace(text.begin(), text.end(), '\x04', '&');
    std::replace(text.begin(), text.end(), '\x05', ';');
    return CFStringCreateWithUTF8(text);
}

SInt32 STR__view_tree(const platform::xml::TreeNode*, SInt32)
{
    return 0;
}
