//===- TruthTable.h - Truth tables, NPN forms and ISOP ----------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Boolean functions as truth tables: the multi-output table value, variable
// masks and cofactors of single-output tables, NPN canonical forms (with a
// precomputed table for four-input functions), and sums of products with
// irredundant sum-of-products extraction, and the text forms of both.
//
// Single-output functions of n variables also travel as a bare `llvm::APInt`
// of width 2^n in which bit x is f(x), input 0 being the least significant bit
// of the assignment x.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_TRUTHTABLE_H
#define KORVI_SUPPORT_TRUTHTABLE_H

#include "llvm/ADT/APInt.h"
#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Error.h"
#include "llvm/Support/raw_ostream.h"

#include <cassert>
#include <cstdint>
#include <memory>
#include <utility>

namespace korvi {

//===----------------------------------------------------------------------===//
// Truth tables
//===----------------------------------------------------------------------===//

/// The truth table of a function with `numInputs` inputs and `numOutputs`
/// outputs. The outputs of the input assignment x occupy the bits
/// [x * numOutputs, (x + 1) * numOutputs) of `table`, output o at bit
/// x * numOutputs + o; input 0 is the least significant bit of x. The width of
/// `table` is always numOutputs << numInputs, and numInputs stays below 32.
///
/// Transformations return new tables and leave their operand unchanged; only
/// `setOutput` writes in place.
struct BinaryTruthTable {
  unsigned numInputs;
  unsigned numOutputs;
  llvm::APInt table;

  /// The table of no inputs and no outputs (width 0).
  BinaryTruthTable()
      : numInputs(0), numOutputs(0), table(llvm::APInt::getZero(0)) {}

  /// An all-zero table of the given dimensions.
  BinaryTruthTable(unsigned numInputs, unsigned numOutputs)
      : numInputs(numInputs), numOutputs(numOutputs),
        table(numOutputs << numInputs, 0) {}

  /// A table of the given dimensions holding `table`, whose width must be
  /// numOutputs << numInputs.
  BinaryTruthTable(unsigned numInputs, unsigned numOutputs, llvm::APInt table)
      : numInputs(numInputs), numOutputs(numOutputs), table(std::move(table)) {
    assert(this->table.getBitWidth() == (numOutputs << numInputs) &&
           "table width must be numOutputs << numInputs");
  }

  /// Returns the outputs at the assignment given by the low 32 bits of
  /// `input`, as an `APInt` of width numOutputs (bit o is output o).
  llvm::APInt getOutput(const llvm::APInt &input) const;

  /// Writes the low numOutputs bits of `output` as the outputs at the
  /// assignment given by the low 32 bits of `input`.
  void setOutput(const llvm::APInt &input, const llvm::APInt &output);

  /// Returns the table in which input i is input `permutation[i]` of this
  /// one. `permutation` holds numInputs distinct indices below numInputs.
  BinaryTruthTable applyPermutation(llvm::ArrayRef<unsigned> permutation) const;

  /// Returns the table in which input i is complemented iff bit i of `mask`
  /// is set. `mask` is below 2^numInputs.
  BinaryTruthTable applyInputNegation(unsigned mask) const;

  /// Returns the table in which output o is complemented iff bit o of `mask`
  /// is set; bits at or above numOutputs are ignored.
  BinaryTruthTable applyOutputNegation(unsigned mask) const;

  /// True iff `table` is smaller than `other.table` as an unsigned number.
  /// Both tables must have the same width; dimensions are not compared.
  bool isLexicographicallySmaller(const BinaryTruthTable &other) const;

  /// True iff the dimensions and the table bits are all equal.
  bool operator==(const BinaryTruthTable &other) const;
  bool operator!=(const BinaryTruthTable &other) const {
    return !(*this == other);
  }

