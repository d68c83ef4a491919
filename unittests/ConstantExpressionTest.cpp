//===- ConstantExpressionTest.cpp - SystemVerilog constant expressions ----===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/ConstantExpression.h"
#include "korvi/support/TextParseError.h"

#include "llvm/ADT/SmallString.h"

#include "gtest/gtest.h"

#include <string>

using namespace korvi;

namespace {

/// The value as "WIDTH'[s]bDIGITS", with every digit written.
std::string show(const ConstantValue &result) {
  std::string out = std::to_string(result.value.getBitWidth()) +
                    (result.isSigned ? "'sb" : "'b");
  for (unsigned i = result.value.getBitWidth(); i-- > 0;)
    out += "01xz"[static_cast<unsigned>(result.value.getBit(i))];
  return out;
}

/// The value of `result` as `show` writes it, or "error at OFFSET: MESSAGE".
std::string show(llvm::Expected<ConstantValue> result) {
  if (result)
    return show(*result);
  std::string out;
  llvm::handleAllErrors(result.takeError(), [&](const TextParseError &error) {
    out = "error at " + std::to_string(error.getOffset()) + ": " +
          error.getMessage().str();
  });
  return out;
}

std::string evaluate(llvm::StringRef text) {
  return show(evaluateConstantExpression(text));
}

struct Case {
  const char *text;
  const char *expected;
};

TEST(ConstantExpressionTest, WidthsAndSignedness) {
  const Case cases[] = {
      // Context-determined operands take the widest width; one unsigned
      // operand makes the expression unsigned.
      {"-4'sd3 * 8'd1", "8'b11111101"},
      {"-4'sd3 * 8'sd1", "8'sb11111101"},
      // Shift amounts and comparison operands are self-determined.
      {"4'b0011 << 34'd2", "4'b1100"},
      {"4'd3 > -1", "1'b0"},
      // A chain mixes operators of one precedence, left to right.
      {"8'd10 - 8'd3 + 8'd1 - 8'd2", "8'b00000110"},
      {"(8'd10 - 8'd3) - (8'd1 - 8'd2)", "8'b00001000"},
      // Comparisons chain on their one-bit result.
      {"3 < 2 < 1", "1'b1"},
      {"4'b1x1x ==? 4'b1z1?", "1'b1"},
      {"1'bx ? 4'b1z00 : 4'b1100", "4'b1x00"},
      {"{3{2'b1z}}", "6'b1z1z1z"},
      {"{2'b1, {0{1'b1}}}", "2'b01"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(evaluate(c.text), c.expected) << c.text;
}

TEST(ConstantExpressionTest, ErrorsAtTheirOffsets) {
  const Case cases[] = {
      {"8'hG1 + 1", "error at 3: invalid digit 'G' in hexadecimal literal"},
      {"(1 +", "error at 4: expected an expression"},
      {"{0{1'b1}}",
       "error at 0: replication of zero copies outside a concatenation"},
      // A replication count is checked before it is evaluated.
      {"{({0{1'b1}} + 2){1'b1}}",
       "error at 2: replication of zero copies outside a concatenation"},
      {"{($signed({0{1'b1}}) ** -2){1'b1}}",
       "error at 10: replication of zero copies outside a concatenation"},
      {"{1'b1, {{0{1'b1}}}}", "error at 7: concatenation has no bits"},
      {"{3, 1'b1}", "error at 1: unsized literal in concatenation"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(evaluate(c.text), c.expected) << c.text;
}

TEST(ConstantExpressionTest, FlatChainsAreNotNesting) {
  std::string chain = "1";
  for (int i = 0; i < 100000; ++i)
    chain += " + 1";
  EXPECT_EQ(evaluate(chain), "32'sb00000000000000011000011010100001");

  std::string deep = std::string(257, '(') + "1" + std::string(257, ')');
  EXPECT_EQ(evaluate(deep),
            "error at 256: expression is nested more than 256 levels deep");
}

TEST(ConstantExpressionTest, NamesResolveThroughTheCaller) {
  // WIDTH is 8-bit unsigned, OFFSET signed: their types take part in the
  // width and signedness rules as any operand's do.
  auto resolve = [](llvm::StringRef name) -> std::optional<ConstantValue> {
    if (name == "WIDTH")
      return ConstantValue{FVInt(llvm::APInt(8, 12)), false};
    if (name == "OFFSET")
      return ConstantValue{FVInt(llvm::APInt(4, -2, true)), true};
    return std::nullopt;
  };
  EXPECT_EQ(show(evaluateConstantExpression("WIDTH - 1", resolve)),
            "32'b00000000000000000000000000001011");
  EXPECT_EQ(show(evaluateConstantExpression("OFFSET * 2", resolve)),
            "32'sb11111111111111111111111111111100");
  EXPECT_EQ(show(evaluateConstantExpression("$clog2(WIDTH)", resolve)),
            "32'sb00000000000000000000000000000100");
  EXPECT_EQ(show(evaluateConstantExpression("{WIDTH, OFFSET}", resolve)),
            "12'b000011001110");
  EXPECT_EQ(show(evaluateConstantExpression("1 + DEPTH", resolve)),
            "error at 4: unknown name 'DEPTH'");
  EXPECT_EQ(evaluate("WIDTH"), "error at 0: unknown name 'WIDTH'");
  auto empty = [](llvm::StringRef) -> std::optional<ConstantValue> {
    return ConstantValue{FVInt(llvm::APInt::getZero(0)), false};
  };
  EXPECT_EQ(show(evaluateConstantExpression("2 * E", empty)),
            "error at 4: 'E' has no bits");
}

TEST(ConstantExpressionTest, FillLiteralsAndSystemFunctions) {
  const Case cases[] = {
      {"'1 + 8'd0", "8'b11111111"},
      {"'x", "1'bx"},
      {"8'd3 == '1", "1'b0"},
      {"$signed('1) + 8'sd0", "8'sb11111111"},
      {"$clog2(9)", "32'sb00000000000000000000000000000100"},
      {"$clog2(4'b1z00)", "32'sbxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
      {"$bits(4'b1 + 6'd0)", "32'sb00000000000000000000000000000110"},
      {"$countones(4'b1x1z)", "32'sb00000000000000000000000000000010"},
      {"$countbits(4'b1x0z, 'x, 2'b11)",
       "32'sb00000000000000000000000000000010"},
      {"$onehot(4'b1x0z)", "1'b1"},
      {"$onehot0(4'b1001)", "1'b0"},
      {"$isunknown(4'b100z)", "1'b1"},
      {"$clog2(1, 2)", "error at 0: '$clog2' takes 1 argument"},
      {"$countbits(1)", "error at 0: '$countbits' takes at least 2 arguments"},
      {"$log2(1)", "error at 0: unknown system function '$log2'"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(evaluate(c.text), c.expected) << c.text;
}

TEST(ConstantExpressionTest, AssignmentsConvertToTheType) {
  // The expression is evaluated at the wider width, so the carry stays.
  EXPECT_EQ(show(evaluateConstantAssignment("8'hff + 8'h01", {16, false})),
            "16'b0000000100000000");
  EXPECT_EQ(show(evaluateConstantAssignment("8'hff + 8'h01", {4, false})),
            "4'b0000");
  // Its own signedness decides the extension; the type the result's.
  EXPECT_EQ(show(evaluateConstantAssignment("-4'sd1", {8, false})),
            "8'b11111111");
  EXPECT_EQ(show(evaluateConstantAssignment("4'b1x1z", {4, true, true})),
            "4'sb1010");
}

} // namespace
