#include "platform/cf/predicate.h"

#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"

#include <algorithm>
#include <map>
#include <typeinfo>
#include <mutex>
#include <string>

namespace {

constexpr CFTypeID kPredicateTypeID = 0x50524544;    // 'PRED'
constexpr CFTypeID kExpressionTypeID = 0x45585052;   // 'EXPR'

const CFStringRef kExpressionTypeKey = CFSTR("NSExpressionType");
const CFStringRef kConstantKey = CFSTR("NSConstantValue");
const CFStringRef kNameKey = CFSTR("NSName");
const CFStringRef kOperandKey = CFSTR("NSOperand");
const CFStringRef kCompoundTypeKey = CFSTR("NSCompoundPredicateType");
const CFStringRef kSubpredicatesKey = CFSTR("NSSubpredicates");
const CFStringRef kSubqueryPredicateKey = CFSTR("NSPredicate");
const CFStringRef kLeftKey = CFSTR("NSLeftExpression");
const CFStringRef kRightKey = CFSTR("NSRightExpression");
const CFStringRef kOperatorKey = CFSTR("NSPredicateOperatorType");
const CFStringRef kOptionsKey = CFSTR("NSOptions");
const CFStringRef kModifierKey = CFSTR("NSModifier");

CFTypeRef countOf(CFTypeRef value);
bool isString(CFTypeRef value);

struct FunctionTable {
    std::mutex lock;
    std::map<std::u16string, NSExpression::Function> functions{{u"count:", countOf}};
};

CFTypeRef countOf(CFTypeRef value)
{
    auto* array = dynamic_cast<const NSArray*>(static_cast<const NSObject*>(value));
    if (!array)
        return nullptr;
    const SInt64 count = CFArrayGetCount(array);
    return CFAutorelease(CFNumberCreate(nullptr, kCFNumberSInt64Type, &count));
}

FunctionTable& functionTable()
{
    static FunctionTable table;
    return table;
}

// The elements of the array of dictionaries for which the predicate holds, each read under
// "$variable.key" (autoreleased).
CFTypeRef subqueryMatches(CFTypeRef collection, CFStringRef variable, const NSPredicate& predicate)
{
    auto* array = dynamic_cast<const NSArray*>(static_cast<const NSObject*>(collection));
    if (!array)
        return nullptr;
    const std::u16string prefix = u"$" + variable->characters() + u".";
    CFMutableArrayRef matches = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
        CFTypeRef element = CFArrayGetValueAtIndex(array, i);
        if (!element || CFGetTypeID(element) != CFDictionaryGetTypeID())
            continue;
        const auto dictionary = static_cast<CFDictionaryRef>(element);
        auto values = CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        const CFIndex count = CFDictionaryGetCount(dictionary);
        std::vector<const void*> keys(static_cast<size_t>(count));
        std::vector<const void*> entries(static_cast<size_t>(count));
        CFDictionaryGetKeysAndValues(dictionary, keys.data(), entries.data());
        for (CFIndex k = 0; k < count; ++k) {
            if (!isString(keys[k]))
                continue;
            const std::u16string key = prefix + static_cast<CFStringRef>(keys[k])->characters();
            auto name = CFRef<CFStringRef>::adopt(
                CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(key.data()),
                                             static_cast<CFIndex>(key.size())));
            CFDictionarySetValue(values.get(), name.get(), entries[k]);
        }
        if (predicate.evaluateWithObject(values.get()))
            CFArrayAppendValue(matches, element);
    }
    return CFAutorelease(matches);
}

NSExpression::Function registeredFunction(CFStringRef name)
{
    if (!name)
        return nullptr;
    FunctionTable& table = functionTable();
    std::lock_guard guard(table.lock);
    auto found = table.functions.find(name->characters());
    return found == table.functions.end() ? nullptr : found->second;
}

bool isString(CFTypeRef value)
{
    return value && CFGetTypeID(value) == CFStringGetTypeID();
}

std::u16string lowered(CFStringRef text)
{
    auto copy = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text));
    CFStringLowercase(copy.get(), nullptr);
    return copy->characters();
}

