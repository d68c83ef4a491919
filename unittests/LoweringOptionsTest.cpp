//===- LoweringOptionsTest.cpp - SystemVerilog lowering options tests -----===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/LoweringOptions.h"

#include "IRTestSupport.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"

#include "gtest/gtest.h"

#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace korvi;
using Options = LoweringOptions;

namespace {
/// Every field, in declaration order, so that whole option sets compare (and
/// print on failure) at once.
auto fieldsOf(const Options &o) {
  // A tuple gives equality and readable failure output without the options type needing either.
  // The style enum goes in as an int so that gtest prints a number for it. A field left out of
  // this list is invisible to the whole-set comparisons below, so a new option has to be added
  // here too.
  return std::make_tuple(
      o.noAlwaysComb, o.exprInEventControl, o.disallowPackedArrays,
      o.disallowPackedStructAssignments, o.disallowLocalVariables,
      o.verifLabels, o.maximumNumberOfTermsPerExpression, o.emittedLineLength,
      o.explicitBitcast, o.emitReplicatedOpsToHeader,
      static_cast<int>(o.locationInfoStyle), o.disallowPortDeclSharing,
      o.printDebugInfo, o.disallowMuxInlining, o.wireSpillingHeuristicSet,
      o.wireSpillingNamehintTermLimit, o.disallowExpressionInliningInPorts,
      o.mitigateVivadoArrayIndexConstPropBug, o.emitWireInPorts,
      o.emitBindComments, o.omitVersionComment, o.caseInsensitiveKeywords,
      o.emitVerilogLocations, o.fixUpEmptyModules, o.disallowClockedAssertions,
      o.disallowDeclAssignments, o.alwaysEmitBeginEnd);
}

/// Parses `text` on top of `options` and returns the messages, in order.
std::vector<std::string> parseInto(Options &options, llvm::StringRef text) {
  // Messages are rendered to std::string inside the callback because a Twine may point at
  // temporaries that are gone once the callback returns. An empty result therefore means that the
  // text was accepted without complaint.
  std::vector<std::string> messages;
  options.parse(
      text, [&](llvm::Twine message) { messages.push_back(message.str()); });
  return messages;
}

// Pairs an option's text with a pointer to its member, so that loops can set or read the field
// through options.*field. The same text serves as parser input, as expected output and as the
// label in failure messages.
struct Flag {
  const char *name;
  bool Options::*field;
};

/// The boolean options in the order of the canonical string.
const Flag kFlags[] = {
    {"noAlwaysComb", &Options::noAlwaysComb},
    {"exprInEventControl", &Options::exprInEventControl},
    {"disallowPackedArrays", &Options::disallowPackedArrays},
    {"disallowPackedStructAssignments",
     &Options::disallowPackedStructAssignments},
    {"disallowLocalVariables", &Options::disallowLocalVariables},
    {"verifLabels", &Options::verifLabels},
    {"explicitBitcast", &Options::explicitBitcast},
    {"emitReplicatedOpsToHeader", &Options::emitReplicatedOpsToHeader},
    {"disallowPortDeclSharing", &Options::disallowPortDeclSharing},
    {"printDebugInfo", &Options::printDebugInfo},
    {"disallowExpressionInliningInPorts",
     &Options::disallowExpressionInliningInPorts},
    {"disallowMuxInlining", &Options::disallowMuxInlining},
    {"mitigateVivadoArrayIndexConstPropBug",
     &Options::mitigateVivadoArrayIndexConstPropBug},
    {"emitWireInPorts", &Options::emitWireInPorts},
    {"emitBindComments", &Options::emitBindComments},
    {"omitVersionComment", &Options::omitVersionComment},
    {"caseInsensitiveKeywords", &Options::caseInsensitiveKeywords},
    {"emitVerilogLocations", &Options::emitVerilogLocations},
    {"fixUpEmptyModules", &Options::fixUpEmptyModules},
    {"disallowClockedAssertions", &Options::disallowClockedAssertions},
    {"disallowDeclAssignments", &Options::disallowDeclAssignments},
    {"alwaysEmitBeginEnd", &Options::alwaysEmitBeginEnd},
};

/// An option set with every option away from its default.
Options allOptionsChanged() {
  // The flags start out false, so setting them to true moves each one off its default. The numbers
  // differ from the defaults 256, 90 and 3, and the term limit is 0 to show that zero is printed
  // as a real value and not taken for "unset".
  Options options;
  for (const Flag &flag : kFlags)
    options.*flag.field = true;
  options.maximumNumberOfTermsPerExpression = 1000;
  options.emittedLineLength = 120;
  options.locationInfoStyle = Options::WrapInAtSquareBracket;
  options.wireSpillingHeuristicSet = Options::SpillLargeTermsWithNamehints;
  options.wireSpillingNamehintTermLimit = 0;
  return options;
}

// Pins the defaults that later tests repeat as literals, such as 90 and 256 in NumberValues.
// Printing skips fields that equal their default, so changing a default also changes which strings
// are canonical.
TEST(LoweringOptionsTest, DefaultsPrintNothing) {
  Options options;
  EXPECT_EQ(options.maximumNumberOfTermsPerExpression, 256u);
  EXPECT_EQ(options.emittedLineLength, 90u);
  EXPECT_EQ(options.locationInfoStyle, Options::Plain);
  EXPECT_EQ(options.wireSpillingHeuristicSet, 0u);
  EXPECT_EQ(options.wireSpillingNamehintTermLimit, 3u);
  for (const Flag &flag : kFlags)
    EXPECT_FALSE(options.*flag.field) << flag.name;
  EXPECT_EQ(options.toString(), "");
}

// Comparing the whole field tuple, not just the one flag, catches a name that is wired to the
// wrong field or that touches a second one.
TEST(LoweringOptionsTest, EachFlagSetsOnlyItsFieldAndPrintsItsName) {
  for (const Flag &flag : kFlags) {
    Options options;
    EXPECT_TRUE(parseInto(options, flag.name).empty()) << flag.name;
    Options expected;
    expected.*flag.field = true;
    EXPECT_EQ(fieldsOf(options), fieldsOf(expected)) << flag.name;
    EXPECT_EQ(options.toString(), flag.name);
  }
}

// Each row gives the input, the canonical text printed afterwards and the exact messages in order.
// Output order is fixed and does not follow the input: "alwaysEmitBeginEnd,noAlwaysComb" prints
// noAlwaysComb first.
TEST(LoweringOptionsTest, ItemSyntax) {
  struct Case {
    const char *input;
    const char *printed;
    std::vector<std::string> messages;
  } cases[] = {
      {"", "", {}},
      {" , ,\t,", "", {}},
      {",,,", "", {}},
      {" noAlwaysComb ", "noAlwaysComb", {}},
      {",noAlwaysComb,", "noAlwaysComb", {}},
      {" \t\n\v\f\rnoAlwaysComb \t\n\v\f\r", "noAlwaysComb", {}},
      {"noAlwaysComb,noAlwaysComb", "noAlwaysComb", {}},
      {"alwaysEmitBeginEnd,noAlwaysComb",
       "noAlwaysComb,alwaysEmitBeginEnd",
       {}},
      // Names are exact and whole, and inner whitespace stays.
      {"NoAlwaysComb", "", {"unknown style option 'NoAlwaysComb'"}},
      {"noAlwaysComb=1", "", {"unknown style option 'noAlwaysComb=1'"}},
      {"no AlwaysComb", "", {"unknown style option 'no AlwaysComb'"}},
      {"emittedLineLength", "", {"unknown style option 'emittedLineLength'"}},
      {"emittedLineLength = 80",
       "",
       {"unknown style option 'emittedLineLength = 80'"}},
      // The message quotes the trimmed item.
      {"\t foo \n", "", {"unknown style option 'foo'"}},
      // One message per faulty item; the items around them still apply.
      {"foo,noAlwaysComb, bar,emittedLineLength=x,verifLabels",
       "noAlwaysComb,verifLabels",
       {"unknown style option 'foo'", "unknown style option 'bar'",
        "expected integer source width"}},
      // The later valued item wins.
      {"emittedLineLength=100,emittedLineLength=120",
       "emittedLineLength=120",
       {}},
      {"locationInfoStyle=none,locationInfoStyle=plain", "", {}},
  };
  // A fresh set per row keeps one input from affecting the next. In the last row the style goes to
  // none and then back to plain, which is the default, so two accepted items leave nothing to
  // print.
  for (const Case &c : cases) {
    Options options;
    EXPECT_EQ(parseInto(options, c.input), c.messages) << c.input;
    EXPECT_EQ(options.toString(), c.printed) << c.input;
  }
}

// Runs each value against each numeric key, since the three keys share the same number syntax and
// differ only in field, default and message.
TEST(LoweringOptionsTest, NumberValues) {
  // The key text includes the "=", because without it the item would be reported as an unknown
  // option. The default is kept here because it is what a rejected value leaves in the field.
  struct Key {
    const char *key;
    unsigned Options::*field;
    unsigned defaultValue;
    const char *message;
  } keys[] = {
      {"emittedLineLength=", &Options::emittedLineLength, 90,
       "expected integer source width"},
      {"maximumNumberOfTermsPerExpression=",
       &Options::maximumNumberOfTermsPerExpression, 256,
       "expected integer source width"},
      {"wireSpillingNamehintTermLimit=",
       &Options::wireSpillingNamehintTermLimit, 3,
       "expected integer for number of namehint heurstic term limit"},
  };
  // An unset result means that the value is rejected. Only plain decimal digits count: "0080" is
  // 80 and not octal, while signs, prefixes and exponents fail. 4294967295 is the largest 32-bit
  // unsigned value and 4294967296 is one too many. 18446744073709551616 is 2 to the 64th, which
  // would wrap to 0 in a 64-bit accumulator that missed the overflow.
  struct Value {
    const char *text;
    std::optional<unsigned> parsed;
  } values[] = {
      {"0", 0u},
      {"80", 80u},
      {"0080", 80u},
      {"4294967295", 4294967295u},
      {"004294967295", 4294967295u},
      {"4294967296", std::nullopt},
      {"18446744073709551616", std::nullopt},
      {"", std::nullopt},
      {"+80", std::nullopt},
      {"-1", std::nullopt},
      {"0x50", std::nullopt},
      {"0b1", std::nullopt},
      {"abc", std::nullopt},
      {"80abc", std::nullopt},
      {" 80", std::nullopt},
      {"8 0", std::nullopt},
      {"1e3", std::nullopt},
  };
  for (const Key &key : keys) {
    for (const Value &value : values) {
      // Trimming applies to the whole item and not to the part after "=". For the value " 80" the
      // item becomes "emittedLineLength= 80", whose inner space reaches the number check and makes
      // it fail.
      std::string item = std::string(key.key) + value.text;
      // Start away from the default so that a reset is visible.
      Options options;
      options.*key.field = 12345;
      // Copied after the field is set, so the only difference allowed between the two sets is the
      // field named by the key.
      Options expected = options;
      // A bad number resets the field to its default and does not keep the earlier value: with
      // 12345 in place, "emittedLineLength=-1" leaves 90. Styles and heuristics behave
      // differently, as the next tests show.
      expected.*key.field = value.parsed.value_or(key.defaultValue);
      std::vector<std::string> expectedMessages;
      if (!value.parsed)
        expectedMessages.push_back(key.message);
      EXPECT_EQ(parseInto(options, item), expectedMessages) << item;
      EXPECT_EQ(fieldsOf(options), fieldsOf(expected)) << item;
    }
  }
}

// Style names must match exactly, including case, and the numeric value of an enumerator is not
// accepted in place of its name.
TEST(LoweringOptionsTest, LocationStyleValues) {
  struct Case {
    const char *item;
    std::optional<Options::LocationInfoStyle> parsed;
  } cases[] = {
      {"locationInfoStyle=plain", Options::Plain},
      {"locationInfoStyle=wrapInAtSquareBracket",
       Options::WrapInAtSquareBracket},
      {"locationInfoStyle=none", Options::None},
      {"locationInfoStyle=None", std::nullopt},
      {"locationInfoStyle=", std::nullopt},
      {"locationInfoStyle= none", std::nullopt},
      {"locationInfoStyle=nonee", std::nullopt},
      {"locationInfoStyle=2", std::nullopt},
  };
  // Two starting styles are needed to tell the outcomes apart. Starting from None shows that a bad
  // value does not fall back to the default Plain, and starting from Plain shows that "none"
  // really changes the field.
  for (const Case &c : cases) {
    // A bad style leaves the previous one in place.
    for (Options::LocationInfoStyle before : {Options::Plain, Options::None}) {
      Options options;
      options.locationInfoStyle = before;
      std::vector<std::string> expectedMessages;
      if (!c.parsed)
        expectedMessages.push_back(
            "expected 'plain', 'wrapInAtSquareBracket', or 'none'");
      EXPECT_EQ(parseInto(options, c.item), expectedMessages) << c.item;
      EXPECT_EQ(options.locationInfoStyle, c.parsed.value_or(before)) << c.item;
    }
  }
}

// A heuristic item adds its bit to the set and does not overwrite it: 0b110 combined with the
// named bit 0b001 gives 0b111. Bits that are already set survive, even those that have no name.
TEST(LoweringOptionsTest, HeuristicValues) {
  Options options;
  options.wireSpillingHeuristicSet = 0b110;
  EXPECT_TRUE(
      parseInto(options, "wireSpillingHeuristic=spillLargeTermsWithNamehints")
          .empty());
  EXPECT_EQ(options.wireSpillingHeuristicSet, 0b111u);

  for (const char *item :
       {"wireSpillingHeuristic=", "wireSpillingHeuristic=SpillLargeTerms",
        "wireSpillingHeuristic=spillLargeTermsWithNamehints2",
        "wireSpillingHeuristic=1"}) {
    // This set shadows the outer one, so each bad item starts from 0b100 alone. A rejected name
    // must neither clear that bit nor add another.
    Options options;
    options.wireSpillingHeuristicSet = 0b100;
    EXPECT_EQ(
        parseInto(options, item),
        std::vector<std::string>{"expected ''spillLargeTermsWithNamehints'"})
        << item;
    EXPECT_EQ(options.wireSpillingHeuristicSet, 0b100u) << item;
  }
}

// The constructor takes the same kind of callback as parse and carries on after a faulty item, so
// the line length that follows "bogus" still takes effect.
TEST(LoweringOptionsTest, ConstructorParsesOnTopOfDefaults) {
  std::vector<std::string> messages;
  Options options(
      "noAlwaysComb,bogus,emittedLineLength=100",
      [&](llvm::Twine message) { messages.push_back(message.str()); });
  EXPECT_EQ(messages, std::vector<std::string>{"unknown style option 'bogus'"});
  EXPECT_EQ(options.toString(), "noAlwaysComb,emittedLineLength=100");

  // A later parse adds to the set and leaves unnamed fields alone.
  EXPECT_TRUE(parseInto(options, "verifLabels").empty());
  EXPECT_EQ(options.toString(),
            "noAlwaysComb,verifLabels,emittedLineLength=100");
}

// Printing depends on current values only, not on whether a field was ever assigned. Setting the
// line length to 100 prints it, and setting it back to 90 makes it disappear again.
TEST(LoweringOptionsTest, PrintedForms) {
  Options options;
  options.noAlwaysComb = true;
  options.emittedLineLength = 100;
  EXPECT_EQ(options.toString(), "noAlwaysComb,emittedLineLength=100");
  options.emittedLineLength = 90;
  EXPECT_EQ(options.toString(), "noAlwaysComb");

  Options styled;
  styled.locationInfoStyle = Options::None;
  styled.alwaysEmitBeginEnd = true;
  EXPECT_EQ(styled.toString(), "locationInfoStyle=none,alwaysEmitBeginEnd");

  // Heuristic bits without a name print nothing.
  Options unnamedHeuristic;
  // Both bits lie outside the named bit 0b001, so the printed form loses them. A set that holds
  // such bits cannot be restored from its string.
  unnamedHeuristic.wireSpillingHeuristicSet = 0b110;
  EXPECT_EQ(unnamedHeuristic.toString(), "");

  // The term limit is printed right after the other numbers.
  Options limited;
  // The two flags are the neighbours of the term limit in canonical order, so this short string
  // fixes its position on both sides.
  limited.wireSpillingNamehintTermLimit = 7;
  limited.mitigateVivadoArrayIndexConstPropBug = true;
  limited.emitWireInPorts = true;
  EXPECT_EQ(limited.toString(), "mitigateVivadoArrayIndexConstPropBug,"
                                "wireSpillingNamehintTermLimit=7,"
                                "emitWireInPorts");
}

// Pins the full canonical order, which differs from the declaration order in fieldsOf:
// emittedLineLength, for instance, comes before maximumNumberOfTermsPerExpression here. A new
// option needs a place in this string as well as in allOptionsChanged.
TEST(LoweringOptionsTest, PrintedOrderOfEveryOption) {
  EXPECT_EQ(allOptionsChanged().toString(),
            "noAlwaysComb,exprInEventControl,disallowPackedArrays,"
            "disallowPackedStructAssignments,disallowLocalVariables,"
            "verifLabels,explicitBitcast,emitReplicatedOpsToHeader,"
            "locationInfoStyle=wrapInAtSquareBracket,disallowPortDeclSharing,"
            "printDebugInfo,wireSpillingHeuristic=spillLargeTermsWithNamehints,"
            "disallowExpressionInliningInPorts,disallowMuxInlining,"
            "mitigateVivadoArrayIndexConstPropBug,emittedLineLength=120,"
            "maximumNumberOfTermsPerExpression=1000,"
            "wireSpillingNamehintTermLimit=0,emitWireInPorts,emitBindComments,"
            "omitVersionComment,caseInsensitiveKeywords,emitVerilogLocations,"
            "fixUpEmptyModules,disallowClockedAssertions,"
            "disallowDeclAssignments,alwaysEmitBeginEnd");
}

// Checks 202 sets: the defaults, the fully changed set and 200 random ones. The fixed seed makes
// the generator give the same sequence on each run, so a failure can be repeated.
TEST(LoweringOptionsTest, PrintedFormParsesBackToEveryField) {
  std::vector<Options> sets = {Options(), allOptionsChanged()};
  std::mt19937 random(5);
  for (int i = 0; i < 200; ++i) {
    Options options;
    for (const Flag &flag : kFlags)
      options.*flag.field = random() % 2;
    // Mixes the default, which printing omits, with 0, 1, the 32-bit maximum and an arbitrary
    // number. The cast is needed because the generator's result type may be wider than unsigned,
    // and narrowing is not allowed inside braces.
    auto pickNumber = [&](unsigned defaultValue) {
      unsigned values[] = {defaultValue, 0, 1, 4294967295u,
                           static_cast<unsigned>(random())};
      return values[random() % 5];
    };
    options.maximumNumberOfTermsPerExpression = pickNumber(256);
    options.emittedLineLength = pickNumber(90);
    options.wireSpillingNamehintTermLimit = pickNumber(3);
    // The remainder is 0, 1 or 2, so the cast relies on the three styles having exactly these
    // values.
    options.locationInfoStyle =
        static_cast<Options::LocationInfoStyle>(random() % 3);
    // Only bit 0 is varied, because the other bits have no printed name and would be lost on the
    // way back.
    options.wireSpillingHeuristicSet = random() % 2;
    sets.push_back(options);
  }
  // Parsing into a fresh set proves that omitted fields were at their defaults. Printing the
  // result again must give the same text, so the canonical form is stable.
  for (const Options &options : sets) {
    std::string printed = options.toString();
    Options reparsed;
    EXPECT_TRUE(parseInto(reparsed, printed).empty()) << printed;
    EXPECT_EQ(fieldsOf(reparsed), fieldsOf(options)) << printed;
    EXPECT_EQ(reparsed.toString(), printed);
  }
}

// Does not predict what a random string means. It checks only that parsing yields a valid set
// whose printed form is accepted without messages and restores the same fields, however faulty the
// input was.
TEST(LoweringOptionsTest, AnyInputGivesASetThatPrintsAndParsesBack) {
  // Fragments of real items mixed with separators, whitespace and stray bytes,
  // so that random strings hit names, keys and values as well as noise.
  const std::string fragments[] = {"noAlwaysComb",
                                   "alwaysEmitBeginEnd",
                                   "emittedLineLength=",
                                   "maximumNumberOfTermsPerExpression=",
                                   "wireSpillingNamehintTermLimit=",
                                   "locationInfoStyle=",
                                   "none",
                                   "wireSpillingHeuristic=",
                                   "spillLargeTermsWithNamehints",
                                   "4294967295",
                                   "42949672950",
                                   "007",
                                   ",",
                                   " ",
                                   "\t",
                                   "=",
                                   "'",
                                   "+",
                                   "\xff",
                                   std::string("\0", 1)};
  std::mt19937 random(17);
  for (int i = 0; i < 2000; ++i) {
    // Joins 0 to 11 fragments, so an input without content is possible too. The NUL fragment is
    // built with an explicit length, since a plain literal would end at its first byte and add
    // nothing.
    std::string input;
    for (int n = random() % 12; n > 0; --n)
      input += fragments[random() % std::size(fragments)];
    Options options;
    // Commas split the text, so n commas give n + 1 items. This is an upper bound on the messages:
    // an item reports at most one, and blank or valid items report none.
    size_t items = llvm::StringRef(input).count(',') + 1;
    EXPECT_LE(parseInto(options, input).size(), items);
    Options reparsed;
    EXPECT_TRUE(parseInto(reparsed, options.toString()).empty());
    EXPECT_EQ(fieldsOf(reparsed), fieldsOf(options));
  }
}

/// Builds an empty module in a fresh context and records the diagnostics
/// reported in it.
class LoweringOptionsModuleTest : public ::testing::Test {
protected:
  LoweringOptionsModuleTest()
      : module(mlir::ModuleOp::create(mlir::UnknownLoc::get(&context))) {}
  // Runs after each test body, so the tests need to compare only message texts while the severity
  // is checked here. ModuleOp is a plain handle that does not own its operation, so the module
  // must be erased by hand, and before the context is destroyed.
  ~LoweringOptionsModuleTest() override {
    for (const korvi::test::ReportedDiagnostic &diagnostic : diagnostics)
      EXPECT_EQ(diagnostic.severity, mlir::DiagnosticSeverity::Error);
    module->erase();
  }

