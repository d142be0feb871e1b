// Element texts written and read as a stream. The writer makes well-formed XML (with a declaration
// and attributes only where asked), the reader takes it in UTF-8 or in UTF-16 with a
// byte-order mark.
//
// Writer: values are escaped ("&", "<", ">"), a carriage return inside a value is written as a
// character reference so that it reads back as it was, and characters that XML cannot hold
// (controls other than tab, line feed and carriage return; lone surrogates) are left out.
// Reader: a document type declaration is refused (so no entity is ever declared or expanded), and
// every failure says its line, counted from 1. Any thread, one object per thread.
#pragma once

#include "platform/cf/string.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::xml {

class StreamWriter {
public:
    StreamWriter();
    ~StreamWriter();
    StreamWriter(const StreamWriter&) = delete;
    StreamWriter& operator=(const StreamWriter&) = delete;

    void open(std::string_view name);    // "<name>"
    void close();                        // the closing tag of the innermost open element
    // "<name>value</name>"; a null value writes nothing between the tags.
    void element(std::string_view name, CFStringRef value);
    // The same for a value of ASCII characters (numbers).
    void element(std::string_view name, std::string_view ascii);
    void lineEnd();                      // a carriage return between elements
    // A whole document: the declaration (version 1.0, UTF-8), then elements indented by four
    // spaces, one to a line; endDocument closes every element still open.
    void startDocument();
    // "<!DOCTYPE name>" on the line after the declaration; call it right after startDocument.
    void doctype(std::string_view name);
    void endDocument();
    // An attribute of the element just opened (escaped as values are).
    void attribute(std::string_view name, std::string_view utf8);

    // The text so far as UTF-16 (native byte order) preceded by a byte-order mark.
    std::string utf16Bytes() const;
    // The text so far as UTF-8, without a byte-order mark.
    std::string utf8Bytes() const;
    // A new string of the text so far (the caller releases it).
    CFMutableStringRef createString() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

class StreamReader {
public:
    // Reads the bytes, which must outlive the reader.
    explicit StreamReader(std::string_view bytes);
    ~StreamReader();
    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    // Moves to the next start tag inside the element last entered (depth counts from the document):
    // true with name() set, false at the end of that element or on an error. Text and comments
    // between elements are passed over.
    bool nextChild();
    // The name of the element just entered.
    std::string_view name() const { return name_; }
    // True when the name equals the ASCII text, with or without regard to case.
    bool nameIs(std::string_view other, bool ignoringCase = false) const;
    // The text of the element just entered, read to its end tag; an element inside it is an error.
    // A new string (the caller releases it), or null on an error.
    CFStringRef createText();
    // The same text as UTF-8 bytes (as CFStringToUTF8 gives them); false on an error. With inner
    // elements, the element's string value: its own text and that of every element inside it, in
    // document order.
    bool readUTF8(std::string& utf8, bool withInnerElements = false);
    // The same text as a number: the decimal form with an optional sign, fraction and exponent, with
    // blanks around it; false (and an error) for anything else.
    bool readNumber(double& value);
    // Passes over the rest of the element just entered, whatever it holds.
    void skip();

    bool failed() const;
    // The line of the failure, or of the reader's place.
    std::int64_t line() const;
    // What went wrong, in English; empty without a failure.
    std::string error() const;
    // Makes the reader fail at its place with the message.
    void fail(const std::string& message);

private:
    struct State;
    std::unique_ptr<State> state_;
    std::string name_;
};

}  // namespace platform::xml