// Backtracking match of a LIKE pattern; the star remembers where to resume.
bool like(const std::u16string& text, const std::u16string& pattern)
{
    size_t t = 0;
    size_t p = 0;
    size_t starPattern = std::u16string::npos;
    size_t starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starPattern = ++p;
            starText = t;
            continue;
        }
        if (p < pattern.size()) {
            char16_t wanted = pattern[p];
            bool any = wanted == u'?';
            size_t width = 1;
            if (wanted == u'\\' && p + 1 < pattern.size()) {
                wanted = pattern[p + 1];
                width = 2;
            }
            if (any || wanted == text[t]) {
                p += width;
                ++t;
                continue;
            }
        }
        if (starPattern == std::u16string::npos)
            return false;
        p = starPattern;
        t = ++starText;
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

CFOptionFlags compareOptions(NSComparisonPredicateOptions options)
{
    CFOptionFlags flags = 0;
    if (options & NSCaseInsensitivePredicateOption)
        flags |= kCFCompareCaseInsensitive;
    if (options & NSDiacriticInsensitivePredicateOption)
        flags |= kCFCompareDiacriticInsensitive;
    return flags;
}

bool compareTexts(NSPredicateOperatorType type, CFStringRef left, CFStringRef right, NSComparisonPredicateOptions options)
{
    const CFOptionFlags flags = compareOptions(options);
    const CFRange whole = CFRangeMake(0, CFStringGetLength(left));
    switch (type) {
    case NSGreaterThanPredicateOperatorType:
        return CFStringCompare(left, right, flags) == kCFCompareGreaterThan;
    case NSEqualToPredicateOperatorType:
        return CFStringCompare(left, right, flags) == kCFCompareEqualTo;
    case NSNotEqualToPredicateOperatorType:
        return CFStringCompare(left, right, flags) != kCFCompareEqualTo;
    case NSLikePredicateOperatorType:
        return NSPredicateTextIsLike(left, right, options);
    case NSBeginsWithPredicateOperatorType:
        return CFStringGetLength(right) == 0 ||
               CFStringFindWithOptions(left, right, whole, flags | kCFCompareAnchored, nullptr);
    case NSEndsWithPredicateOperatorType:
        return CFStringGetLength(right) == 0 ||
               CFStringFindWithOptions(left, right, whole, flags | kCFCompareAnchored | kCFCompareBackwards, nullptr);
    case NSContainsPredicateOperatorType:
        return CFStringGetLength(right) == 0 || CFStringFindWithOptions(left, right, whole, flags, nullptr);
    }
    return false;
}

const char* operatorName(NSPredicateOperatorType type)
{
    switch (type) {
    case NSGreaterThanPredicateOperatorType: return ">";
    case NSEqualToPredicateOperatorType: return "==";
    case NSNotEqualToPredicateOperatorType: return "!=";
    case NSLikePredicateOperatorType: return "LIKE";
    case NSBeginsWithPredicateOperatorType: return "BEGINSWITH";
    case NSEndsWithPredicateOperatorType: return "ENDSWITH";
    case NSContainsPredicateOperatorType: return "CONTAINS";
    }
    return nullptr;
}

std::string describe(const NSObject* object)
{
    auto text = CFRef<NSString*>::adopt(object->copyDescription());
    return CFStringToUTF8(text.get());
}

NSString* newString(const std::string& text)
{
    return const_cast<NSString*>(static_cast<const NSString*>(CFStringCreateWithUTF8(text)));
}

std::string quoted(CFStringRef text)
{
    std::string out = "\"";
    for (char c : CFStringToUTF8(text)) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

}  // namespace

bool NSPredicateTextIsLike(CFStringRef text, CFStringRef pattern, NSComparisonPredicateOptions options)
{
    if (!text || !pattern)
        return false;
    if (options & NSCaseInsensitivePredicateOption)
        return like(lowered(text), lowered(pattern));
    return like(text->characters(), pattern->characters());
}

// ---- NSExpression

NSExpression::NSExpression(NSExpressionType type, CFTypeRef constant, CFStringRef name, NSExpression* operand)
    : type_(type), constant_(CFRef<CFTypeRef>::retain(constant)), name_(CFRef<CFStringRef>::retain(name)),
      operand_(CFRef<NSExpression*>::retain(operand)), nodes_(operand ? 1 + operand->nodes_ : 1)
{
}

NSExpression* NSExpression::expressionForConstantValue(CFTypeRef value)
{
    return new NSExpression(NSConstantValueExpressionType, value, nullptr, nullptr);
}