  // Stores the text as given, without going through setAsAttribute, so tests can plant strings
  // that toString would not produce.
  void setText(llvm::StringRef text) {
    module->setAttr(Options::kAttributeName,
                    mlir::StringAttr::get(&context, text));
  }

  // The order of these members matters. The context is built first, because the module and the
  // collector are both created from it, and it is destroyed last.
  mlir::MLIRContext context;
  mlir::ModuleOp module;
  korvi::test::DiagnosticCollector diagnostics{&context};
};

// An absent attribute and one of the wrong kind are treated alike: the lookup gives null, the
// options keep their defaults and no diagnostic is emitted.
TEST_F(LoweringOptionsModuleTest, MissingOrNonStringAttributeGivesDefaults) {
  EXPECT_FALSE(Options::getAttributeFrom(module));
  EXPECT_EQ(fieldsOf(Options(module)), fieldsOf(Options()));

  module->setAttr(
      Options::kAttributeName,
      mlir::IntegerAttr::get(mlir::IntegerType::get(&context, 32), 1));
  EXPECT_FALSE(Options::getAttributeFrom(module));
  EXPECT_EQ(fieldsOf(Options(module)), fieldsOf(Options()));
  EXPECT_TRUE(diagnostics.empty());
}

TEST_F(LoweringOptionsModuleTest, ReadsTheStoredString) {
  setText("noAlwaysComb,bogus,emittedLineLength=-1");
  EXPECT_EQ(Options::getAttributeFrom(module).getValue(),
            "noAlwaysComb,bogus,emittedLineLength=-1");
  // Starts with two changed fields to show that parsing adds to an existing set. verifLabels is
  // not named in the text and stays, while the invalid "-1" resets the length from 120 to 90,
  // which is then not printed.
  Options options;
  options.emittedLineLength = 120;
  options.verifLabels = true;
  options.parseFromAttribute(module);
  EXPECT_EQ(options.toString(), "noAlwaysComb,verifLabels");
  EXPECT_EQ(diagnostics.getMessages(),
            (std::vector<std::string>{"unknown style option 'bogus'",
                                      "expected integer source width"}));
}

// Storing the defaults still puts a string attribute on the module, so the value can be read at
// once without a null check.
TEST_F(LoweringOptionsModuleTest, StoresTheCanonicalString) {
  Options().setAsAttribute(module);
  EXPECT_EQ(Options::getAttributeFrom(module).getValue(), "");
  EXPECT_EQ(fieldsOf(Options(module)), fieldsOf(Options()));

  // A second store replaces the first, and reading it back gives every field.
  Options changed = allOptionsChanged();
  changed.setAsAttribute(module);
  EXPECT_EQ(Options::getAttributeFrom(module).getValue(), changed.toString());
  EXPECT_EQ(fieldsOf(Options(module)), fieldsOf(changed));
  // One attribute after two stores shows that the second replaced the first under the same name
  // and that nothing else was attached to the module.
  EXPECT_EQ(module->getAttrs().size(), 1u);
  EXPECT_TRUE(diagnostics.empty());
}
} // namespace
