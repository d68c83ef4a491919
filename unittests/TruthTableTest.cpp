//===- TruthTableTest.cpp - Truth tables, NPN forms and ISOP tests --------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/TruthTable.h"

#include "korvi/support/TextParseError.h"

#include "TruthTableReference.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/raw_ostream.h"

#include "gtest/gtest.h"

#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace korvi;
using llvm::APInt;
using llvm::SmallVector;

namespace {

/// Returns a table of `width` bits filled from `rng`.
APInt randomTable(std::mt19937_64 &rng, unsigned width) {
  // Rounding up gives one 64-bit draw per started word: a width of 8 takes one draw and a width of
  // 128 takes two. Each table therefore advances `rng` by a fixed amount, which keeps the later
  // tables of a seeded test reproducible as long as the order of the calls stays the same.
  llvm::SmallVector<uint64_t, 16> words((width + 63) / 64);
  for (uint64_t &word : words)
    word = rng();
  // The constructor drops the bits above `width`, so a table narrower than its last word needs no
  // masking here.
  return APInt(width, words);
}

/// The table in hexadecimal, for failure messages.
std::string hex(const APInt &tt) { return llvm::toString(tt, 16, false); }

// The string stream has no buffer of its own, so `text` is complete as soon as `dump` returns and
// needs no flush.
std::string dumpOf(const BinaryTruthTable &tt) {
  std::string text;
  llvm::raw_string_ostream os(text);
  tt.dump(os);
  return text;
}

std::string dumpOf(const NPNClass &npn) {
  std::string text;
  llvm::raw_string_ostream os(text);
  npn.dump(os);
  return text;
}

/// The cubes of `sop` as (mask, inverted) pairs, for readable comparisons.
std::vector<std::pair<uint64_t, uint64_t>> cubesOf(const SOPForm &sop) {
  // The order of the cubes is kept, so a comparison of two results also fails when the same cubes
  // come in another order.
  std::vector<std::pair<uint64_t, uint64_t>> cubes;
  for (const Cube &cube : sop.cubes)
    cubes.push_back({cube.mask, cube.inverted});
  return cubes;
}

// Builds a table from its packed bits. Assignment x owns the `numOutputs` adjacent bits that start
// at x * `numOutputs`, with output 0 lowest. For example, `table(1, 2, 0b0110)` gives the outputs
// 0b10 for assignment 0 and 0b01 for assignment 1. `bits` must fit in `numOutputs << numInputs`
// bits.
BinaryTruthTable table(unsigned numInputs, unsigned numOutputs, uint64_t bits) {
  return BinaryTruthTable(numInputs, numOutputs,
                          APInt(numOutputs << numInputs, bits));
}

//===----------------------------------------------------------------------===//
// Truth tables
//===----------------------------------------------------------------------===//

TEST(BinaryTruthTableTest, TransformationsOfTwoInputFunctions) {
  // 0b1000 has its one set entry at assignment 3, where both inputs are true. The identity
  // permutation and the two zero masks must hand back an equal table.
  BinaryTruthTable andTable = table(2, 1, 0b1000);
  EXPECT_EQ(andTable.applyPermutation({0, 1}), andTable);
  EXPECT_EQ(andTable.applyInputNegation(0), andTable);
  EXPECT_EQ(andTable.applyOutputNegation(0), andTable);
  // 0b0010 is true only at assignment 1 (x0 set, x1 clear). Exchanging the inputs moves that entry
  // to assignment 2, which is 0b0100.
  EXPECT_EQ(table(2, 1, 0b0010).applyPermutation({1, 0}), table(2, 1, 0b0100));
  // The mask selects inputs by bit, so mask 1 negates input 0 and moves the entry at assignment 3
  // to 3 ^ 1 = 2.
  EXPECT_EQ(andTable.applyInputNegation(1), table(2, 1, 0b0100));
  EXPECT_EQ(andTable.applyOutputNegation(1), table(2, 1, 0b0111));
  // The operand is left unchanged.
  EXPECT_EQ(andTable, table(2, 1, 0b1000));
}

TEST(BinaryTruthTableTest, TransformationsMatchTheirDefinition) {
  // A three-cycle reads every bit from the source assignment, not from a
  // partly permuted one; several outputs move together.
  std::mt19937_64 rng(1);
  // New input i takes the value of old input `permutation[i]`. With {2, 0, 1}, the source
  // assignment 0b001 becomes 0b010, because new input 1 reads old input 0. The inner loop below
  // computes this index as y.
  const unsigned permutation[] = {2, 0, 1};
  for (unsigned numOutputs : {1U, 2U, 3U}) {
    BinaryTruthTable tt(3, numOutputs, randomTable(rng, numOutputs << 3));
    BinaryTruthTable permuted = tt.applyPermutation(permutation);
    BinaryTruthTable negated = tt.applyInputNegation(0b101);
    // Mask bits that name no output must have no effect. Bit 31 never names one here, and bits 1
    // and 2 do so only when there are enough outputs, which is why the expected flip is 0b110 cut
    // down to `numOutputs` bits: 0, 0b10 or 0b110.
    BinaryTruthTable flipped = tt.applyOutputNegation(0b110 | 1U << 31);
    APInt outputFlip = APInt(3, 0b110).trunc(numOutputs);
    for (unsigned x = 0; x != 8; ++x) {
      unsigned y = 0;
      for (unsigned i = 0; i != 3; ++i)
        y |= ((x >> permutation[i]) & 1U) << i;
      APInt outputs = tt.getOutput(APInt(3, x));
      EXPECT_EQ(permuted.getOutput(APInt(3, y)), outputs);
      // Negating inputs 0 and 2 moves the outputs of x to x ^ 0b101, so the result is read there
      // and compared with the source outputs at x.
      EXPECT_EQ(negated.getOutput(APInt(3, x ^ 0b101)), outputs);
      EXPECT_EQ(flipped.getOutput(APInt(3, x)), outputs ^ outputFlip);
    }
  }
}

TEST(BinaryTruthTableTest, OutputsOfOneAssignment) {
  BinaryTruthTable tt(2, 3);
  tt.setOutput(APInt(2, 2), APInt(3, 0b101));
  // The value is wider than the three outputs. Only its low bits 0b011 may be stored; the rest
  // would otherwise spill into the entries of assignments 2 and 3.
  tt.setOutput(APInt(2, 1), APInt(8, 0b11111011));
  // Read in groups of three from the top, the table is 000 101 011 000 for the assignments 3, 2, 1
  // and 0.
  EXPECT_EQ(tt.table, APInt(12, 0b000101011000));
  EXPECT_EQ(tt.getOutput(APInt(2, 2)), APInt(3, 0b101));
  // The assignment may be given in a wider integer than the number of inputs, as long as its value
  // is in range.
  EXPECT_EQ(tt.getOutput(APInt(64, 1)), APInt(3, 0b011));
  // Storing zero must clear the bits set earlier, so a setter that merely ORs the new outputs in
  // would fail here. The neighbouring entry 0b011 has to survive.
  tt.setOutput(APInt(2, 2), APInt(3, 0));
  EXPECT_EQ(tt.table, APInt(12, 0b000000011000));
}

TEST(BinaryTruthTableTest, ComparisonAndEquality) {
  // The comparison is unsigned. Read as signed four-bit numbers, 8 would be -8 and would come
  // before 7. It is also strict, so a table is not smaller than itself.
  EXPECT_TRUE(table(2, 1, 0b0111).isLexicographicallySmaller(table(2, 1, 8)));
  EXPECT_FALSE(table(2, 1, 0b1000).isLexicographicallySmaller(table(2, 1, 7)));
  EXPECT_FALSE(table(2, 1, 5).isLexicographicallySmaller(table(2, 1, 5)));
  // Equal bits, different dimensions.
  EXPECT_NE(table(2, 1, 0b0110), table(1, 2, 0b0110));
  EXPECT_NE(table(2, 1, 0b0110), table(2, 1, 0b0111));
}

TEST(BinaryTruthTableTest, Dump) {
  // The value in the heading is printed as a signed number of the table's width, so 0b1000 in four
  // bits shows as -8. The rows follow the assignment index, and i0 is its lowest bit, so i0
  // changes fastest.
  EXPECT_EQ(dumpOf(table(2, 1, 0b1000)), "TruthTable(2 inputs, 1 outputs, "
                                         "value=-8)\n"
                                         "i0 i1 o0 \n"
                                         "---------\n"
                                         "0  0  |0  \n"
                                         "1  0  |0  \n"
                                         "0  1  |0  \n"
                                         "1  1  |1  \n");
  EXPECT_EQ(dumpOf(table(1, 2, 0b0110)), "TruthTable(1 inputs, 2 outputs, "
                                         "value=6)\n"
                                         "i0 o0 o1 \n"
                                         "---------\n"
                                         "0  |0  1  \n"
                                         "1  |1  0  \n");
  // Without inputs there is still one assignment, hence one row. The table is a single set bit,
  // which reads as -1 when signed.
  EXPECT_EQ(dumpOf(table(0, 1, 1)), "TruthTable(0 inputs, 1 outputs, "
                                    "value=-1)\n"
                                    "o0 \n"
                                    "---\n"
                                    "|1  \n");
  EXPECT_EQ(dumpOf(BinaryTruthTable()),
            "TruthTable(0 inputs, 0 outputs, value=0)\n\n\n|\n");
}

// Runs `print` on a string stream and returns what it wrote. This lets the printers, which take
// the stream as an argument, be compared as text.
template <typename Print> std::string textOf(Print print) {
  std::string text;
  llvm::raw_string_ostream os(text);
  print(os);
  return text;
}

TEST(TruthTableTextTest, HexAndBinaryRoundTrip) {
  // One table in both spellings. `bits` is the packed value that each spelling has to parse to and
  // that is printed back.
  struct Case {
    const char *hex, *binary;
    unsigned numInputs, numOutputs;
    uint64_t bits;
  };
  // The prefix and the digits are accepted in either case. A hexadecimal digit holds four bits, so
  // the two-bit table 0b10 still takes one digit, "2", and the nine-bit table 0x1FF takes three,
  // the highest of which carries a single bit.
  const Case cases[] = {
      {"8", "1000", 2, 1, 0x8}, {"0XcA", "0B11001010", 3, 1, 0xCA},
      {"1", "1", 0, 1, 1},      {"2", "10", 1, 1, 2},
      {"6", "0110", 1, 2, 6},   {"0x1ff", "111111111", 0, 9, 0x1FF},
      {"", "", 3, 0, 0},        {"0x", "0b", 0, 0, 0},
  };
  for (const Case &c : cases) {
    BinaryTruthTable expected = table(c.numInputs, c.numOutputs, c.bits);
    for (auto parse : {parseTruthTableHex, parseTruthTableBinary}) {
      // Both readers have the same signature, so the loop tells them apart by comparing function
      // pointers and picks the matching spelling.
      const char *text = parse == parseTruthTableHex ? c.hex : c.binary;
      llvm::Expected<BinaryTruthTable> tt =
          parse(text, c.numInputs, c.numOutputs);
      // Testing the result marks it as checked, which LLVM requires before the value is read or
      // destroyed. The streamed text is evaluated only on failure, so `takeError` is not called on
      // a good value.
      ASSERT_TRUE(bool(tt)) << text << ": " << llvm::toString(tt.takeError());
      EXPECT_EQ(*tt, expected) << text;
    }
    std::string hexText = textOf(
        [&](llvm::raw_ostream &os) { printTruthTableHex(expected, os); });
    std::string binaryText = textOf(
        [&](llvm::raw_ostream &os) { printTruthTableBinary(expected, os); });
    // The printers write lower case and no prefix, so the expected text is the case's own spelling
    // with both normalised: "0XcA" becomes "ca".
    EXPECT_EQ(
        hexText,
        llvm::StringRef(c.hex).lower().substr(
            llvm::StringRef(c.hex).starts_with_insensitive("0x") ? 2 : 0));
    EXPECT_EQ(
        binaryText,
        llvm::StringRef(c.binary).lower().substr(
            llvm::StringRef(c.binary).starts_with_insensitive("0b") ? 2 : 0));
  }
  // A table wider than a word round-trips digit for digit, leading zeros too.
  std::mt19937_64 rng(1);
  // Shifting right by four clears the top hexadecimal digit of the 128-bit table. The printer must
  // still write all 128 / 4 = 32 digits, starting with '0', since the reader rejects a text with
  // too few digits.
  BinaryTruthTable wide(7, 1, randomTable(rng, 128).lshr(4));
  std::string text =
      textOf([&](llvm::raw_ostream &os) { printTruthTableHex(wide, os); });
  EXPECT_EQ(text.size(), 32U);
  EXPECT_EQ(text[0], '0');
  llvm::Expected<BinaryTruthTable> back = parseTruthTableHex(text, 7, 1);
  ASSERT_TRUE(bool(back));
  EXPECT_EQ(*back, wide);
}

TEST(TruthTableTextTest, ReadersFailAtTheFault) {
  // `offset` counts from zero over the whole text, prefix included, while the position quoted in a
  // message counts from one. In "0b0120" the digit '2' is therefore at offset 4 and position 5.
  struct Case {
    bool binary;
    const char *text;
    unsigned numInputs, numOutputs;
    size_t offset;
    const char *message;
  };
  // A bad digit is reported at that digit, and a wrong count or a value that is too wide at the
  // first digit after the prefix. Digits are checked before their number: the last case has three
  // bytes where two digits are due, yet it reports the byte. "8" has the right length for a
  // two-bit table but needs bit 3. In a binary text "0x" is no prefix, so the 'x' itself is the
  // fault.
  const Case cases[] = {
      {false, "12g4", 4, 1, 2,
       "the truth table has the invalid hexadecimal digit 'g' at position 3"},
      {false, "0x", 2, 1, 2, "the truth table '0x' has no hexadecimal digits"},
      {false, "", 2, 1, 0, "the truth table '' has no hexadecimal digits"},
      {false, "0x123", 4, 1, 2,
       "the truth table of 4 inputs and 1 output has 16 bits, written with 4 "
       "hexadecimal digits, got 3"},
      {false, "8", 1, 1, 0,
       "the truth table of 1 input and 1 output has 2 bits, written with 1 "
       "hexadecimal digit, but the value is wider"},
      {true, "0b0120", 2, 1, 4,
       "the truth table has the invalid binary digit '2' at position 5"},
      {true, "101", 1, 2, 0,
       "the truth table of 1 input and 2 outputs has 4 bits, written with 4 "
       "binary digits, got 3"},
      {true, "0x1", 0, 1, 1,
       "the truth table has the invalid binary digit 'x' at position 2"},
      // Bytes that would garble a terminal are escaped.
      {false, "e\x01", 3, 1, 1,
       "the truth table has the invalid hexadecimal digit '\\01' at position "
       "2"},
      {false,
       "\xc3\xa9"
       "8",
       3, 1, 0,
       "the truth table has the invalid hexadecimal digit '\\C3' at position "
       "1"},
  };
  for (const Case &c : cases) {
    llvm::Expected<BinaryTruthTable> tt =
        c.binary ? parseTruthTableBinary(c.text, c.numInputs, c.numOutputs)
                 : parseTruthTableHex(c.text, c.numInputs, c.numOutputs);
    ASSERT_FALSE(bool(tt)) << c.text;
    // `handleAllErrors` aborts on an error that no handler takes, so a reader that returned
    // another error class could not pass unnoticed.
    llvm::handleAllErrors(tt.takeError(), [&](const TextParseError &error) {
      EXPECT_EQ(error.getOffset(), c.offset) << c.text;
      EXPECT_EQ(error.getMessage(), c.message);
    });
  }
}

TEST(TruthTableTextTest, SumOfProductsAndPLA) {
  // `mask` selects the variables that occur in a cube and `inverted` those among them that are
  // complemented. {0b101, 0b100} is thus x0 & ~x2, and {0b110, 0} is x1 & x2.
  SOPForm sop(3);
  sop.cubes.push_back({0b101, 0b100});
  sop.cubes.push_back({0b110, 0});
  auto sopText = [](const SOPForm &sop) {
    return textOf([&](llvm::raw_ostream &os) { printSumOfProducts(sop, os); });
  };
  EXPECT_EQ(sopText(sop), "x0 & ~x2 | x1 & x2");
  SOPForm constants(2);
  // A sum without cubes is false. The default cube added next has no literals, so it is the empty
  // product and makes the sum true.
  EXPECT_EQ(sopText(constants), "0");
  constants.cubes.emplace_back();
  EXPECT_EQ(sopText(constants), "1");

  // Each row has one character per variable, starting with x0: '1' for a plain literal, '0' for a
  // complemented one and '-' for an absent one. x0 & ~x2 becomes "1-0".
  EXPECT_EQ(textOf([&](llvm::raw_ostream &os) { printPLA(sop, os); }),
            ".i 3\n.o 1\n.ilb x0 x1 x2\n.ob f\n.p 2\n1-0 1\n-11 1\n.e\n");
  // Don't-cares make an "fd" file; an empty don't-care set changes nothing.
  SOPForm dontCares(3), none(3);
  // This is ~x0 & ~x1, written "00-". Its output column is '-' rather than '1', and the count
  // after ".p" covers both sets, 2 + 1 = 3.
  dontCares.cubes.push_back({0b011, 0b011});
  EXPECT_EQ(
      textOf([&](llvm::raw_ostream &os) { printPLA(sop, os, &dontCares); }),
      ".i 3\n.o 1\n.ilb x0 x1 x2\n.ob f\n.type fd\n.p 3\n1-0 1\n-11 1\n"
      "00- -\n.e\n");
  EXPECT_EQ(textOf([&](llvm::raw_ostream &os) { printPLA(sop, os, &none); }),
            textOf([&](llvm::raw_ostream &os) { printPLA(sop, os); }));
  // With no variables there are no names to list, so the ".ilb" line is left out altogether.
  EXPECT_EQ(textOf([&](llvm::raw_ostream &os) { printPLA(SOPForm(0), os); }),
            ".i 0\n.o 1\n.ob f\n.p 0\n.e\n");
}

TEST(TruthTableMaskTest, VariableMasks) {
  // Bit m of the mask tells whether variable 1 is set in minterm m. That holds for m = 2, 3, 6 and
  // 7, which gives 0xCC; the negative mask is its complement, 0x33.
  EXPECT_EQ(createVarMask(3, 1, true), APInt(8, 0xCC));
  EXPECT_EQ(createVarMask(3, 1, false), APInt(8, 0x33));
  EXPECT_EQ(createVarMask(7, 6, true), APInt::getHighBitsSet(128, 64));
  // Every mask, from the constant table and from the repeated pattern.
  for (unsigned numVars = 1; numVars <= 8; ++numVars)
    for (unsigned var = 0; var != numVars; ++var)
      for (bool positive : {false, true}) {
        APInt mask = createVarMask(numVars, var, positive);
        ASSERT_EQ(mask.getBitWidth(), 1U << numVars);
        for (unsigned m = 0; m != (1U << numVars); ++m)
          ASSERT_EQ(mask[m], (((m >> var) & 1U) != 0) == positive)
              << numVars << " " << var << " " << m;
      }
}

TEST(TruthTableMaskTest, Cofactors) {
  // Both cofactors keep the full width and no longer depend on the variable. For x0 & x1, clearing
  // x0 gives false, and setting it leaves x1, which is 0b1100 over both variables.
  auto [negative, positive] = computeCofactors(APInt(4, 0b1000), 2, 0);
  EXPECT_EQ(negative, APInt(4, 0));
  EXPECT_EQ(positive, APInt(4, 0b1100));

  std::mt19937_64 rng(2);
  // Eight entries lie within one 64-bit word, while 128 and 256 entries span several. There,
  // variables 6 and 7 select whole words instead of bits inside a word.
  for (unsigned numVars : {3U, 7U, 8U}) {
    APInt f = randomTable(rng, 1U << numVars);
    for (unsigned var = 0; var != numVars; ++var) {
      auto [f0, f1] = computeCofactors(f, numVars, var);
      for (unsigned m = 0; m != (1U << numVars); ++m) {
        ASSERT_EQ(f0[m], f[m & ~(1U << var)]);
        ASSERT_EQ(f1[m], f[m | (1U << var)]);
      }
    }
  }
}

TEST(TruthTableExpandTest, Examples) {
  using detail::expandTruthTableToInputSpace;
  // Source input i reads the expanded variable `mapping[i]`. 0b0010 is "input 0 and not input 1",
  // so {2, 0} makes it x2 & ~x0, true at minterms 4 and 6, which is 0x50.
  EXPECT_EQ(expandTruthTableToInputSpace(APInt(4, 0b0010), {2, 0}, 3),
            APInt(8, 0x50));
  EXPECT_EQ(expandTruthTableToInputSpace(APInt(4, 0b1110), {0, 2}, 3),
            APInt(8, 0xFA));
  EXPECT_EQ(expandTruthTableToInputSpace(APInt(4, 0b1000), {1, 0}, 2),
            APInt(4, 0b1000));
  // Two inputs may share one variable. Both inputs of the exclusive or then always agree, so the
  // result is false everywhere.
  EXPECT_EQ(expandTruthTableToInputSpace(APInt(4, 0b0110), {1, 1}, 3),
            APInt(8, 0));
  EXPECT_EQ(expandTruthTableToInputSpace(APInt(4, 0b0110), {0, 1}, 2),
            APInt(4, 0b0110));
  EXPECT_EQ(expandTruthTableToInputSpace(APInt(1, 0), {}, 0), APInt(1, 0));
  for (unsigned numExpanded : {3U, 8U}) {
    EXPECT_TRUE(expandTruthTableToInputSpace(APInt(4, 0), {2, 1}, numExpanded)
                    .isZero());
    EXPECT_TRUE(expandTruthTableToInputSpace(APInt(4, 0xF), {2, 1}, numExpanded)
                    .isAllOnes());
    EXPECT_EQ(expandTruthTableToInputSpace(APInt(1, 1), {}, numExpanded),
              APInt::getAllOnes(1U << numExpanded));
  }
}

TEST(TruthTableExpandTest, EveryPathMatchesTheDefinition) {
  // Both the one-word path (up to six expanded inputs) and the wide one, from
  // on-sets and off-sets (exactly half of the entries set, and one more), and
  // sources wider than a word folded onto few inputs.
  std::mt19937_64 rng(3);
  for (unsigned numExpanded : {1U, 3U, 6U, 7U, 9U})
    for (unsigned numInputs : {1U, 2U, 4U, 7U, 8U}) {
      unsigned width = 1U << numInputs;
      std::vector<APInt> tables = {randomTable(rng, width),
                                   randomTable(rng, width),
                                   APInt::getLowBitsSet(width, width / 2),
                                   APInt::getLowBitsSet(width, width / 2 + 1),
                                   APInt::getHighBitsSet(width, width / 2)};
      for (const APInt &tt : tables) {
        llvm::SmallVector<unsigned> mapping;
        // Several inputs may draw the same variable, and they have to when `numInputs` exceeds
        // `numExpanded`. Source entries in which such inputs differ are then never read.
        for (unsigned i = 0; i != numInputs; ++i)
          mapping.push_back(rng() % numExpanded);
        APInt expanded =
            detail::expandTruthTableToInputSpace(tt, mapping, numExpanded);
        ASSERT_EQ(expanded.getBitWidth(), 1U << numExpanded);
        for (unsigned m = 0; m != (1U << numExpanded); ++m) {
          // Rebuilds the source index for minterm m: bit i of t is the value that variable
          // `mapping[i]` has in m. With the mapping {2, 0}, m = 0b100 gives t = 0b01.
          unsigned t = 0;
          for (unsigned i = 0; i != numInputs; ++i)
            t |= ((m >> mapping[i]) & 1U) << i;
          ASSERT_EQ(expanded[m], tt[t])
              << numInputs << " onto " << numExpanded << " at " << m;
        }
      }
    }
}

//===----------------------------------------------------------------------===//
// Properties and constructors
//===----------------------------------------------------------------------===//

/// Random functions of `numVars` variables with structure planted: some
/// ignore a variable, are symmetric in a pair, or are unate.
std::vector<APInt> structuredFunctions(std::mt19937_64 &rng, unsigned numVars) {
  // The result depends on the order of the draws from `rng`. Samples 5 and 7 also draw a random
  // table first, even though sample 5 then replaces it.
  std::vector<APInt> functions;
  unsigned width = 1U << numVars;
  for (int sample = 0; sample != 12; ++sample) {
    APInt f = randomTable(rng, width);
    if (numVars >= 1 && sample % 3 == 1) {
      // Ignore x_v: copy the cofactor with x_v clear onto both halves.
      unsigned v = rng() % numVars;
      f = computeCofactors(f, numVars, v).first;
    }
    // Two variables are needed for a pair, and the guard also keeps the remainder by `numVars - 1`
    // from dividing by zero. The offset added to i lies between 1 and `numVars - 1`, so j never
    // equals i: for four variables and i = 3, j is 0, 1 or 2. Sample 10 reaches this after its
    // function was already made to ignore a variable.
    if (numVars >= 2 && sample % 4 == 2) {
      // Symmetrise in (i, j): f OR f with x_i and x_j exchanged.
      unsigned i = rng() % numVars,
               j = (i + 1 + rng() % (numVars - 1)) % numVars;
      llvm::SmallVector<unsigned> perm(numVars);
      std::iota(perm.begin(), perm.end(), 0U);
      std::swap(perm[i], perm[j]);
      f |= BinaryTruthTable(numVars, 1, f).applyPermutation(perm).table;
    }
    // True when at least a third of the inputs, rounded down, are set, so it is monotone and fully
    // symmetric. Below three variables the threshold is 0 and the function is constantly true.
    if (sample == 5)
      f = createThreshold(numVars, numVars / 3);
    // Clearing every entry without x0 means that setting x0 can never turn the function off. Over
    // zero variables the one-variable mask 0b10 is built instead and cut to its low bit, which
    // makes the function false; in the other cases the width already fits.
    if (sample == 7)
      f = f & createVarMask(std::max(numVars, 1U), 0, true).zextOrTrunc(width);
    functions.push_back(f);
  }
  return functions;
}

TEST(TruthTablePropertiesTest, QueriesMatchTheirDefinitions) {
  std::mt19937_64 rng(3);
  for (unsigned numVars = 0; numVars <= 9; ++numVars)
    for (const APInt &f : structuredFunctions(rng, numVars)) {
      SCOPED_TRACE(std::to_string(numVars) + " vars, " + hex(f));
      unsigned width = 1U << numVars;
      uint32_t support = 0;
      bool monotone = true, selfDual = numVars != 0;
      // `~m & (width - 1)` is m with every input complemented, such as 6 for m = 1 over three
      // variables. A self-dual function differs between the two, so a single equal pair refutes
      // it.
      for (unsigned m = 0; m != width; ++m)
        if (f[m] == f[~m & (width - 1)])
          selfDual = false;
      for (unsigned v = 0; v != numVars; ++v) {
        // Compares each minterm without x_v with its partner that has x_v set. A change from 0 to
        // 1 is a rise and one from 1 to 0 a fall. Neither means that the function ignores x_v, and
        // both mean that it is binate in it.
        bool rises = false, falls = false;
        for (unsigned m = 0; m != width; ++m)
          if (!((m >> v) & 1U) && f[m] != f[m | (1U << v)])
            (f[m] ? falls : rises) = true;
        Unateness expected = rises && falls ? Unateness::Binate
                             : rises        ? Unateness::Positive
                             : falls        ? Unateness::Negative
                                            : Unateness::Independent;
        EXPECT_EQ(getUnateness(f, numVars, v), expected) << "x" << v;
        EXPECT_EQ(dependsOn(f, numVars, v), rises || falls) << "x" << v;
        support |= (rises || falls) << v;
        // Monotone here means that setting an input never turns the function off, so a fall in any
        // variable refutes it.
        monotone &= !falls;
        for (unsigned u = 0; u != numVars; ++u) {
          bool symmetric = true;
          for (unsigned m = 0; m != width; ++m) {
            // Clears both bits and puts them back exchanged: for u = 0 and v = 2, m = 0b001
            // becomes 0b100. When u equals v this gives m again, so each variable counts as
            // symmetric with itself.
            unsigned swapped = m & ~((1U << u) | (1U << v));
            swapped |= ((m >> u) & 1U) << v | ((m >> v) & 1U) << u;
            symmetric &= f[m] == f[swapped];
          }
          EXPECT_EQ(areSymmetric(f, numVars, u, v), symmetric)
              << "x" << u << " x" << v;
        }
      }
      EXPECT_EQ(computeSupport(f, numVars), support);
      EXPECT_EQ(isMonotone(f, numVars), monotone);
      EXPECT_EQ(isSelfDual(f, numVars), selfDual);

      llvm::SmallVector<unsigned> vars;
      APInt shrunk = shrinkToSupport(f, numVars, vars);
      // Each variable in the support doubles the shrunk table, so a support of {0, 2} leaves four
      // entries. The shrunk function must depend on all the variables it kept, and expanding it
      // again over `vars` must restore f exactly.
      ASSERT_EQ(shrunk.getBitWidth(), 1U << llvm::popcount(support));
      EXPECT_EQ(computeSupport(shrunk, vars.size()),
                llvm::maskTrailingOnes<uint32_t>(vars.size()));
      EXPECT_EQ(expandFromSupport(shrunk, vars, numVars), f);
    }
}

TEST(TruthTablePropertiesTest, Examples) {
  // x0 AND NOT x2 over three variables: support {0, 2}, shrunk to 0b0010.
  APInt f(8, 0x0A);
  llvm::SmallVector<unsigned> vars;
  EXPECT_EQ(shrinkToSupport(f, 3, vars), APInt(4, 0b0010));
  EXPECT_EQ(vars, (llvm::SmallVector<unsigned>{0, 2}));
  EXPECT_EQ(getUnateness(f, 3, 2), Unateness::Negative);
  EXPECT_EQ(getUnateness(APInt(4, 0b0110), 2, 0), Unateness::Binate);

  llvm::SmallVector<std::pair<unsigned, unsigned>> pairs;
  // The function is 0xCD: x1, or no input set at all. x0 and x2 can be exchanged, but x0 and x1
  // cannot, since minterm 1 is false and minterm 2 is true.
  collectSymmetricPairs(createVarMask(3, 1, true) | APInt(8, 0x01), 3, pairs);
  EXPECT_EQ(pairs, (llvm::SmallVector<std::pair<unsigned, unsigned>>{{0, 2}}));

  EXPECT_EQ(createMajority(3), APInt(8, 0xE8));
  // A tie is no majority: of four inputs at least three must be set, which holds for minterms 7,
  // 11, 13, 14 and 15, giving 0xE880.
  EXPECT_EQ(createMajority(4), APInt(16, 0xE880));
  EXPECT_TRUE(isSelfDual(createMajority(5), 5));
  EXPECT_TRUE(isMonotone(createMajority(9), 9));
  EXPECT_EQ(createThreshold(2, 0), APInt(4, 0xF));
  EXPECT_EQ(createThreshold(2, 3), APInt(4, 0));
  // Entry k of the list is the value when exactly k inputs are set, so n inputs need n + 1
  // entries. Alternating false and true gives the parity function.
  EXPECT_EQ(createSymmetric(4, {false, true, false, true, false}),
            APInt(16, 0x6996));
  EXPECT_EQ(createSymmetric(0, {true}), APInt(1, 1));
  // Eight-variable parity, across words.
  APInt parity = createSymmetric(
      8, {false, true, false, true, false, true, false, true, false});
  for (unsigned m = 0; m != 256; ++m)
    ASSERT_EQ(parity[m], llvm::popcount(m) % 2 == 1) << m;
  EXPECT_TRUE(isSelfDual(APInt(2, 0b10), 1)); // x0
  EXPECT_FALSE(isSelfDual(APInt(1, 1), 0));
}

//===----------------------------------------------------------------------===//
// NPN canonical forms
//===----------------------------------------------------------------------===//

struct NPNCase {
  // One function with the exact class expected for it. `permutation` is applied first, so the bits
  // of `inputNegation` refer to the inputs after the permutation, not to those of `function`.
  unsigned numInputs;
  uint64_t function;
  uint64_t canonical;
  std::vector<unsigned> permutation;
  unsigned inputNegation;
  unsigned outputNegation;
};

TEST(NPNClassTest, CanonicalForms) {
  // 0x8888 is x0 & x1. The permutation {2, 3, 0, 1} turns it into x2 & x3, 0xF000, and negating
  // inputs 2 and 3 gives 0x000F. When several transformations reach the same table, the smaller
  // input negation wins: 0b0100 becomes 0b0001 either by negation 0b10 alone or by an exchange and
  // negation 0b01, and the latter is expected.
  const NPNCase cases[] = {
      {4, 0x8000, 0x0001, {0, 1, 2, 3}, 0b1111, 0},
      {4, 0x8888, 0x000F, {2, 3, 0, 1}, 0b1100, 0},
      {4, 0xF0F0, 0x00FF, {0, 1, 3, 2}, 0, 1},
      {4, 0x6996, 0x6996, {0, 1, 2, 3}, 0, 0},
      {3, 0x96, 0x69, {0, 1, 2}, 0, 1},
      {4, 0x0000, 0x0000, {0, 1, 2, 3}, 0, 0},
      {4, 0xFFFF, 0x0000, {0, 1, 2, 3}, 0, 1},
      {2, 0b0010, 0b0001, {0, 1}, 0b01, 0},
      {2, 0b0100, 0b0001, {1, 0}, 0b01, 0},
      {0, 1, 0, {}, 0, 1},
  };
  for (const NPNCase &c : cases) {
    BinaryTruthTable tt = table(c.numInputs, 1, c.function);
    NPNClass npn = NPNClass::computeNPNCanonicalForm(tt);
    EXPECT_EQ(npn.truthTable, table(c.numInputs, 1, c.canonical)) << c.function;
    EXPECT_EQ(std::vector<unsigned>(npn.inputPermutation.begin(),
                                    npn.inputPermutation.end()),
              c.permutation)
        << c.function;
    EXPECT_EQ(npn.inputNegation, c.inputNegation) << c.function;
    EXPECT_EQ(npn.outputNegation, c.outputNegation) << c.function;
    EXPECT_EQ(detail::computeNPNCanonicalFormWithAPInt(tt), npn);
  }
}

TEST(NPNClassTest, InputCorrespondence) {
  NPNClass first = NPNClass::computeNPNCanonicalForm(table(2, 1, 0b0010));
  NPNClass second = NPNClass::computeNPNCanonicalForm(table(2, 1, 0b0100));
  // The vector starts with stale entries of the wrong length, so the call has to replace its
  // contents and not append to them.
  llvm::SmallVector<unsigned> permutation = {7, 7, 7};
  first.getInputPermutation(second, permutation);
  EXPECT_EQ(permutation, (llvm::SmallVector<unsigned>{1, 0}));

  // The tables are equal and constant because only the permutations matter here. For b's source
  // input 0, b[2] == 0 gives a[2] = 1; for input 1, b[0] == 1 gives a[0] = 2; for input 2, b[1] ==
  // 2 gives a[1] = 0.
  NPNClass a(table(3, 1, 0), {2, 0, 1}, 0, 0);
  NPNClass b(table(3, 1, 0), {1, 2, 0}, 0, 0);
  a.getInputPermutation(b, permutation);
  // Input i of b's source is b-canonical input j with b[j] == i; a's source
  // input for that canonical input is a[j].
  EXPECT_EQ(permutation, (llvm::SmallVector<unsigned>{1, 2, 0}));
}

TEST(NPNClassTest, Dump) {
  NPNClass npn = NPNClass::computeNPNCanonicalForm(table(4, 1, 0x8000));
  EXPECT_TRUE(llvm::StringRef(dumpOf(npn))
                  .starts_with("NPNClass:\n"
                               "  Input permutation: [0, 1, 2, 3]\n"
                               "  Input negation: 0b1111\n"
                               "  Output negation: 0b0\n"
                               "  Canonical truth table:\n"
                               "TruthTable(4 inputs, 1 outputs, value=1)\n"))
      << dumpOf(npn);
  // The negations are padded to one digit per input and per output. Without inputs nothing follows
  // "0b", while the two outputs print as 01.
  EXPECT_EQ(dumpOf(NPNClass::computeNPNCanonicalForm(table(0, 2, 0b01))),
            "NPNClass:\n"
            "  Input permutation: []\n"
            "  Input negation: 0b\n"
            "  Output negation: 0b01\n"
            "  Canonical truth table:\n"
            "TruthTable(0 inputs, 2 outputs, value=0)\n"
            "o0 o1 \n"
            "------\n"
            "|0  0  \n");
}

/// Checks that `npn` is reached from `tt` by its own transformation.
void expectTransformationReachesCanonical(const BinaryTruthTable &tt,
                                          const NPNClass &npn) {
  // The order of the three steps matters: the negation mask numbers the inputs as they stand after
  // the permutation, so applying it first would negate the wrong ones.
  EXPECT_EQ(tt.applyPermutation(npn.inputPermutation)
                .applyInputNegation(npn.inputNegation)
                .applyOutputNegation(npn.outputNegation),
            npn.truthTable)
      << hex(tt.table);
}

/// The search exactly as defined: every input negation, every permutation and
/// every output negation, keeping the first best candidate.
NPNClass searchEveryCandidate(const BinaryTruthTable &tt) {
  NPNClass best(tt);
  llvm::SmallVector<unsigned> permutation(tt.numInputs);
  for (unsigned c = 0; c != (1U << tt.numInputs); ++c) {
    // `next_permutation` reaches every order only when it starts from the sorted one. With no
    // inputs the body still runs once, which is enough to try the output negations.
    std::iota(permutation.begin(), permutation.end(), 0U);
    do {
      // The candidate negates source inputs before permuting them, while a class stores the
      // negation that follows the permutation. Bit k is therefore fetched from source input
      // `permutation[k]`: c = 0b01 with the permutation {1, 0} is carried to 0b10.
      unsigned carried = 0;
      for (unsigned k = 0; k != tt.numInputs; ++k)
        carried |= ((c >> permutation[k]) & 1U) << k;
      for (unsigned e = 0; e != (1U << tt.numOutputs); ++e) {
        BinaryTruthTable candidate = tt.applyInputNegation(c)
                                         .applyPermutation(permutation)
                                         .applyOutputNegation(e);
        // The smaller table wins, then the smaller pair of input and output negation. If those tie
        // as well, the permutation found first stays, so the order of these loops is part of the
        // definition.
        if (candidate.isLexicographicallySmaller(best.truthTable) ||
            (candidate == best.truthTable &&
             std::make_pair(carried, e) <
                 std::make_pair(best.inputNegation, best.outputNegation)))
          best = NPNClass(candidate, permutation, carried, e);
      }
    } while (std::next_permutation(permutation.begin(), permutation.end()));
  }
  return best;
}

TEST(NPNClassTest, WordSearchAgreesWithEveryCandidateSearch) {
  // Exhaustive over all functions of up to three inputs with one output and
  // of two inputs with two outputs; sampled above.
  for (unsigned numInputs = 0; numInputs <= 3; ++numInputs)
    for (uint64_t f = 0; f != (1ULL << (1U << numInputs)); ++f) {
      BinaryTruthTable tt = table(numInputs, 1, f);
      NPNClass npn = NPNClass::computeNPNCanonicalForm(tt);
      ASSERT_EQ(npn, searchEveryCandidate(tt)) << numInputs << " " << f;
      ASSERT_EQ(npn, detail::computeNPNCanonicalFormWithAPInt(tt));
    }
  // Two inputs with two outputs make an eight-bit table, so 256 values cover all such functions.
  for (uint64_t f = 0; f != 256; ++f) {
    BinaryTruthTable tt = table(2, 2, f);
    NPNClass npn = NPNClass::computeNPNCanonicalForm(tt);
    ASSERT_EQ(npn, searchEveryCandidate(tt)) << f;
    ASSERT_EQ(npn, detail::computeNPNCanonicalFormWithAPInt(tt));
  }
  std::mt19937_64 rng(4);
  const std::pair<unsigned, unsigned> shapes[] = {
      {3, 2}, {2, 3}, {1, 5}, {0, 4}, {3, 3}, {4, 2}, {4, 1}};
  for (auto [numInputs, numOutputs] : shapes)
    for (int sample = 0; sample != 20; ++sample) {
      BinaryTruthTable tt(numInputs, numOutputs,
                          randomTable(rng, numOutputs << numInputs));
      ASSERT_EQ(NPNClass::computeNPNCanonicalForm(tt), searchEveryCandidate(tt))
          << numInputs << "x" << numOutputs << " " << hex(tt.table);
    }
}

TEST(NPNClassTest, WordSearchAgreesWithAPIntSearchOnLargerTables) {
  std::mt19937_64 rng(5);
  // These tables have 32 or 64 bits and still fit in one word. Trying every candidate is costly
  // here, as six inputs alone have 64 * 720 * 2 = 92160 of them, so the APInt search serves as the
  // reference.
  const std::pair<unsigned, unsigned> shapes[] = {
      {5, 1}, {6, 1}, {5, 2}, {4, 4}, {3, 8}};
  for (auto [numInputs, numOutputs] : shapes)
    for (int sample = 0; sample != 2; ++sample) {
      BinaryTruthTable tt(numInputs, numOutputs,
                          randomTable(rng, numOutputs << numInputs));
      NPNClass npn = NPNClass::computeNPNCanonicalForm(tt);
      ASSERT_EQ(npn, detail::computeNPNCanonicalFormWithAPInt(tt))
          << numInputs << "x" << numOutputs << " " << hex(tt.table);
      // Agreement alone would not show an error common to both searches, so the stored
      // transformation is also applied to the source table.
      expectTransformationReachesCanonical(tt, npn);
    }
  // Symmetric functions tie on many transformations.
  for (uint64_t f : {0x8000000000000000ULL, 0x6996966996696996ULL,
                     0xFFFFFFFF00000000ULL, 0x0000000000000001ULL}) {
    BinaryTruthTable tt = table(6, 1, f);
    ASSERT_EQ(NPNClass::computeNPNCanonicalForm(tt),
              detail::computeNPNCanonicalFormWithAPInt(tt))
        << f;
  }
  // Wider than a word: the search runs on APInt tables only.
  BinaryTruthTable wide(3, 9, randomTable(rng, 9 << 3));
  NPNClass npn = NPNClass::computeNPNCanonicalForm(wide);
  expectTransformationReachesCanonical(wide, npn);
  // The shift by 63 leaves the nine outputs of assignment 7, the most significant part of the
  // table. They must all be zero: a set bit there could be cleared by negating that output, which
  // would give a smaller table.
  EXPECT_EQ(npn.truthTable.table.lshr(9 * 7), 0U);
}

TEST(NPNTableTest, LookupEqualsSearchForEveryFourInputFunction) {
  NPNTable npnTable;
  llvm::SmallVector<unsigned short> representatives;
  collectCanonicalNPN4Representatives(representatives);
  // The set drops duplicates and iterates in ascending order, so its contents can be compared
  // directly with the representatives, which are sorted too.
  std::set<unsigned> canonicalTables;
  NPNClass npn;
  for (unsigned f = 0; f != (1U << 16); ++f) {
    BinaryTruthTable tt = table(4, 1, f);
    ASSERT_TRUE(npnTable.lookup(tt, npn));
    ASSERT_EQ(npn, NPNClass::computeNPNCanonicalForm(tt)) << f;
    ASSERT_EQ(tt.applyPermutation(npn.inputPermutation)
                  .applyInputNegation(npn.inputNegation)
                  .applyOutputNegation(npn.outputNegation),
              npn.truthTable)
        << f;
    canonicalTables.insert(npn.truthTable.table.getZExtValue());
  }
  EXPECT_EQ(
      std::vector<unsigned>(canonicalTables.begin(), canonicalTables.end()),
      std::vector<unsigned>(representatives.begin(), representatives.end()));
}

/// Applies the transformation of `npn` to `tt`.
BinaryTruthTable transformed(const BinaryTruthTable &tt, const NPNClass &npn) {
  return tt.applyPermutation(npn.inputPermutation)
      .applyInputNegation(npn.inputNegation)
      .applyOutputNegation(npn.outputNegation);
}

/// The table `tt` with the output negation that clears its highest entry.
BinaryTruthTable normalised(const BinaryTruthTable &tt) {
  // Meant for tables with one output, where the highest bit becomes a negation mask of 0 or 1. Of
  // a table and its complement, the one with a clear highest bit is the smaller: 0b1000 becomes
  // 0b0111, while 0b0111 stays as it is.
  return tt.applyOutputNegation(tt.table[tt.table.getBitWidth() - 1]);
}

/// True iff no single move of `heuristic` makes the form of `npn` smaller.
bool isLocalMinimum(const NPNClass &npn, NPNHeuristic heuristic) {
  const BinaryTruthTable &form = npn.truthTable;
  unsigned n = form.numInputs;
  // Exchanges the adjacent inputs k and k + 1, so k + 1 must be less than n.
  auto swapped = [&](const BinaryTruthTable &tt, unsigned k) {
    llvm::SmallVector<unsigned> perm(n);
    std::iota(perm.begin(), perm.end(), 0U);
    std::swap(perm[k], perm[k + 1]);
    return tt.applyPermutation(perm);
  };
  // The candidate is normalised before the comparison, so each move is tried together with the
  // better of the two output polarities.
  auto smaller = [&](const BinaryTruthTable &tt) {
    return normalised(tt).isLexicographicallySmaller(form);
  };
  // Sifting works on adjacent pairs, and a single input has none. Its flip is therefore checked
  // here for both heuristics.
  if (heuristic == NPNHeuristic::FlipSwap || n == 1)
    for (unsigned k = 0; k != n; ++k)
      if (smaller(form.applyInputNegation(1U << k)))
        return false;
  for (unsigned k = 0; k + 1 < n; ++k)
    for (unsigned flips = 0; flips != 4; ++flips) {
      // The two bits of `flips` land on inputs k and k + 1, so 0b11 at k = 1 negates 0b110.
      // Sifting is checked with each of the four patterns, with and without the exchange; FlipSwap
      // only with the plain exchange, since its flips were checked above.
      BinaryTruthTable negated = form.applyInputNegation(flips << k);
      if (heuristic == NPNHeuristic::Sifting && smaller(negated))
        return false;
      if ((heuristic == NPNHeuristic::Sifting || flips == 0) &&
          smaller(swapped(negated, k)))
        return false;
    }
  return true;
}

TEST(NPNHeuristicTest, FormsOfEveryFourInputFunction) {
  NPNTable npnTable;
  for (auto [heuristic, maxForms] : {std::pair(NPNHeuristic::FlipSwap, 1076U),
                                     std::pair(NPNHeuristic::Sifting, 676U)}) {
    std::set<uint64_t> forms;
    for (unsigned f = 0; f != (1U << 16); ++f) {
      BinaryTruthTable tt = table(4, 1, f);
      NPNClass npn = NPNClass::computeNPNSemiCanonicalForm(tt, heuristic);
      ASSERT_EQ(transformed(tt, npn), npn.truthTable) << f;
      NPNClass exact, ofForm;
      // A semicanonical form may differ from the exact one but must stay in the same class.
      // Looking up both the function and its form has to lead to one exact table.
      npnTable.lookup(tt, exact);
      npnTable.lookup(npn.truthTable, ofForm);
      ASSERT_EQ(exact.truthTable, ofForm.truthTable) << f;
      ASSERT_TRUE(isLocalMinimum(npn, heuristic)) << f;
      forms.insert(npn.truthTable.table.getZExtValue());
    }
    // Fewer forms than the heuristics are known to reach elsewhere; the
    // exact classes are 222.
    EXPECT_LE(forms.size(), maxForms);
  }
}

TEST(NPNHeuristicTest, WideTablesReachLocalMinimaByTheirTransformation) {
  std::mt19937_64 rng(16);
  // Up to six inputs the table fits in a word, and from seven on it does not. Sixteen inputs make
  // 65536 entries, so the larger sizes get one sample each instead of eight.
  for (unsigned numInputs : {0U, 1U, 2U, 5U, 6U, 7U, 8U, 11U, 16U})
    for (NPNHeuristic heuristic :
         {NPNHeuristic::FlipSwap, NPNHeuristic::Sifting})
      for (int sample = 0; sample != (numInputs <= 8 ? 8 : 1); ++sample) {
        BinaryTruthTable tt(numInputs, 1, randomTable(rng, 1U << numInputs));
        NPNClass npn = NPNClass::computeNPNSemiCanonicalForm(tt, heuristic);
        ASSERT_EQ(transformed(tt, npn), npn.truthTable)
            << numInputs << " " << hex(tt.table);
        EXPECT_TRUE(isLocalMinimum(npn, heuristic))
            << numInputs << " " << hex(tt.table);
      }
}

TEST(NPNTableTest, LookupRejectsOtherShapes) {
  NPNTable npnTable;
  // The result starts with values unlike a default class, so that anything written by a rejected
  // lookup would show in the comparison with `before`.
  NPNClass result(table(1, 1, 0b10), {0}, 1, 1);
  NPNClass before = result;
  EXPECT_FALSE(npnTable.lookup(table(3, 1, 0x80), result));
  EXPECT_FALSE(npnTable.lookup(table(4, 2, 0x8000), result));
  EXPECT_EQ(result, before);
}

TEST(NPNTableTest, Representatives) {
  // The stale entries must be discarded; appending to them would give 225 entries instead of 222.
  llvm::SmallVector<unsigned short> representatives = {1, 2, 3};
  collectCanonicalNPN4Representatives(representatives);
  ASSERT_EQ(representatives.size(), 222U);
  EXPECT_TRUE(llvm::is_sorted(representatives));
  // Each entry is the smallest table of its class. 2 is missing because negating input 0 turns it
  // into 1.
  EXPECT_EQ(llvm::ArrayRef(representatives).take_front(12),
            llvm::ArrayRef<unsigned short>(
                {0, 1, 3, 6, 7, 15, 22, 23, 24, 25, 27, 30}));
  // 27030 is 0x6996, the parity of four inputs, which no transformation makes smaller.
  EXPECT_EQ(llvm::ArrayRef(representatives).take_back(3),
            llvm::ArrayRef<unsigned short>({7905, 15555, 27030}));
}

//===----------------------------------------------------------------------===//
// Sums of products
//===----------------------------------------------------------------------===//

struct ISOPCase {
  unsigned numVars;
  uint64_t function;
  // The expected cubes as (mask, inverted) pairs, in the exact order in which the extraction has
  // to produce them.
  std::vector<std::pair<uint64_t, uint64_t>> cubes;
};

TEST(ISOPTest, Examples) {
  // 0xCA is true at minterms 1, 3, 6 and 7. The cube x0 & ~x2 covers the first two and x1 & x2 the
  // others. x0 & x1 would also fit but covers nothing new, so it must not appear.
  const ISOPCase cases[] = {
      {2, 0b0000, {}},
      {2, 0b1111, {{0, 0}}},
      {2, 0b1000, {{0b11, 0b00}}},
      {2, 0b0110, {{0b11, 0b10}, {0b11, 0b01}}},
      {2, 0b1110, {{0b10, 0}, {0b01, 0}}},
      {2, 0b0001, {{0b11, 0b11}}},
      {3, 0xE8, {{0b110, 0}, {0b101, 0}, {0b011, 0}}},
      {3, 0xCA, {{0b101, 0b100}, {0b110, 0}}},
      {1, 0b10, {{1, 0}}},
      {1, 0b01, {{1, 1}}},
      {1, 0b11, {{0, 0}}},
      // Constant true over no variables is the empty product.
      {0, 1, {{0, 0}}},
      {0, 0, {}},
  };
  for (const ISOPCase &c : cases) {
    APInt tt(1U << c.numVars, c.function);
    SOPForm sop = extractISOP(tt, c.numVars);
    EXPECT_EQ(sop.numVars, c.numVars);
    EXPECT_EQ(cubesOf(sop), c.cubes) << c.function;
    // The APInt version takes a lower and an upper bound. Passing the same table twice leaves no
    // freedom and asks for exactly this function.
    EXPECT_EQ(cubesOf(detail::extractISOPWithAPInt(tt, tt, c.numVars)),
              c.cubes);
    EXPECT_EQ(sop.computeTruthTable(), tt) << c.function;
  }
}

TEST(ISOPTest, TruthTableOfFixedForms) {
  for (unsigned numVars : {0U, 3U, 6U, 8U}) {
    SOPForm sop(numVars);
    EXPECT_TRUE(sop.computeTruthTable().isZero());
    EXPECT_EQ(sop.computeTruthTable().getBitWidth(), 1U << numVars);
    sop.cubes.emplace_back();
    EXPECT_TRUE(sop.computeTruthTable().isAllOnes());
  }
  // NOT x7 AND x0 over eight variables: the upper half has no set bit.
  SOPForm sop(8);
  sop.cubes.push_back({0x81, 0x80});
  EXPECT_EQ(sop.computeTruthTable(),
            createVarMask(8, 0, true) & createVarMask(8, 7, false));
}

/// True iff dropping any cube of `sop` changes its function.
bool isIrredundant(const SOPForm &sop) {
  // Removing a cube can only lose minterms, so an unchanged table means that the other cubes
  // already cover all of it. A form without cubes counts as irredundant.
  APInt full = sop.computeTruthTable();
  for (size_t k = 0; k != sop.cubes.size(); ++k) {
    SOPForm without = sop;
    without.cubes.erase(without.cubes.begin() + k);
    if (without.computeTruthTable() == full)
      return false;
  }
  return true;
}

TEST(ISOPTest, WordPathAgreesWithAPIntPathForEveryFourVariableFunction) {
  for (unsigned f = 0; f != (1U << 16); ++f) {
    APInt tt(16, f);
    SOPForm sop = extractISOP(tt, 4);
    ASSERT_EQ(cubesOf(sop), cubesOf(detail::extractISOPWithAPInt(tt, tt, 4)))
        << f;
    ASSERT_EQ(sop.computeTruthTable(), tt) << f;
  }
}

TEST(ISOPTest, RandomFunctionsAreReproducedIrredundantlyByBothPaths) {
  std::mt19937_64 rng(6);
  for (unsigned numVars = 1; numVars <= 10; ++numVars)
    for (int sample = 0; sample != 6; ++sample) {
      APInt tt = randomTable(rng, 1U << numVars);
      // Sparse and dense functions too, and one that ignores its top input.
      if (sample == 1)
        tt &= randomTable(rng, 1U << numVars) & randomTable(rng, 1U << numVars);
      if (sample == 2)
        tt |= randomTable(rng, 1U << numVars) | randomTable(rng, 1U << numVars);
      if (sample == 3 && numVars > 1) {
        // Copies the lower half of the table over the upper half, so that the entries no longer
        // depend on the highest variable. For three variables, entries 0 to 3 are repeated as 4 to
        // 7.
        unsigned half = 1U << (numVars - 1);
        tt = APInt::getSplat(2 * half, tt.trunc(half));
      }
      SOPForm sop = extractISOP(tt, numVars);
      ASSERT_EQ(sop.computeTruthTable(), tt) << numVars << " " << hex(tt);
      ASSERT_EQ(cubesOf(sop),
                cubesOf(detail::extractISOPWithAPInt(tt, tt, numVars)))
          << numVars << " " << hex(tt);
      // The check rebuilds the whole table once per cube, which grows quickly with the number of
      // variables, so it stops at eight.
      if (numVars <= 8) {
        EXPECT_TRUE(isIrredundant(sop)) << numVars << " " << hex(tt);
      }
    }
  // Twelve-variable parity needs every minterm as a cube.
  APInt parity(1U << 12, 0);
  for (unsigned m = 0; m != (1U << 12); ++m)
    if (llvm::popcount(m) % 2)
      parity.setBit(m);
  SOPForm sop = extractISOP(parity, 12);
  // Half of the 4096 minterms have an odd number of set inputs. No two of those differ in just one
  // input, so no cube can cover two of them and 2048 cubes are needed.
  EXPECT_EQ(sop.cubes.size(), 1U << 11);
  EXPECT_EQ(sop.computeTruthTable(), parity);
}

/// The table of `cube` over `numVars` variables.
APInt cubeTable(const Cube &cube, unsigned numVars) {
  SOPForm single(numVars);
  single.cubes.push_back(cube);
  return single.computeTruthTable();
}

/// Checks by brute force that `sop` lies between `lower` and `upper` and that
/// no cube and no literal of it can be dropped without leaving the interval.
void expectIrredundantCoverBetween(const SOPForm &sop, const APInt &lower,
                                   const APInt &upper) {
  APInt cover = sop.computeTruthTable();
  ASSERT_TRUE(lower.isSubsetOf(cover)) << hex(lower) << " " << hex(upper);
  ASSERT_TRUE(cover.isSubsetOf(upper)) << hex(lower) << " " << hex(upper);
  // A cube can go iff every minterm of the lower bound in it is covered by
  // another cube, that is, at least twice.
  SmallVector<APInt> tables;
  // After the loop, `once` holds the minterms covered by at least one cube and `twice` those
  // covered by two or more. `twice` must be updated before `once`, or each cube would count as
  // overlapping itself.
  APInt once = APInt::getZero(cover.getBitWidth()), twice = once;
  for (const Cube &cube : sop.cubes) {
    tables.push_back(cubeTable(cube, sop.numVars));
    twice |= once & tables.back();
    once |= tables.back();
  }
  for (auto [k, cube] : llvm::enumerate(sop.cubes)) {
    // A cube without any minterm of the lower bound fails here too, since the empty set is a
    // subset of `twice`.
    ASSERT_FALSE((lower & tables[k]).isSubsetOf(twice))
        << "cube " << k << " is redundant in " << hex(lower) << " "
        << hex(upper);
    for (unsigned var = 0; var != sop.numVars; ++var) {
      if (!((cube.mask >> var) & 1U))
        continue;
      Cube wider = cube;
      // The literal is removed from both masks, so that `inverted` does not keep a bit for a
      // variable that is no longer in the cube. Without the literal the cube covers twice as many
      // minterms, and at least one of them must lie outside `upper`.
      wider.mask &= ~(1ULL << var);
      wider.inverted &= ~(1ULL << var);
      ASSERT_FALSE(cubeTable(wider, sop.numVars).isSubsetOf(upper))
          << "literal " << var << " of cube " << k << " can go in "
          << hex(lower) << " " << hex(upper);
    }
  }
}

TEST(ISOPTest, DontCaresGiveIrredundantCoversWithinTheInterval) {
  std::mt19937_64 rng(29);
  for (unsigned numVars = 0; numVars <= 14; ++numVars) {
    unsigned width = 1U << numVars;
    for (int sample = 0; sample != (numVars <= 8 ? 8 : 2); ++sample) {
      APInt onSet = randomTable(rng, width);
      APInt dontCares = randomTable(rng, width);
      // Sparse and dense on-sets and don't-care sets, overlapping ones too.
      if (sample % 3 == 1)
        onSet &= randomTable(rng, width);
      if (sample % 4 == 2)
        dontCares &= randomTable(rng, width) & randomTable(rng, width);
      if (sample % 4 == 3)
        dontCares |= randomTable(rng, width);
      SOPForm sop = extractISOP(onSet, dontCares, numVars);
      // Where the two sets overlap, the don't-care wins: the minterm leaves the lower bound but
      // stays in the upper one. An on-set of 0b0110 with the don't-cares 0b0011 gives the bounds
      // 0b0100 and 0b0111.
      APInt lower = onSet & ~dontCares, upper = onSet | dontCares;
      expectIrredundantCoverBetween(sop, lower, upper);
      ASSERT_EQ(cubesOf(sop),
                cubesOf(detail::extractISOPWithAPInt(lower, upper, numVars)))
          << numVars << " " << hex(onSet) << " " << hex(dontCares);
    }
  }
}

TEST(ISOPTest, EmptyDontCaresGiveTheCompletelySpecifiedCover) {
  std::mt19937_64 rng(30);
  for (unsigned numVars : {0U, 1U, 3U, 6U, 7U, 11U}) {
    APInt tt = randomTable(rng, 1U << numVars);
    EXPECT_EQ(cubesOf(extractISOP(tt, APInt::getZero(1U << numVars), numVars)),
              cubesOf(extractISOP(tt, numVars)))
        << numVars;
  }
  // Freeing every zero of the majority makes it the constant true; with
  // everything free and nothing required the cover is empty.
  EXPECT_EQ(cubesOf(extractISOP(APInt(8, 0xE8), APInt(8, 0x17), 3)),
            (std::vector<std::pair<uint64_t, uint64_t>>{{0, 0}}));
  EXPECT_TRUE(extractISOP(APInt(8, 0), APInt(8, 0xFF), 3).cubes.empty());
}

} // namespace