NSExpression* NSExpression::expressionForKeyPath(CFStringRef keyPath)
{
    return keyPath ? new NSExpression(NSKeyPathExpressionType, nullptr, keyPath, nullptr) : nullptr;
}

NSExpression* NSExpression::expressionForFunction(CFStringRef name, NSExpression* operand)
{
    if (!operand || !registeredFunction(name))
        return nullptr;
    return new NSExpression(NSFunctionExpressionType, nullptr, name, operand);
}

NSExpression* NSExpression::expressionForSubquery(NSExpression* collection, CFStringRef variable, NSPredicate* predicate)
{
    if (!collection || !variable || CFStringGetLength(variable) == 0 || !predicate)
        return nullptr;
    auto* subquery = new NSExpression(NSSubqueryExpressionType, nullptr, variable, collection);
    subquery->predicate_ = CFRef<NSObject*>::retain(predicate);
    subquery->nodes_ = NSPredicate::addNodes(subquery->nodes_, predicate->nodeCount());
    return subquery;
}

NSPredicate* NSExpression::predicate() const
{
    return static_cast<NSPredicate*>(predicate_.get());
}

void NSExpression::registerFunction(CFStringRef name, Function function)
{
    FunctionTable& table = functionTable();
    std::lock_guard guard(table.lock);
    table.functions[name->characters()] = function;
}

CFTypeRef NSExpression::expressionValueWithObject(CFDictionaryRef values) const
{
    switch (type_) {
    case NSConstantValueExpressionType:
        return constant_.get();
    case NSKeyPathExpressionType:
        return values ? CFDictionaryGetValue(values, name_.get()) : nullptr;
    case NSFunctionExpressionType:
        return registeredFunction(name_.get())(operand_->expressionValueWithObject(values));
    case NSSubqueryExpressionType:
        return subqueryMatches(operand_->expressionValueWithObject(values), name_.get(), *predicate());
    }
    return nullptr;
}

NSString* NSExpression::copyDescription() const
{
    switch (type_) {
    case NSConstantValueExpressionType:
        if (!constant_)
            return newString("nil");
        return isString(constant_.get()) ? newString(quoted(static_cast<CFStringRef>(constant_.get())))
                                         : static_cast<const NSObject*>(constant_.get())->copyDescription();
    case NSKeyPathExpressionType:
        return newString(CFStringToUTF8(name_.get()));
    case NSFunctionExpressionType:
        return newString("FUNCTION(" + describe(operand_.get()) + ", " + quoted(name_.get()) + ")");
    case NSSubqueryExpressionType:
        return newString("SUBQUERY(" + describe(operand_.get()) + ", $" + CFStringToUTF8(name_.get()) + ", " +
                         describe(predicate_.get()) + ")");
    }
    return newString("");
}

bool NSExpression::isEqual(const NSObject* other) const
{
    auto* expression = dynamic_cast<const NSExpression*>(other);
    if (!expression || expression->type_ != type_)
        return false;
    auto same = [](CFTypeRef a, CFTypeRef b) { return a == b || (a && b && CFEqual(a, b)); };
    return same(constant_.get(), expression->constant_.get()) && same(name_.get(), expression->name_.get()) &&
           same(operand_.get(), expression->operand_.get()) && same(predicate_.get(), expression->predicate_.get());
}

CFHashCode NSExpression::hash() const
{
    return static_cast<CFHashCode>(type_) ^ (name_ ? CFHash(name_.get()) : 0) ^ (constant_ ? CFHash(constant_.get()) : 0);
}

CFTypeID NSExpression::typeID() const
{
    return kExpressionTypeID;
}

void NSExpression::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeInt64_forKey(type_, kExpressionTypeKey);
    coder->encodeObject_forKey(static_cast<const NSObject*>(constant_.get()), kConstantKey);
    coder->encodeObject_forKey(name_.get(), kNameKey);
    coder->encodeObject_forKey(operand_.get(), kOperandKey);
    if (predicate_)
        coder->encodeObject_forKey(predicate_.get(), kSubqueryPredicateKey);
}

