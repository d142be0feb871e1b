// A compiled POSIX extended regular expression (the C library's), for names that users and
// scripts give as patterns and for the lines of pasted reports. A pattern that does not compile is
// logged and matches nothing. Any thread; one expression is used by one thread at a time.
#pragma once

#include <regex.h>

#include <optional>
#include <string>
#include <vector>

class PosixExpression {
public:
    PosixExpression(const std::string& pattern, bool ignoreCase);
    ~PosixExpression();
    PosixExpression(const PosixExpression&) = delete;
    PosixExpression& operator=(const PosixExpression&) = delete;

    bool compiled() const { return compiled_; }
    // The first match and its groups (entry 0 the whole match); empty when nothing matches.
    std::vector<regmatch_t> firstMatch(const std::string& text) const;
    // The texts of the first match and its groups (entry 0 the whole match; a group that took no
    // part is empty); nothing when nothing matches.
    std::optional<std::vector<std::string>> matchTexts(const std::string& text) const;

private:
    regex_t regex_{};
    bool compiled_ = false;
};