  /// Writes a header line "TruthTable(<n> inputs, <m> outputs, value=<v>)"
  /// (the table read as a signed number), a column header, a rule and one
  /// row per assignment in ascending order.
  void dump(llvm::raw_ostream &os) const;
};

/// Returns the table, of width 2^numVars, of x_varIndex (`positive`) or of
/// NOT x_varIndex. `varIndex` is below `numVars`.
llvm::APInt createVarMask(unsigned numVars, unsigned varIndex, bool positive);

/// Returns the Shannon cofactors of the single-output table `f` (width
/// 2^numVars) on `varIndex`: first with x_varIndex fixed to 0, then fixed to
/// 1. Both have the width of `f` and no longer depend on x_varIndex.
std::pair<llvm::APInt, llvm::APInt>
computeCofactors(const llvm::APInt &f, unsigned numVars, unsigned varIndex);

//===----------------------------------------------------------------------===//
// Properties and constructors of single-output tables
//===----------------------------------------------------------------------===//
//
// The queries take a table `f` of width 2^numVars (numVars below 32) and
// variable indices below numVars. Up to six variables each is a handful of
// word operations on the variable masks and allocates nothing.

/// True iff `f` depends on x_var: its two cofactors on x_var differ.
bool dependsOn(const llvm::APInt &f, unsigned numVars, unsigned var);

/// The support of `f`: bit i set iff `f` depends on x_i.
uint32_t computeSupport(const llvm::APInt &f, unsigned numVars);

/// Returns `f` over its support alone and fills `support` with the support
/// variables in ascending order: variable k of the result (width
/// 2^support.size()) is x_support[k] of `f`. `expandFromSupport` undoes it.
llvm::APInt shrinkToSupport(const llvm::APInt &f, unsigned numVars,
                            llvm::SmallVectorImpl<unsigned> &support);

/// Returns the table over `numVars` variables of the function `shrunk` (width
/// 2^support.size()) whose variable k is x_support[k]; the other variables do
/// not matter. With the `support` that `shrinkToSupport` filled it gives back
/// the original table.
llvm::APInt expandFromSupport(const llvm::APInt &shrunk,
                              llvm::ArrayRef<unsigned> support,
                              unsigned numVars);

/// True iff exchanging x_i and x_j leaves `f` unchanged (always for i == j).
bool areSymmetric(const llvm::APInt &f, unsigned numVars, unsigned i,
                  unsigned j);

/// Clears `pairs` and appends every pair (i, j) with i < j of symmetric
/// variables of `f`, ordered by i, then j.
void collectSymmetricPairs(
    const llvm::APInt &f, unsigned numVars,
    llvm::SmallVectorImpl<std::pair<unsigned, unsigned>> &pairs);

/// How a function depends on one of its inputs.
enum class Unateness {
  /// It does not depend on the input.
  Independent,
  /// Setting the input never turns the function from true to false.
  Positive,
  /// Setting the input never turns the function from false to true.
  Negative,
  /// Setting the input turns it from false to true somewhere and from true to
  /// false elsewhere.
  Binate,
};

/// The unateness of `f` in x_var.
Unateness getUnateness(const llvm::APInt &f, unsigned numVars, unsigned var);

/// True iff `f` is monotone (non-decreasing): positive unate or independent
/// in every variable. Constants are monotone.
bool isMonotone(const llvm::APInt &f, unsigned numVars);

/// True iff `f` is self-dual: f(NOT x) = NOT f(x) for every assignment x.
/// No function of zero variables is.
bool isSelfDual(const llvm::APInt &f, unsigned numVars);

/// Returns the symmetric function of `numVars` variables that is true exactly
/// at the assignments whose number of true inputs c has valueByCount[c] set;
/// `valueByCount` has numVars + 1 entries.
llvm::APInt createSymmetric(unsigned numVars,
                            llvm::ArrayRef<bool> valueByCount);

/// Returns the function of `numVars` variables that is true iff at least
/// `threshold` inputs are (constant true for threshold 0, constant false above
/// numVars).
llvm::APInt createThreshold(unsigned numVars, unsigned threshold);

/// Returns the majority of `numVars` variables: true iff more than half of
/// the inputs are (for an even count, a tie is false).
llvm::APInt createMajority(unsigned numVars);

/// Reads a table of `numInputs` inputs and `numOutputs` outputs written in
/// hexadecimal, most significant digit first, with an optional "0x" or "0X":
/// exactly (numOutputs << numInputs) / 4 digits, rounded up, of either case,
/// and no bit set at or above the table's width (so a table without outputs
/// has no digits, and the text of it at most the prefix). Fails with a
/// `TextParseError` at the first invalid digit, or at the first digit (the end
/// of the text if there is none) for text of the wrong length or value; the
/// message names the radix and, for an invalid digit, its 1-based position.
llvm::Expected<BinaryTruthTable> parseTruthTableHex(llvm::StringRef text,
                                                    unsigned numInputs,
                                                    unsigned numOutputs);

/// Reads a table written in binary, as `parseTruthTableHex` reads hexadecimal:
/// an optional "0b" or "0B", then exactly numOutputs << numInputs digits, the
/// most significant first.
llvm::Expected<BinaryTruthTable> parseTruthTableBinary(llvm::StringRef text,
                                                       unsigned numInputs,
                                                       unsigned numOutputs);

/// Writes the table of `tt` in lower-case hexadecimal without a prefix and
/// without a newline, in exactly the number of digits `parseTruthTableHex`
/// reads back.
void printTruthTableHex(const BinaryTruthTable &tt, llvm::raw_ostream &os);

/// Writes the table of `tt` in binary without a prefix and without a newline,
/// one digit per bit, as `parseTruthTableBinary` reads it back.
void printTruthTableBinary(const BinaryTruthTable &tt, llvm::raw_ostream &os);

namespace detail {
/// Re-expresses the single-output table `tt` over k = inputMapping.size()
/// inputs (width 2^k) over `numExpandedInputs` inputs: bit m of the result
/// (width 2^numExpandedInputs) is bit t of `tt`, where bit i of t is bit
/// `inputMapping[i]` of m. Several inputs may map to one expanded input.
/// Up to six expanded inputs the work is done on one machine word.
llvm::APInt expandTruthTableToInputSpace(const llvm::APInt &tt,
                                         llvm::ArrayRef<unsigned> inputMapping,
                                         unsigned numExpandedInputs);
} // namespace detail

//===----------------------------------------------------------------------===//
// NPN canonical forms
//===----------------------------------------------------------------------===//

/// A local search for a semi-canonical NPN form, cheaper than the exhaustive
/// one: see `NPNClass::computeNPNSemiCanonicalForm`.
enum class NPNHeuristic {
  /// Rounds of moves: each single input negation in ascending input order,
  /// then each exchange of inputs k and k + 1 for k ascending, each kept iff
  /// it makes the table smaller; until a round keeps none.
  FlipSwap,
  /// Sweeps over the adjacent input pairs (k, k + 1), k ascending and then
  /// descending: at each pair the smallest of the eight tables reached by
  /// negating either input and exchanging the two is kept; until a sweep
  /// changes nothing. A one-input function tries its one input negation.
  Sifting,
};

/// The NPN canonical form of a function f: the smallest table (as an unsigned
/// number) reachable from f by negating inputs, permuting inputs and negating
/// outputs, together with the transformation that reaches it. `truthTable`
/// equals f.applyPermutation(inputPermutation)
///          .applyInputNegation(inputNegation)
///          .applyOutputNegation(outputNegation).
/// Among transformations that reach the smallest table, the one with the
/// smallest input negation wins, then the one with the smallest output
/// negation, then the one met first (input negations of f ascending, then
/// permutations in lexicographic order).
struct NPNClass {
  /// The canonical table.
  BinaryTruthTable truthTable;
  /// Canonical input k is input inputPermutation[k] of the source function.
  llvm::SmallVector<unsigned, 12> inputPermutation;
  /// Bit k set: canonical input k is complemented (canonical numbering).
  unsigned inputNegation = 0;
  /// Bit o set: output o is complemented.
  unsigned outputNegation = 0;