NSObject* NSExpression::decode(NSCoder* decoder)
{
    const SInt64 type = decoder->decodeInt64ForKey(kExpressionTypeKey);
    auto* name = static_cast<CFStringRef>(decoder->decodeObjectOfClass_forKey(kNSStringArchiveClass, kNameKey));
    switch (type) {
    case NSConstantValueExpressionType:
        return expressionForConstantValue(
            decoder->decodeObjectOfClasses_forKey({&kNSStringArchiveClass, &kNSNumberArchiveClass}, kConstantKey));
    case NSKeyPathExpressionType:
        return expressionForKeyPath(name);
    case NSFunctionExpressionType:
        return expressionForFunction(name, static_cast<NSExpression*>(decoder->decodeObjectOfClass_forKey(archiveClass(), kOperandKey)));
    case NSSubqueryExpressionType: {
        auto* collection = static_cast<NSExpression*>(decoder->decodeObjectOfClass_forKey(archiveClass(), kOperandKey));
        NSExpression* subquery =
            expressionForSubquery(collection, name, NSPredicate::decodePredicate(decoder, kSubqueryPredicateKey));
        if (!subquery) {
            decoder->failDecoding("malformed subquery");
        } else if (subquery->nodeCount() > kPredicateMaxDecodedNodes) {
            subquery->release();
            subquery = nullptr;
            decoder->failDecoding("predicate too large");
        }
        return subquery;
    }
    }
    decoder->failDecoding("unknown expression type");
    return nullptr;
}

const NSKeyedArchiveClass& NSExpression::archiveClass()
{
    static const NSKeyedArchiveClass expressionClass{"NSExpression", &NSExpression::decode};
    return expressionClass;
}

// ---- NSPredicate

size_t NSPredicate::addNodes(size_t a, size_t b)
{
    return std::min(a + b, kPredicateMaxDecodedNodes + 1);
}

NSPredicate* NSPredicate::predicateWithValue(bool value)
{
    return new NSPredicate(value);
}

bool NSPredicate::evaluateWithObject(CFDictionaryRef) const
{
    return value_;
}

NSString* NSPredicate::copyDescription() const
{
    return newString(value_ ? "TRUEPREDICATE" : "FALSEPREDICATE");
}

bool NSPredicate::isEqual(const NSObject* other) const
{
    return other && typeid(*other) == typeid(NSPredicate) && static_cast<const NSPredicate*>(other)->value_ == value_;
}

CFHashCode NSPredicate::hash() const
{
    return value_ ? 1 : 0;
}

CFTypeID NSPredicate::typeID() const
{
    return kPredicateTypeID;
}

const char* NSPredicate::classNameForKeyedArchiver() const
{
    return value_ ? "NSTruePredicate" : "NSFalsePredicate";
}

NSObject* NSPredicate::decodeTrue(NSCoder*)
{
    return predicateWithValue(true);
}

NSObject* NSPredicate::decodeFalse(NSCoder*)
{
    return predicateWithValue(false);
}

std::initializer_list<const NSKeyedArchiveClass*> NSPredicate::archiveClasses()
{
    static const NSKeyedArchiveClass trueClass{"NSTruePredicate", &NSPredicate::decodeTrue};
    static const NSKeyedArchiveClass falseClass{"NSFalsePredicate", &NSPredicate::decodeFalse};
    static const std::initializer_list<const NSKeyedArchiveClass*> classes{
        &trueClass, &falseClass, &NSCompoundPredicate::archiveClass(), &NSComparisonPredicate::archiveClass()};
    return classes;
}

NSPredicate* NSPredicate::decodePredicate(NSCoder* decoder, CFStringRef key)
{
    return dynamic_cast<NSPredicate*>(decoder->decodeObjectOfClasses_forKey(archiveClasses(), key));
}

// ---- NSCompoundPredicate

NSCompoundPredicate* NSCompoundPredicate::initWithType_subpredicates(NSCompoundPredicateType type,
                                                                     const std::vector<NSPredicate*>& subpredicates)
{
    if (type != NSNotPredicateType && type != NSAndPredicateType && type != NSOrPredicateType)
        return nullptr;
    if (type == NSNotPredicateType && subpredicates.size() != 1)
        return nullptr;
    auto* compound = new NSCompoundPredicate(type);
    for (NSPredicate* predicate : subpredicates) {
        if (!predicate) {
            compound->release();
            return nullptr;
        }
        compound->subpredicates_.push_back(CFRef<NSPredicate*>::retain(predicate));
        compound->nodes_ = addNodes(compound->nodes_, predicate->nodeCount());
    }
    return compound;
}

