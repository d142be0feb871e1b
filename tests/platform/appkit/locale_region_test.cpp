// The English name of the country that the user's locale names.
#include "platform/appkit/bundle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets a variable of the environment for the test's life, and puts back what it was.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(LocaleRegion, TheLocalesCountryByItsEnglishName)
{
    const struct {
        const char* lang;
        const char* region;
    } cases[] = {
        {"fr_CA.UTF-8", "Canada"}, {"de_DE@euro", "Germany"}, {"en-GB", "United Kingdom"},
        {"C.UTF-8", ""},           {"POSIX", ""},             {"de", ""},
        {"sr_Latn", ""},
    };
    const ScopedVariable noAll("LC_ALL", nullptr);
    for (const auto& c : cases) {
        const ScopedVariable lang("LANG", c.lang);
        EXPECT_EQ(NSLocale::currentRegionName(), c.region) << c.lang;
    }
}
