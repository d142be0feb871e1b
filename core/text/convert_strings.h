// Conversions of Core Foundation strings to and from UTF-8, property lists as XML text, whole-string
// regular expression matches, and value queries on a parsed XML tree (the XML messages between
// copies of the program). Escaping for HTML: STR__encodeAsHTML and STR__decodeAsHTML
// (core/xml_elements.h). New strings, data and buffers belong to the caller. Any thread.
#pragma once

#include "platform/cf/data.h"
#include "platform/cf/plist.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/xml/xml_tree.h"

// The string's UTF-8 bytes, no terminator; null for null.
CFDataRef STR__CFString_to_UTF8(CFStringRef text);
// The bytes decoded as UTF-8; null for null or bytes that are not UTF-8.
CFStringRef STR__UTF8_to_CFString(CFDataRef data);
CFStringRef STR__UTF8_to_CFString(const char* text);
// A zero-filled buffer of the string's largest UTF-8 size plus one, holding it NUL-terminated;
// freed by the caller with free. Null for null.
char* STR__CFString_to_UTF8_using_char(CFStringRef text);
// The property list's XML text; null when it cannot be written as XML.
CFStringRef STR__CFProperty_to_XML(CFPropertyListRef plist);

// 1 when the pattern's first match (ICU syntax, no options) covers the whole string, else 0; an
// empty or invalid pattern gives 0, an invalid one with a line in the system log.
SInt32 STR__regular_expression_compare(CFStringRef text, CFStringRef pattern);

// The first node, depth first from the node itself, whose string (element name, text) equals name
// exactly; null when none.
const platform::xml::TreeNode* STR__find_string_in_tree(const platform::xml::TreeNode* tree, CFStringRef name);
// 1 when the first node of that name is a direct child of the node, else 0.
SInt32 STR__is_root_node(const platform::xml::TreeNode* tree, CFStringRef name);
// The text of the first node of that name (its first child's string) with 0x04 read as "&" and
// 0x05 as ";"; null when there is no such node or it has no children.
CFStringRef STR__get_node_data(const platform::xml::TreeNode* tree, CFStringRef name);
// Writes nothing; 0.
SInt32 STR__view_tree(const platform::xml::TreeNode* tree, SInt32 depth);