bool NSCompoundPredicate::evaluateWithObject(CFDictionaryRef values) const
{
    switch (type_) {
    case NSNotPredicateType:
        return !subpredicates_.front()->evaluateWithObject(values);
    case NSAndPredicateType:
        for (const auto& predicate : subpredicates_)
            if (!predicate->evaluateWithObject(values))
                return false;
        return true;
    case NSOrPredicateType:
        for (const auto& predicate : subpredicates_)
            if (predicate->evaluateWithObject(values))
                return true;
        return false;
    }
    return false;
}

NSString* NSCompoundPredicate::copyDescription() const
{
    if (type_ == NSNotPredicateType)
        return newString("NOT " + describe(subpredicates_.front().get()));
    std::string text;
    const char* joiner = type_ == NSAndPredicateType ? " AND " : " OR ";
    for (const auto& predicate : subpredicates_)
        text += (text.empty() ? "" : joiner) + describe(predicate.get());
    return newString(subpredicates_.size() > 1 ? "(" + text + ")" : text);
}

bool NSCompoundPredicate::isEqual(const NSObject* other) const
{
    auto* compound = dynamic_cast<const NSCompoundPredicate*>(other);
    if (!compound || compound->type_ != type_ || compound->subpredicates_.size() != subpredicates_.size())
        return false;
    for (size_t i = 0; i < subpredicates_.size(); ++i)
        if (!subpredicates_[i]->isEqual(compound->subpredicates_[i].get()))
            return false;
    return true;
}

CFHashCode NSCompoundPredicate::hash() const
{
    return static_cast<CFHashCode>(type_) * 31 + subpredicates_.size();
}

void NSCompoundPredicate::encodeWithCoder(NSCoder* coder) const
{
    std::vector<const void*> values;
    for (const auto& predicate : subpredicates_)
        values.push_back(predicate.get());
    auto array = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, values.data(), static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks));
    coder->encodeInt64_forKey(type_, kCompoundTypeKey);
    coder->encodeObject_forKey(array.get(), kSubpredicatesKey);
}

NSObject* NSCompoundPredicate::decode(NSCoder* decoder)
{
    std::vector<const NSKeyedArchiveClass*> allowed(archiveClasses());
    allowed.push_back(&kNSArrayArchiveClass);
    auto* array = dynamic_cast<const NSArray*>(decoder->decodeObjectOfClasses_forKey(
        {allowed[0], allowed[1], allowed[2], allowed[3], allowed[4]}, kSubpredicatesKey));
    if (!array) {
        decoder->failDecoding("compound without subpredicates");
        return nullptr;
    }
    std::vector<NSPredicate*> subpredicates;
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i)
        subpredicates.push_back(dynamic_cast<NSPredicate*>(static_cast<NSObject*>(const_cast<void*>(CFArrayGetValueAtIndex(array, i)))));
    auto type = static_cast<NSCompoundPredicateType>(decoder->decodeInt64ForKey(kCompoundTypeKey));
    NSCompoundPredicate* compound = initWithType_subpredicates(type, subpredicates);
    if (!compound) {
        decoder->failDecoding("malformed compound predicate");
    } else if (compound->nodeCount() > kPredicateMaxDecodedNodes) {
        compound->release();
        compound = nullptr;
        decoder->failDecoding("predicate too large");
    }
    return compound;
}

const NSKeyedArchiveClass& NSCompoundPredicate::archiveClass()
{
    static const NSKeyedArchiveClass compoundClass{"NSCompoundPredicate", &NSCompoundPredicate::decode};
    return compoundClass;
}

// ---- NSComparisonPredicate

NSComparisonPredicate* NSComparisonPredicate::initWithLeftExpression(NSExpression* left, NSExpression* right,
                                                                     NSComparisonPredicateModifier modifier,
                                                                     NSPredicateOperatorType type,
                                                                     NSComparisonPredicateOptions options)
{
    if (!left || !right || !operatorName(type) || modifier < NSDirectPredicateModifier || modifier > NSAnyPredicateModifier)
        return nullptr;
    auto* comparison = new NSComparisonPredicate;
    comparison->left_ = CFRef<NSExpression*>::retain(left);
    comparison->right_ = CFRef<NSExpression*>::retain(right);
    comparison->modifier_ = modifier;
    comparison->operator_ = type;
    comparison->options_ = options & (NSCaseInsensitivePredicateOption | NSDiacriticInsensitivePredicateOption);
    comparison->nodes_ = addNodes(1, addNodes(left->nodeCount(), right->nodeCount()));
    return comparison;
}

