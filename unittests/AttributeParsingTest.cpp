//===- AttributeParsingTest.cpp - Guarded attribute parsing tests ---------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/AttributeParsing.h"
#include "korvi/support/TextParseError.h"

#include "IRTestSupport.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/MLIRContext.h"
#include "llvm/ADT/StringExtras.h"

#include "gtest/gtest.h"

#include <functional>
#include <string>
#include <vector>

using namespace korvi;

namespace {

/// The offset and message of the `TextParseError` that `result` fails with.
std::pair<size_t, std::string>
getFailure(llvm::Expected<mlir::Attribute> result) {
  EXPECT_FALSE(result);
  if (result)
    return {};
  std::pair<size_t, std::string> failure;
  llvm::handleAllErrors(result.takeError(), [&](const TextParseError &error) {
    failure = {error.getOffset(), error.getMessage().str()};
  });
  return failure;
}

TEST(AttributeParsingTest, ParsesTheWholeTextQuietly) {
  mlir::MLIRContext context;
  korvi::test::DiagnosticCollector diagnostics(&context);
  llvm::Expected<mlir::Attribute> attr =
      parseAttributeWithNestingLimits(&context, "{a = [1, \"x\"], b = unit}");
  ASSERT_TRUE(bool(attr)) << llvm::toString(attr.takeError());
  EXPECT_TRUE(llvm::isa<mlir::DictionaryAttr>(*attr));

  // MLIR's errors come back with their position as an offset, on any line,
  // and reach no handler of the context.
  auto [offset, message] =
      getFailure(parseAttributeWithNestingLimits(&context, "[1,\n 2 3]"));
  EXPECT_EQ(offset, 6u);
  EXPECT_EQ(message, "expected ',' or ']'");
  EXPECT_EQ(
      getFailure(parseAttributeWithNestingLimits(&context, "[1] 2")).first, 4u);
  EXPECT_EQ(getFailure(parseAttributeWithNestingLimits(&context, "")).first,
            0u);
  EXPECT_TRUE(diagnostics.empty());
}

/// A construct that the limits bound, as its tokens for a size.
struct GuardedConstruct {
  const char *name;
  std::function<std::vector<std::string>(unsigned)> tokens;
  /// The index of the token at which the error is reported, for a size past
  /// the limit.
  std::function<size_t(unsigned)> faultToken;
  const char *problem;
};

std::vector<std::string> repeat(std::vector<std::string> tokens,
                                unsigned count) {
  std::vector<std::string> result;
  for (unsigned i = 0; i < count; ++i)
    result.insert(result.end(), tokens.begin(), tokens.end());
  return result;
}

std::vector<std::string> concat(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> result;
  for (std::vector<std::string> &part : parts)
    result.insert(result.end(), part.begin(), part.end());
  return result;
}

const char kTooDeep[] = "attribute nested deeper than 1024 levels";
const char kTooLong[] =
    "affine map or set with more than 4096 operands and operators";

const GuardedConstruct kConstructs[] = {
    {"arrays",
     [](unsigned n) { return concat({repeat({"["}, n), repeat({"]"}, n)}); },
     [](unsigned) { return kMaxAttributeNestingDepth; }, kTooDeep},
    {"dictionaries",
     [](unsigned n) {
       return concat({repeat({"{", "k", "="}, n), {"1"}, repeat({"}"}, n)});
     },
     [](unsigned) { return 3 * kMaxAttributeNestingDepth; }, kTooDeep},
    {"types",
     [](unsigned n) {
       return concat({repeat({"tuple", "<"}, n), {"i32"}, repeat({">"}, n)});
     },
     [](unsigned) { return 2 * kMaxAttributeNestingDepth + 1; }, kTooDeep},
    {"affine sum",
     [](unsigned n) {
       return concat({{"affine_map", "<", "(", "d0", ")", "->", "(", "d0"},
                      repeat({"+", "d0"}, n),
                      {")", ">"}});
     },
     [](unsigned) { return 0; }, kTooLong},
    {"affine negation",
     [](unsigned n) {
       return concat({{"[", "affine_map", "<", "(", "d0", ")", "->", "("},
                      repeat({"-"}, n),
                      {"d0", ")", ">", "]"}});
     },
     [](unsigned) { return 1; }, kTooLong},
    {"affine set",
     [](unsigned n) {
       return concat({{"affine_set", "<", "(", "d0", ")", ":", "(", "d0"},
                      repeat({"*", "2", "+", "d0"}, n),
                      {">", "=", "0", ")", ">"}});
     },
     [](unsigned) { return 0; }, kTooLong},
    {"memref layout",
     [](unsigned n) {
       return concat({{"dense", "<", "0", ">", ":", "memref", "<", "1x", "i32",
                       ",", "affine_map", "<", "(", "d0", ")", "->", "(", "d0"},
                      repeat({"+", "1"}, n),
                      {")", ">", ">"}});
     },
     [](unsigned) { return 10; }, kTooLong},
};

/// What MLIR's lexer skips between any two tokens.
const std::string kSeparators[] = {
    "", " ", "\t", "\n", "\r\n", std::string(1, '\0'), " // ]>)} \" <\n"};

// Every construct with each separator between every pair of its tokens: at
// the limit it parses (so the spaced text is what MLIR accepts), past it the
// limit's error comes at the construct's start or at the bracket that is one
// too many.
TEST(AttributeParsingTest, LimitsHoldHoweverTokensAreSpaced) {
  for (const GuardedConstruct &construct : kConstructs) {
    for (size_t s = 0; s != std::size(kSeparators); ++s) {
      const std::string &separator = kSeparators[s];
      // Spacing may split `1x` and `i32` of a shape, but no other token.
      if (separator.empty() && std::string(construct.name) == "memref layout")
        continue;
      SCOPED_TRACE(std::string(construct.name) + " with separator " +
                   std::to_string(s));
      mlir::MLIRContext context;
      context.allowUnregisteredDialects();

      bool isAffine = construct.problem == kTooLong;
      unsigned within = isAffine ? 1000 : kMaxAttributeNestingDepth;
      std::string text = llvm::join(construct.tokens(within), separator);
      llvm::Expected<mlir::Attribute> parsed =
          parseAttributeWithNestingLimits(&context, text);
      EXPECT_TRUE(bool(parsed)) << llvm::toString(parsed.takeError());

      unsigned past = isAffine ? 20000 : kMaxAttributeNestingDepth + 1;
      std::vector<std::string> tokens = construct.tokens(past);
      size_t expectedOffset = 0;
      for (size_t i = 0; i != construct.faultToken(past); ++i)
        expectedOffset += tokens[i].size() + separator.size();
      auto [offset, message] = getFailure(parseAttributeWithNestingLimits(
          &context, llvm::join(tokens, separator)));
      EXPECT_EQ(message, construct.problem);
      EXPECT_EQ(offset, expectedOffset);
    }
  }
}

// Brackets in strings, comments and `->` arrows are no nesting.
TEST(AttributeParsingTest, BracketsOutsideTheSyntaxAreNoNesting) {
  mlir::MLIRContext context;
  std::string deepText(100000, '[');
  const std::string texts[] = {
      "[\"" + deepText + "\"]",
      "[1, // " + deepText + "\n 2]",
      "[" + llvm::join(std::vector<std::string>(5000, "() -> ()"), ", ") + "]",
  };
  for (const std::string &text : texts) {
    llvm::Expected<mlir::Attribute> parsed =
        parseAttributeWithNestingLimits(&context, text);
    EXPECT_TRUE(bool(parsed)) << llvm::toString(parsed.takeError());
  }
}

TEST(AttributeParsingTest, ContainerNestingDepth) {
  mlir::MLIRContext context;
  mlir::Builder builder(&context);
  mlir::Attribute one = builder.getI64IntegerAttr(1);
  EXPECT_EQ(getContainerNestingDepth(one), 0u);
  EXPECT_EQ(getContainerNestingDepth(builder.getArrayAttr({})), 1u);
  mlir::Attribute inner = builder.getArrayAttr({one, builder.getArrayAttr({})});
  mlir::Attribute dict = builder.getDictionaryAttr(
      {builder.getNamedAttr("a", one), builder.getNamedAttr("b", inner)});
  EXPECT_EQ(getContainerNestingDepth(dict), 3u);

  // Far deeper than any recursion could go, and shared at every level: each
  // level holds the one below twice.
  mlir::Attribute deep = one;
  for (unsigned i = 0; i < 200000; ++i)
    deep = builder.getArrayAttr({deep, deep});
  EXPECT_EQ(getContainerNestingDepth(deep), 200000u);
}

} // namespace