  NPNClass() = default;

  /// The class of `tt` with the identity transformation.
  explicit NPNClass(const BinaryTruthTable &tt);

  /// The class with canonical table `tt` reached by the given transformation.
  NPNClass(const BinaryTruthTable &tt, llvm::ArrayRef<unsigned> permutation,
           unsigned inputNegation, unsigned outputNegation)
      : truthTable(tt),
        inputPermutation(permutation.begin(), permutation.end()),
        inputNegation(inputNegation), outputNegation(outputNegation) {}

  /// Returns the canonical form of `tt` (any number of inputs, at most 32
  /// outputs) by exhaustive search over 2^numInputs x numInputs! input
  /// transformations; no size limit is enforced. Tables of up to 64 bits are
  /// searched on one machine word.
  static NPNClass computeNPNCanonicalForm(const BinaryTruthTable &tt);

  /// Returns a semi-canonical form of the single-output table `tt` with at
  /// most 16 inputs, found by `heuristic`, with the transformation that
  /// reaches it (the invariant above holds). Functions with equal forms are
  /// NPN-equivalent; equivalent functions may get different forms, and the
  /// form need not be the smallest table of the class, only one that no
  /// single move of the heuristic makes smaller. The output negation is the
  /// one that makes the table's highest entry 0 (which the smaller of a
  /// table and its complement has), after every move. The moves and their
  /// order are fixed, so the result depends on `tt` alone. Each move costs
  /// one pass over the table: one word up to six inputs.
  static NPNClass computeNPNSemiCanonicalForm(const BinaryTruthTable &tt,
                                              NPNHeuristic heuristic);

  /// Fills `permutation` with one entry per input of `other`: entry i is
  /// this->inputPermutation[j] where other.inputPermutation[j] == i. When
  /// both classes have the same canonical table, entry i is the input of this
  /// class's source function that plays the role of input i of other's.
  void getInputPermutation(const NPNClass &other,
                           llvm::SmallVectorImpl<unsigned> &permutation) const;

  /// Writes the permutation, both masks in binary (most significant first)
  /// and the dump of the canonical table.
  void dump(llvm::raw_ostream &os) const;

