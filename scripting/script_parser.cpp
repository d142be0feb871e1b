#include "script_parser.h"

#include "platform/cf/string.h"
#include "core/logging.h"

#include <cstdio>

namespace {

using Tree = STATS__Parser_Tree;
using Slot = std::unique_ptr<STATS__Parser_Tree>;
using RuleToken = STATS__Rules::Token;
using ScanToken = STATS__Scan::Token;

// A value or a chosen subtree goes into an empty slot, else becomes the last child of the slot's node.
void place(Slot& slot, Slot node)
{
    if (!slot)
        slot = std::move(node);
    else if (node)
        slot->add_Link(std::move(node));
}

constexpr std::int32_t kDeadlineCheckSteps = 4096;

}  // namespace

STATS__Parser_Tree::STATS__Parser_Tree() = default;

STATS__Parser_Tree::STATS__Parser_Tree(const RuleToken& function_rule, const ScanToken& token)
    : kind(function), value_kind(function), rule(&function_rule), start(token.start), end(token.end),
      line(token.scan->line())
{
}

STATS__Parser_Tree::STATS__Parser_Tree(double value, const ScanToken& token)
    : kind(number), value_kind(number), number_value(value), start(token.start), end(token.end), line(token.scan->line())
{
}

STATS__Parser_Tree::STATS__Parser_Tree(std::u16string text, const ScanToken& token)
    : kind(string), value_kind(string), string_value(std::move(text)), start(token.start), end(token.end),
      line(token.scan->line())
{
    if (token.type == ScanToken::string) {
        if (start > 0)
            --start;
        ++end;
    } else if (token.type == ScanToken::word && start > 0) {
        --start;
    }
}

STATS__Parser_Tree* STATS__Parser_Tree::get_Link(std::int32_t index) const
{
    if (index < 0 || index >= num_Links())
        throw "Attempt to access STATS__Parser_Tree out of bounds";
    return links_[index].get();
}

void STATS__Parser_Tree::add_Link(Slot child)
{
    if (!child) {
        XBLogWarning("add_Link Tree is NULL");
        return;
    }
    child->parent_ = this;
    links_.push_back(std::move(child));
}

void STATS__Parser_Tree::insert_first_Link(Slot child)
{
    child->parent_ = this;
    links_.insert(links_.begin(), std::move(child));
}

void STATS__Parser_Tree::set_parent()
{
    std::vector<Tree*> pending{this};
    while (!pending.empty()) {
        Tree* node = pending.back();
        pending.pop_back();
        for (const Slot& child : node->links_) {
            child->parent_ = node;
            pending.push_back(child.get());
        }
    }
}

std::u16string_view STATS__Parser_Tree::function_name() const
{
    if (kind != function || !rule)
        return {};
    return rule->rules->getString(*rule).substr(1);
}

bool STATS__Parser_Tree::compare_rule(std::u16string_view name) const
{
    return kind == function && CFStringFoldCase(function_name()) == CFStringFoldCase(name);
}

STATS__Parser_Tree* STATS__Parser_Tree::find_function(std::u16string_view name)
{
    for (Tree* node = this; node; node = node->parent_)
        if (node->compare_rule(name))
            return node->links_.empty() ? nullptr : node->links_.front().get();
    return nullptr;
}

std::int32_t STATS__Parser_Tree::find_left_token() const
{
    const Tree* node = this;
    while (!node->links_.empty())
        node = node->links_.front().get();
    return node->start;
}

std::int32_t STATS__Parser_Tree::find_right_token() const
{
    const Tree* node = this;
    while (!node->links_.empty())
        node = node->links_.back().get();
    return node->end;
}

std::unique_ptr<STATS__Parser_Tree> STATS__Parser_Tree::create_copy() const
{
    auto copy = std::make_unique<Tree>();
    copy->kind = kind;
    copy->value_kind = value_kind;
    copy->number_value = number_value;
    copy->string_value = string_value;
    copy->rule = rule;
    copy->instances_value = instances_value;
    copy->start = start;
    copy->end = end;
    copy->line = line;
    for (const Slot& child : links_)
        copy->add_Link(child->create_copy());
    copy->parent_ = parent_;
    return copy;
}

std::unique_ptr<STATS__Parser_Tree> STATS__Parser_Tree::insert_function_node(Slot node, const RuleToken& rule,
                                                                            const ScanToken& token)
{
    auto function_node = std::make_unique<Tree>(rule, token);
    if (node->kind == function) {
        function_node->add_Link(std::move(node));
        return function_node;
    }
    auto children = std::move(node->links_);
    node->links_.clear();
    function_node->add_Link(std::move(node));
    if (!children.empty()) {
        function_node->search_all_children_and_join_to_node(std::move(children.front()));
        for (std::size_t i = children.size() - 1; i >= 1; --i)
            function_node->search_all_children_and_join_to_node(std::move(children[i]));
    }
    return function_node;
}

