#include "ui/posix_expression.h"

#include "ui/logging.h"

PosixExpression::PosixExpression(const std::string& pattern, bool ignoreCase)
{
    const int status = regcomp(&regex_, pattern.c_str(), REG_EXTENDED | (ignoreCase ? REG_ICASE : 0));
    compiled_ = status == 0;
    if (!compiled_) {
        char message[256];
        regerror(status, &regex_, message, sizeof message);
        XBLogError("regular expression does not compile: %s", message);
    }
}

PosixExpression::~PosixExpression()
{
    if (compiled_)
        regfree(&regex_);
}

std::vector<regmatch_t> PosixExpression::firstMatch(const std::string& text) const
{
    std::vector<regmatch_t> groups(regex_.re_nsub + 1);
    if (!compiled_ || regexec(&regex_, text.c_str(), groups.size(), groups.data(), 0) != 0)
        return {};
    return groups;
}

std::optional<std::vector<std::string>> PosixExpression::matchTexts(const std::string& text) const
{
    const std::vector<regmatch_t> groups = firstMatch(text);
    if (groups.empty())
        return std::nullopt;
    std::vector<std::string> texts;
    texts.reserve(groups.size());
    for (const regmatch_t& group : groups)
        texts.push_back(group.rm_so < 0 ? std::string() : text.substr(group.rm_so, group.rm_eo - group.rm_so));
    return texts;
}
