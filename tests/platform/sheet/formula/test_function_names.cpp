// Finding a function by the name a formula gives it: every function of the table in any letter case, and
// nothing for a name that is only close to one.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/sheet/formula/formula.h"
#include "platform/sheet/formula/function_table.h"

namespace lf {
namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Whatever FunctionNamed finds must carry that very name.
void ExpectNoneOrNamed(const std::string& name) {
  const SheetFunction* found = FunctionNamed(name);
  if (found) {
    EXPECT_TRUE(SameLetters(name, found->name)) << name << " found " << found->name;
  }
}

TEST(FunctionNames, FindsEveryFunctionInAnyCaseAndNothingNearby) {
  for (std::size_t i = 1; i < kFunctionCount; ++i) {
    const SheetFunction& f = FunctionOf(static_cast<Fn>(i));
    const std::string name = f.name;
    SCOPED_TRACE(name);
    EXPECT_EQ(FunctionNamed(name), &f);
    EXPECT_EQ(FunctionNamed(Lower(name)), &f);
    std::string mixed = Lower(name);
    mixed[0] = name[0];
    EXPECT_EQ(FunctionNamed(mixed), &f);
    ExpectNoneOrNamed(name + "X");
    ExpectNoneOrNamed("X" + name);
    ExpectNoneOrNamed(name.substr(0, name.size() - 1));
  }
  for (const char* unknown : {"", "VLOOKUPS", "CONCATENATES", "SUMM", "V\xC3\x9CLOOKUP", "S\xC3\x9CM"})
    EXPECT_EQ(FunctionNamed(unknown), nullptr) << unknown;
}

}  // namespace
}  // namespace lf