void STATS__Parser_Tree::search_all_children_and_join_to_node(Slot child)
{
    if (child->kind == function) {
        insert_first_Link(std::move(child));
        return;
    }
    auto children = std::move(child->links_);
    child->links_.clear();
    insert_first_Link(std::move(child));
    if (children.empty())
        return;
    search_all_children_and_join_to_node(std::move(children.front()));
    for (std::size_t i = children.size() - 1; i >= 1; --i)
        search_all_children_and_join_to_node(std::move(children[i]));
}

STATS__Parser::STATS__Parser(const STATS__Rules& rules, const STATS__Scan& scan,
                             std::optional<std::chrono::steady_clock::time_point> deadline)
    : rules_(rules), scan_(scan), deadline_(deadline)
{
    foldedTokens_.reserve(scan.tokens().size());
    for (const ScanToken& token : scan.tokens())
        foldedTokens_.push_back(token.type == ScanToken::symbol || token.type == ScanToken::word
                                    ? CFStringFoldCase(scan.tokenText(token))
                                    : std::u16string());
}

bool STATS__Parser::parse()
{
    if (scan_.count() == 0)
        return false;
    Slot tree;
    if (!parse_Rule(rules_.program(), 0, scan_.count() - 1, tree, 0))
        return false;
    if (!tree) {
        std::fputs("No tree generated\n", stderr);
        return false;
    }
    tree_ = std::move(tree);
    return true;
}

void STATS__Parser::countStep()
{
    if (calls_ >= kParserMaxSteps || depth_ >= kParserMaxDepth)
        throw TooComplex{};
    ++calls_;
    if (deadline_ && calls_ % kDeadlineCheckSteps == 1 && std::chrono::steady_clock::now() > *deadline_)
        throw TooComplex{};
}

void STATS__Parser::record(const char16_t* message, std::int32_t token, std::int32_t weight)
{
    token = std::min(token, scan_.count() - 1);
    if (error_.state == -1 || weight > error_.weight) {
        error_.message = message;
        error_.weight = weight;
        error_.state = 0;
        error_.start = scan_.tokens()[token].start;
        error_.end = scan_.tokens()[token].end;
    }
    if (frames_.empty())
        return;
    std::optional<Failure>& frame = frames_.back();
    if (!frame || weight > frame->weight)
        frame = Failure{message, token, weight};
}

bool STATS__Parser::parse_Rule(const RuleToken* r, std::int32_t t, std::int32_t n, Slot& s, std::int32_t d)
{
    if (!r) {
        std::fputs("Rule is NULL in STATS__Parser::parse_Rule\n", stderr);
        return false;
    }
    if (t > n && r->type != RuleToken::function)
        return false;
    const auto key = (static_cast<std::uint64_t>(r - rules_.tokens().data()) << 40) |
                     (static_cast<std::uint64_t>(t) << 20) | static_cast<std::uint64_t>(n);
    if (const auto known = failed_.find(key); known != failed_.end()) {
        if (known->second)
            record(known->second->message, known->second->token, d + known->second->weight);
        return false;
    }
    countStep();
    ++depth_;
    frames_.emplace_back();
    const bool parsed = step(r, t, n, s, d);
    --depth_;
    std::optional<Failure> heaviest = frames_.back();
    frames_.pop_back();
    if (heaviest && !frames_.empty() && (!frames_.back() || heaviest->weight > frames_.back()->weight))
        frames_.back() = heaviest;
    if (!parsed && failed_.size() < kParserMaxRemembered) {
        if (heaviest)
            heaviest->weight -= d;
        failed_.emplace(key, heaviest);
    }
    return parsed;
}

bool STATS__Parser::continueAfter(const RuleToken* r, std::int32_t consumed, std::int32_t next, std::int32_t n, Slot& s,
                                  std::int32_t d, const char16_t* message, std::int32_t at, std::int32_t weight)
{
    if (r->right)
        return parse_Rule(r->right, next, n, s, d);
    if (consumed == n)
        return true;
    record(message, at, weight);
    return false;
}

bool STATS__Parser::literalFits(const RuleToken& r, const ScanToken& token) const
{
    if (token.type != ScanToken::symbol && token.type != ScanToken::word)
        return false;
    if (token.end - token.start != r.end - r.start)
        return false;
    const std::size_t index = &token - scan_.tokens().data();
    return foldedTokens_[index] == rules_.foldedLiteral(r);
}