  bool operator==(const NPNClass &other) const {
    return truthTable == other.truthTable &&
           inputPermutation == other.inputPermutation &&
           inputNegation == other.inputNegation &&
           outputNegation == other.outputNegation;
  }
};

/// The canonical form of one four-input, single-output function, as
/// `NPNTable` stores it (eight bytes).
struct NPNTableEntry {
  uint16_t canonical;
  uint8_t permutation[4];
  uint8_t inputNegation;
  uint8_t outputNegation;
};

/// The canonical forms of all 65536 four-input, single-output functions,
/// computed once at construction; `lookup` is then one array access. A built
/// table is read-only and may be shared between threads.
class NPNTable {
public:
  /// Builds the whole table.
  NPNTable();
  ~NPNTable();
  NPNTable(const NPNTable &) = delete;
  NPNTable &operator=(const NPNTable &) = delete;

  /// If `tt` has exactly 4 inputs and 1 output, overwrites `result` with
  /// exactly what `NPNClass::computeNPNCanonicalForm(tt)` returns and returns
  /// true; otherwise returns false and leaves `result` untouched. Allocates
  /// nothing.
  bool lookup(const BinaryTruthTable &tt, NPNClass &result) const;

private:
  std::unique_ptr<NPNTableEntry[]> entries;
};

/// Clears `representatives` and appends the canonical table of every NPN class
/// of four-input, single-output functions in ascending order (222 values).
void collectCanonicalNPN4Representatives(
    llvm::SmallVectorImpl<unsigned short> &representatives);

//===----------------------------------------------------------------------===//
// Sums of products
//===----------------------------------------------------------------------===//

/// A product of literals over at most 64 variables. Bit i of `mask` set:
/// variable i occurs; bit i of `inverted` also set: it occurs complemented.
/// The default cube is the empty product, constant true.
struct Cube {
  uint64_t mask = 0;
  uint64_t inverted = 0;

  bool operator==(const Cube &other) const {
    return mask == other.mask && inverted == other.inverted;
  }
  bool operator!=(const Cube &other) const { return !(*this == other); }
};

/// A single-output function of `numVars` variables as the OR of `cubes`, in
/// the order they were produced. No cubes means constant false.
struct SOPForm {
  llvm::SmallVector<Cube, 3> cubes;
  unsigned numVars = 0;

  SOPForm() = default;
  explicit SOPForm(unsigned numVars) : numVars(numVars) {}

  /// Returns the truth table (width 2^numVars) of the OR of all cubes.
  llvm::APInt computeTruthTable() const;
};

/// Returns an irredundant sum of products of the single-output table `tt`
/// (width 2^numVars, numVars at most 31) by the Minato-Morreale recursion,
/// splitting on the highest variable first; for each split the cubes with the
/// negative literal come first, then those with the positive literal, then
/// those without it. `computeTruthTable` of the result equals `tt`. Up to six
/// variables the recursion runs on one machine word.
SOPForm extractISOP(const llvm::APInt &tt, unsigned numVars);

/// Returns an irredundant sum of products of the incompletely specified
/// function that is true on `onSet`, free on `dontCares` and false elsewhere
/// (both of width 2^numVars; where they overlap the function is free): its
/// table C satisfies lower <= C <= upper with lower = onSet AND NOT dontCares
/// and upper = onSet OR dontCares, and no cube and no literal of it can be
/// dropped without leaving that interval. A caller holding the bounds passes
/// onSet = lower and dontCares = upper AND NOT lower. The recursion and the
/// cube order are those of the two-argument form, whose cubes this returns
/// exactly when `dontCares` is empty.
SOPForm extractISOP(const llvm::APInt &onSet, const llvm::APInt &dontCares,
                    unsigned numVars);

/// Writes `sop` as text without a newline: the cubes joined by " | ", each
/// the literals of its variables in ascending order joined by " & ", x_i as
/// "xi" and NOT x_i as "~xi" (as in "x0 & ~x1 | x2"). The empty product is
/// "1" and the empty sum "0".
void printSumOfProducts(const SOPForm &sop, llvm::raw_ostream &os);

/// Writes `sop` as a Berkeley PLA file with one output named "f" and inputs
/// named "x0" up (no ".ilb" line without inputs): one row per cube, input
/// column i '1' for x_i, '0' for NOT x_i and '-' for an absent variable, and
/// output '1'. If `dontCares` has cubes (over the same variables), the file
/// is of type "fd" and lists them after the cubes of `sop` with output '-'.
void printPLA(const SOPForm &sop, llvm::raw_ostream &os,
              const SOPForm *dontCares = nullptr);

} // namespace korvi

#endif // KORVI_SUPPORT_TRUTHTABLE_H