bool NSComparisonPredicate::compare(CFTypeRef left, CFTypeRef right) const
{
    if (isString(left) && isString(right))
        return compareTexts(operator_, static_cast<CFStringRef>(left), static_cast<CFStringRef>(right), options_);
    const auto isNumber = [](CFTypeRef value) { return value && CFGetTypeID(value) == CFNumberGetTypeID(); };
    if (operator_ == NSGreaterThanPredicateOperatorType && isNumber(left) && isNumber(right)) {
        double a = 0;
        double b = 0;
        CFNumberGetValue(static_cast<CFNumberRef>(left), kCFNumberDoubleType, &a);
        CFNumberGetValue(static_cast<CFNumberRef>(right), kCFNumberDoubleType, &b);
        return a > b;
    }
    if (operator_ == NSEqualToPredicateOperatorType)
        return left == right || (left && right && CFEqual(left, right));
    if (operator_ == NSNotEqualToPredicateOperatorType)
        return !(left == right || (left && right && CFEqual(left, right)));
    return false;
}

bool NSComparisonPredicate::evaluateWithObject(CFDictionaryRef values) const
{
    CFTypeRef left = left_->expressionValueWithObject(values);
    CFTypeRef right = right_->expressionValueWithObject(values);
    if (modifier_ == NSDirectPredicateModifier)
        return compare(left, right);
    auto* array = dynamic_cast<const NSArray*>(static_cast<const NSObject*>(left));
    if (!array)
        return false;
    const bool any = modifier_ == NSAnyPredicateModifier;
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i)
        if (compare(CFArrayGetValueAtIndex(array, i), right) == any)
            return any;
    return !any;
}

NSString* NSComparisonPredicate::copyDescription() const
{
    std::string text;
    if (modifier_ == NSAnyPredicateModifier)
        text = "ANY ";
    else if (modifier_ == NSAllPredicateModifier)
        text = "ALL ";
    text += describe(left_.get()) + " " + operatorName(operator_);
    if (options_) {
        text += "[";
        if (options_ & NSCaseInsensitivePredicateOption)
            text += "c";
        if (options_ & NSDiacriticInsensitivePredicateOption)
            text += "d";
        text += "]";
    }
    return newString(text + " " + describe(right_.get()));
}

bool NSComparisonPredicate::isEqual(const NSObject* other) const
{
    auto* comparison = dynamic_cast<const NSComparisonPredicate*>(other);
    return comparison && comparison->operator_ == operator_ && comparison->options_ == options_ &&
           comparison->modifier_ == modifier_ && left_->isEqual(comparison->left_.get()) &&
           right_->isEqual(comparison->right_.get());
}

CFHashCode NSComparisonPredicate::hash() const
{
    return left_->hash() * 31 + right_->hash() + static_cast<CFHashCode>(operator_);
}

void NSComparisonPredicate::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeObject_forKey(left_.get(), kLeftKey);
    coder->encodeObject_forKey(right_.get(), kRightKey);
    coder->encodeInt64_forKey(operator_, kOperatorKey);
    coder->encodeInt64_forKey(options_, kOptionsKey);
    coder->encodeInt64_forKey(modifier_, kModifierKey);
}

NSObject* NSComparisonPredicate::decode(NSCoder* decoder)
{
    auto* left = static_cast<NSExpression*>(decoder->decodeObjectOfClass_forKey(NSExpression::archiveClass(), kLeftKey));
    auto* right = static_cast<NSExpression*>(decoder->decodeObjectOfClass_forKey(NSExpression::archiveClass(), kRightKey));
    NSComparisonPredicate* comparison = initWithLeftExpression(
        left, right, static_cast<NSComparisonPredicateModifier>(decoder->decodeInt64ForKey(kModifierKey)),
        static_cast<NSPredicateOperatorType>(decoder->decodeInt64ForKey(kOperatorKey)),
        static_cast<NSComparisonPredicateOptions>(decoder->decodeInt64ForKey(kOptionsKey)));
    if (!comparison)
        decoder->failDecoding("malformed comparison predicate");
    return comparison;
}

const NSKeyedArchiveClass& NSComparisonPredicate::archiveClass()
{
    static const NSKeyedArchiveClass comparisonClass{"NSComparisonPredicate", &NSComparisonPredicate::decode};
    return comparisonClass;
}