bool STATS__Parser::step(const RuleToken* r, std::int32_t t, std::int32_t n, Slot& s, std::int32_t d)
{
    const std::vector<ScanToken>& tokens = scan_.tokens();
    switch (r->type) {
    case RuleToken::number:
        if (tokens[t].type != ScanToken::number) {
            record(u"expecting number", t, d - 10);
            return false;
        }
        place(s, std::make_unique<Tree>(tokens[t].value, tokens[t]));
        return continueAfter(r, t, t + 1, n, s, d + 30, u"unexpected char after NUM", t, d);
    case RuleToken::string:
        if (tokens[t].type != ScanToken::string) {
            record(u"expecting \"string\"", t, d - 10);
            return false;
        }
        place(s, std::make_unique<Tree>(std::u16string(scan_.tokenText(tokens[t])), tokens[t]));
        return continueAfter(r, t, t + 1, n, s, d + 50, u"Unexpected text", t, d);
    case RuleToken::word:
        if (tokens[t].type != ScanToken::word) {
            record(u"1st letter must be alphabetic", t, d - 10);
            return false;
        }
        place(s, std::make_unique<Tree>(std::u16string(scan_.tokenText(tokens[t])), tokens[t]));
        return continueAfter(r, t, t + 1, n, s, d + 30, u"Unexpected text", t + 1, d);
    case RuleToken::literal:
        if (!literalFits(*r, tokens[t])) {
            record(u"Unexpected text", t, d - 10);
            return false;
        }
        return continueAfter(r, t, t + 1, n, s, d + 60, u"Unexpected text", t, d);
    case RuleToken::line_end:
        if (tokens[t].type == ScanToken::newline && t == n)
            return true;
        record(tokens[t].type == ScanToken::newline ? u"Expected end?" : u"Expected end", t, d);
        return false;
    case RuleToken::program:
        return parse_Rule(r->right, t, n, s, d + 1);
    case RuleToken::alternative: {
        if (!r->left || !r->right) {
            std::fputs(r->left ? "OR does not have right Rule in STATS__Parser::parse_Rule\n"
                               : "OR does not have left Rule in STATS__Parser::parse_Rule\n",
                       stderr);
            return false;
        }
        for (const RuleToken* choice : {r->left, r->right}) {
            Slot fresh;
            if (parse_Rule(choice, t, n, fresh, d)) {
                place(s, std::move(fresh));
                return true;
            }
        }
        return false;
    }
    case RuleToken::rule_name:
        return reference(r, t, n, s, d);
    case RuleToken::function:
        return function(r, t, n, s, d);
    case RuleToken::statements:
        std::fputs("Statements not implemented\n", stderr);
        return false;
    case RuleToken::equals:
    case RuleToken::untyped:
        return false;
    }
    return false;
}

bool STATS__Parser::reference(const RuleToken* r, std::int32_t t, std::int32_t n, Slot& s, std::int32_t d)
{
    const RuleToken* referenced = r->left;
    const RuleToken* rest = r->right;
    if (!referenced || !rest) {
        const RuleToken* only = referenced ? referenced : rest;
        return only && parse_Rule(only, t, n, s, d + 1);
    }
    for (std::int32_t i = t; i <= n; ++i) {
        Slot right;
        if (!parse_Rule(rest, i + 1, n, right, d + 1))
            continue;
        Slot left;
        if (!parse_Rule(referenced->right, t, i, left, d + 1))
            continue;
        if (right) {
            Tree* joined = right.get();
            place(s, std::move(right));
            if (left)
                joined->insert_first_Link(std::move(left));
        } else if (left) {
            place(s, std::move(left));
        }
        return true;
    }
    return false;
}

bool STATS__Parser::touching(std::int32_t t) const
{
    const ScanToken& before = scan_.tokens()[t - 1];
    const ScanToken& after = scan_.tokens()[t];
    if (before.end == after.start)
        return true;
    const bool quoted = before.type == ScanToken::string || after.type == ScanToken::string;
    return quoted && before.end + 1 == after.start;
}

bool STATS__Parser::function(const RuleToken* r, std::int32_t t, std::int32_t n, Slot& s, std::int32_t d)
{
    if (r->end - r->start == 1) {   // "#" alone: the neighbouring tokens touch
        if (t < 1 || t >= scan_.count())
            return false;
        if (!touching(t)) {
            record(u"Unexpected gap", t, d + 100);
            return false;
        }
        return r->right ? parse_Rule(r->right, t, n, s, d + 1) : t > n;
    }
    const ScanToken& token = scan_.tokens()[t < scan_.count() ? t : scan_.count() - 1];
    if (!s)
        s = std::make_unique<Tree>(*r, token);
    else
        s = Tree::insert_function_node(std::move(s), *r, token);
    if (r->right)
        return parse_Rule(r->right, t, n, s, d + 1);
    if (t > n)
        return true;
    record(u"Unexpected text", t, d);
    return false;
}
