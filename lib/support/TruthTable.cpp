//===- TruthTable.cpp - Truth tables, NPN forms and ISOP ------------------===//

#include "korvi/support/TruthTable.h"

#include "llvm/ADT/BitVector.h"
#include "llvm/ADT/STLExtras.h"
#include "llvm/Support/ErrorHandling.h"

#include <algorithm>
#include <numeric>
#include <tuple>

using namespace korvi;
using llvm::APInt;
using llvm::ArrayRef;
using llvm::SmallVector;
using llvm::SmallVectorImpl;

//===----------------------------------------------------------------------===//
// Truth tables
//===----------------------------------------------------------------------===//

namespace {
/// The masks of the variables of a six-variable table: row 0 holds NOT x_v,
/// row 1 holds x_v, column v is variable v.
constexpr uint64_t kVarMasks[2][6] = {
    {0x5555555555555555ULL, 0x3333333333333333ULL, 0x0F0F0F0F0F0F0F0FULL,
     0x00FF00FF00FF00FFULL, 0x0000FFFF0000FFFFULL, 0x00000000FFFFFFFFULL},
    {0xAAAAAAAAAAAAAAAAULL, 0xCCCCCCCCCCCCCCCCULL, 0xF0F0F0F0F0F0F0F0ULL,
     0xFF00FF00FF00FF00ULL, 0xFFFF0000FFFF0000ULL, 0xFFFFFFFF00000000ULL}};

/// Returns the low `width` bits of a word set (width at most 64).
uint64_t lowBits(unsigned width) {
  return width >= 64 ? ~0ULL : (1ULL << width) - 1;
}

/// Returns the assignment that `input` names: its low 32 bits.
uint32_t assignmentOf(const APInt &input) {
  return static_cast<uint32_t>(input.zextOrTrunc(32).getZExtValue());
}

/// Ors the `count` bits of `src` at `from` into `dst` at `to`, whose bits there
/// are zero.
void copyBits(const APInt &src, unsigned from, APInt &dst, unsigned to,
              unsigned count) {
  if (count == 0)
    return;
  if (count > 64) {
    dst.insertBits(src.extractBits(count, from), to);
    return;
  }
  if (uint64_t bits = src.extractBitsAsZExtValue(count, from))
    dst.insertBits(bits, to, count);
}
} // namespace

APInt BinaryTruthTable::getOutput(const APInt &input) const {
  if (numOutputs == 0)
    return APInt::getZero(0);
  return table.extractBits(numOutputs, assignmentOf(input) * numOutputs);
}

void BinaryTruthTable::setOutput(const APInt &input, const APInt &output) {
  uint32_t start = assignmentOf(input) * numOutputs;
  for (unsigned o = 0; o != numOutputs; ++o)
    table.setBitVal(start + o, output[o]);
}

BinaryTruthTable
BinaryTruthTable::applyPermutation(ArrayRef<unsigned> permutation) const {
  assert(permutation.size() == numInputs && "one entry per input expected");
  BinaryTruthTable result(numInputs, numOutputs);
  for (uint32_t x = 0, end = 1U << numInputs; x != end; ++x) {
    uint32_t y = 0;
    for (unsigned i = 0; i != numInputs; ++i)
      y |= ((x >> permutation[i]) & 1U) << i;
    copyBits(table, x * numOutputs, result.table, y * numOutputs, numOutputs);
  }
  return result;
}

BinaryTruthTable BinaryTruthTable::applyInputNegation(unsigned mask) const {
  mask &= static_cast<unsigned>(lowBits(numInputs));
  BinaryTruthTable result(numInputs, numOutputs);
  for (uint32_t x = 0, end = 1U << numInputs; x != end; ++x)
    copyBits(table, x * numOutputs, result.table, (x ^ mask) * numOutputs,
             numOutputs);
  return result;
}

BinaryTruthTable BinaryTruthTable::applyOutputNegation(unsigned mask) const {
  APInt flip = APInt(32, mask).zextOrTrunc(numOutputs);
  BinaryTruthTable result(numInputs, numOutputs);
  if (numOutputs == 0)
    return result;
  for (uint32_t x = 0, end = 1U << numInputs; x != end; ++x) {
    uint32_t start = x * numOutputs;
    result.table.insertBits(table.extractBits(numOutputs, start) ^ flip, start);
  }
  return result;
}

bool BinaryTruthTable::isLexicographicallySmaller(
    const BinaryTruthTable &other) const {
  return table.ult(other.table);
}

bool BinaryTruthTable::operator==(const BinaryTruthTable &other) const {
  return numInputs == other.numInputs && numOutputs == other.numOutputs &&
         table.getBitWidth() == other.table.getBitWidth() &&
         table == other.table;
}

void BinaryTruthTable::dump(llvm::raw_ostream &os) const {
  os << "TruthTable(" << numInputs << " inputs, " << numOutputs
     << " outputs, value=";
  table.print(os, /*isSigned=*/true);
  os << ")\n";
  for (unsigned i = 0; i != numInputs; ++i)
    os << 'i' << i << ' ';
  for (unsigned o = 0; o != numOutputs; ++o)
    os << 'o' << o << ' ';
  os << '\n';
  for (unsigned c = 0; c != numInputs + numOutputs; ++c)
    os << "---";
  os << '\n';
  for (uint32_t x = 0, end = 1U << numInputs; x != end; ++x) {
    for (unsigned i = 0; i != numInputs; ++i)
      os << ((x >> i) & 1U) << "  ";
    os << '|';
    for (unsigned o = 0; o != numOutputs; ++o)
      os << (table[x * numOutputs + o] ? '1' : '0') << "  ";
    os << '\n';
  }
}

namespace {
template <bool positive>
APInt createVarMaskImpl(unsigned numVars, unsigned varIndex) {
  assert(varIndex < numVars && "variable out of range");
  if (numVars <= 6) {
    unsigned width = 1U << numVars;
    return APInt(width, kVarMasks[positive][varIndex] & lowBits(width));
  }
  unsigned half = 1U << varIndex;
  APInt pattern = positive ? APInt::getHighBitsSet(2 * half, half)
                           : APInt::getLowBitsSet(2 * half, half);
  return APInt::getSplat(1U << numVars, pattern);
}
} // namespace

APInt korvi::createVarMask(unsigned numVars, unsigned varIndex, bool positive) {
  return positive ? createVarMaskImpl<true>(numVars, varIndex)
                  : createVarMaskImpl<false>(numVars, varIndex);
}

std::pair<APInt, APInt>
korvi::computeCofactors(const APInt &f, unsigned numVars, unsigned varIndex) {
  assert(f.getBitWidth() == (1U << numVars) && "table width must be 2^numVars");
  unsigned shift = 1U << varIndex;
  APInt negative =
      APInt::getSplat(f.getBitWidth(), APInt::getLowBitsSet(2 * shift, shift));
  APInt positive = negative.shl(shift);
  APInt f0 = f & negative;
  APInt f1 = f & positive;
  APInt negativeCofactor = f0 | f0.shl(shift);
  APInt positiveCofactor = f1 | f1.lshr(shift);
  return {std::move(negativeCofactor), std::move(positiveCofactor)};
}

namespace {
/// Calls `visit` with every index below `numEntries` at which `tt` holds
/// `value`, in ascending order.
template <typename Visit>
void forEachEntry(const APInt &tt, bool value, unsigned numEntries,
                  Visit visit) {
  const uint64_t *words = tt.getRawData();
  for (unsigned w = 0, e = (numEntries + 63) / 64; w != e; ++w) {
    uint64_t bits = value ? words[w] : ~words[w];
    if (w == e - 1)
      bits &= lowBits(numEntries - 64 * w);
    for (; bits; bits &= bits - 1)
      visit(64 * w + static_cast<unsigned>(llvm::countr_zero(bits)));
  }
}

/// Expands onto at most six inputs, building the result in one word from the
/// cubes of the smaller of the on-set and the off-set of `tt`.
APInt expandTruthTableToInputSpaceSmall(const APInt &tt,
                                        ArrayRef<unsigned> inputMapping,
                                        unsigned numExpandedInputs) {
  static constexpr uint64_t kPositiveVarMasks[6] = {
      0xAAAAAAAAAAAAAAAAULL, 0xCCCCCCCCCCCCCCCCULL, 0xF0F0F0F0F0F0F0F0ULL,
      0xFF00FF00FF00FF00ULL, 0xFFFF0000FFFF0000ULL, 0xFFFFFFFF00000000ULL};
  unsigned width = 1U << numExpandedInputs;
  uint64_t full = lowBits(width);
  SmallVector<std::pair<uint64_t, uint64_t>, 16> literals;
  for (unsigned input : inputMapping) {
    uint64_t positive = full & kPositiveVarMasks[input];
    literals.push_back({positive ^ full, positive});
  }

  unsigned numEntries = tt.getBitWidth();
  bool complement = tt.popcount() > numEntries / 2;
  uint64_t result = complement ? full : 0;
  forEachEntry(tt, !complement, numEntries, [&](unsigned u) {
    uint64_t cube = full;
    for (auto [i, literal] : llvm::enumerate(literals))
      cube &= ((u >> i) & 1U) ? literal.second : literal.first;
    result = complement ? result & ~cube : result | cube;
  });
  return APInt(width, result);
}

/// Expands onto more than six inputs, with the same construction on `APInt`s.
APInt expandTruthTableToInputSpaceWide(const APInt &tt,
                                       ArrayRef<unsigned> inputMapping,
                                       unsigned numExpandedInputs) {
  SmallVector<std::pair<APInt, APInt>, 16> literals;
  for (unsigned input : inputMapping)
    literals.push_back({createVarMask(numExpandedInputs, input, false),
                        createVarMask(numExpandedInputs, input, true)});

  unsigned width = 1U << numExpandedInputs;
  unsigned numEntries = tt.getBitWidth();
  bool complement = tt.popcount() > numEntries / 2;
  APInt result = complement ? APInt::getAllOnes(width) : APInt::getZero(width);
  APInt cube(width, 0);
  forEachEntry(tt, !complement, numEntries, [&](unsigned t) {
    cube.setAllBits();
    for (auto [i, literal] : llvm::enumerate(literals))
      cube &= ((t >> i) & 1U) ? literal.second : literal.first;
    if (complement)
      result &= ~cube;
    else
      result |= cube;
  });
  return result;
}
} // namespace

APInt korvi::detail::expandTruthTableToInputSpace(
    const APInt &tt, ArrayRef<unsigned> inputMapping,
    unsigned numExpandedInputs) {
  assert(tt.getBitWidth() == (1U << inputMapping.size()) &&
         "table width must be 2^inputMapping.size()");
  unsigned width = 1U << numExpandedInputs;
  if (inputMapping.size() == numExpandedInputs &&
      llvm::all_of(llvm::enumerate(inputMapping),
                   [](auto entry) { return entry.value() == entry.index(); }))
    return tt.zext(width);
  if (tt.isZero())
    return APInt::getZero(width);
  if (tt.isAllOnes())
    return APInt::getAllOnes(width);
  if (numExpandedInputs <= 6)
    return expandTruthTableToInputSpaceSmall(tt, inputMapping,
                                             numExpandedInputs);
  return expandTruthTableToInputSpaceWide(tt, inputMapping, numExpandedInputs);
}

//===----------------------------------------------------------------------===//
// NPN canonical forms
//===----------------------------------------------------------------------===//

NPNClass::NPNClass(const BinaryTruthTable &tt)
    : truthTable(tt), inputPermutation(tt.numInputs) {
  std::iota(inputPermutation.begin(), inputPermutation.end(), 0U);
}

namespace {
/// Returns `negation` (in the source function's input numbering) carried into
/// the numbering of the inputs after `permutation`: bit k is bit
/// permutation[k] of `negation`.
template <typename Index>
unsigned carryNegation(unsigned negation, ArrayRef<Index> permutation) {
  unsigned carried = 0;
  for (auto [k, source] : llvm::enumerate(permutation))
    carried |= ((negation >> source) & 1U) << k;
  return carried;
}

/// The inverse of `carryNegation`: bit permutation[k] of the result is bit k
/// of `carried`.
unsigned uncarryNegation(unsigned carried, ArrayRef<uint8_t> permutation) {
  unsigned negation = 0;
  for (auto [k, source] : llvm::enumerate(permutation))
    negation |= ((carried >> k) & 1U) << source;
  return negation;
}

/// True iff the candidate masks beat the best ones of an equal table: the
/// input negation decides first, the output negation on a tie.
bool isBetterNegation(unsigned inputNegation, unsigned outputNegation,
                      const NPNClass &best) {
  return inputNegation < best.inputNegation ||
         (inputNegation == best.inputNegation &&
          outputNegation < best.outputNegation);
}

/// Exchanges the bits of `word` selected by `mask` with those `shift` places
/// above them.
uint64_t deltaSwap(uint64_t word, uint64_t mask, unsigned shift) {
  uint64_t diff = (word ^ (word >> shift)) & mask;
  return word ^ diff ^ (diff << shift);
}

/// The canonical-form search on a table of at most 64 bits held in one word.
/// Negating an input and exchanging two inputs are single delta swaps, and
/// the permutations are walked by the transpositions of the
/// next-permutation step, each applied to the table incrementally.
class WordNPNSearch {
public:
  explicit WordNPNSearch(const BinaryTruthTable &tt)
      : numInputs(tt.numInputs), numOutputs(tt.numOutputs) {
    assert(numOutputs >= 1 && (numOutputs << numInputs) <= 64 &&
           "table must fit one word");
    uint64_t outputField = lowBits(numOutputs);
    for (uint32_t x = 0, end = 1U << numInputs; x != end; ++x)
      assignmentStarts |= 1ULL << (x * numOutputs);
    for (unsigned a = 0; a != numInputs; ++a) {
      negationMasks[a] = 0;
      for (unsigned b = a + 1; b != numInputs; ++b)
        swapMasks[a][b] = 0;
      for (uint32_t x = 0, end = 1U << numInputs; x != end; ++x) {
        uint64_t outputs = outputField << (x * numOutputs);
        if (!((x >> a) & 1U))
          negationMasks[a] |= outputs;
        for (unsigned b = a + 1; b != numInputs; ++b)
          if (((x >> a) & 1U) && !((x >> b) & 1U))
            swapMasks[a][b] |= outputs;
      }
    }
    topShift = ((1U << numInputs) - 1) * numOutputs;
    topOutputs = outputField;
  }

  NPNClass run(uint64_t function) const {
    // The search keeps the smallest candidate by (table, input negation,
    // output negation), and of equal ones the first in the order of input
    // negations of the source function, then permutations. That is a total
    // order, so the candidates may be visited in any order: permutations
    // outermost, then the input negations in canonical numbering in Gray-code
    // order, one delta swap per candidate.
    uint64_t bestTable = function;
    uint8_t bestPermutation[6] = {0, 1, 2, 3, 4, 5};
    unsigned bestInputNegation = 0, bestOutputNegation = 0;
    unsigned bestSourceNegation = 0, bestRank = 0;

    uint8_t permutation[6] = {0, 1, 2, 3, 4, 5};
    uint64_t permuted = function;
    unsigned rank = 0;
    do {
      uint64_t negated = permuted;
      for (uint32_t k = 0, end = 1U << numInputs; k != end; ++k) {
        if (k != 0) {
          unsigned flipped = llvm::countr_zero(k);
          negated =
              deltaSwap(negated, negationMasks[flipped], numOutputs << flipped);
        }
        unsigned d = k ^ (k >> 1);
        // Only the output negation that clears the outputs of the highest
        // assignment can give the smallest table for this permutation.
        unsigned e = static_cast<unsigned>((negated >> topShift) & topOutputs);
        uint64_t candidate = negated ^ (e * assignmentStarts);
        if (candidate > bestTable)
          continue;
        ArrayRef<uint8_t> current(permutation, numInputs);
        if (candidate == bestTable) {
          if (std::make_pair(d, e) >
              std::make_pair(bestInputNegation, bestOutputNegation))
            continue;
          if (d == bestInputNegation && e == bestOutputNegation &&
              std::make_pair(uncarryNegation(d, current), rank) >=
                  std::make_pair(bestSourceNegation, bestRank))
            continue;
        }
        bestTable = candidate;
        std::copy_n(permutation, numInputs, bestPermutation);
        bestInputNegation = d;
        bestOutputNegation = e;
        bestSourceNegation = uncarryNegation(d, current);
        bestRank = rank;
      }
      ++rank;
    } while (nextPermutation(permutation, permuted));

    unsigned width = numOutputs << numInputs;
    return NPNClass(
        BinaryTruthTable(numInputs, numOutputs, APInt(width, bestTable)),
        SmallVector<unsigned, 6>(bestPermutation, bestPermutation + numInputs),
        bestInputNegation, bestOutputNegation);
  }

private:
  /// Exchanges inputs a < b of `table`.
  uint64_t swapInputs(uint64_t table, unsigned a, unsigned b) const {
    return deltaSwap(table, swapMasks[a][b],
                     ((1U << b) - (1U << a)) * numOutputs);
  }

  /// Advances `permutation` to the next one in lexicographic order and
  /// applies each transposition of the step to `table`; false on wrapping.
  bool nextPermutation(uint8_t *permutation, uint64_t &table) const {
    if (numInputs < 2)
      return false;
    if (numInputs > 6)
      llvm_unreachable("a one-word table has at most six inputs");
    int i = static_cast<int>(numInputs) - 2;
    while (i >= 0 && permutation[i] > permutation[i + 1])
      --i;
    if (i < 0)
      return false;
    unsigned j = numInputs - 1;
    while (permutation[j] < permutation[i])
      --j;
    std::swap(permutation[i], permutation[j]);
    table = swapInputs(table, i, j);
    for (unsigned a = i + 1, b = numInputs - 1; a < b; ++a, --b) {
      std::swap(permutation[a], permutation[b]);
      table = swapInputs(table, a, b);
    }
    return true;
  }

  unsigned numInputs;
  unsigned numOutputs;
  /// Bit x * numOutputs set for every assignment x.
  uint64_t assignmentStarts = 0;
  /// The outputs of the assignments with input a clear.
  uint64_t negationMasks[6];
  /// For a < b, the outputs of the assignments with input a set and b clear.
  uint64_t swapMasks[6][6];
  unsigned topShift;
  uint64_t topOutputs;
};
} // namespace

NPNClass
korvi::detail::computeNPNCanonicalFormWithAPInt(const BinaryTruthTable &tt) {
  assert(tt.numOutputs <= 32 && "output negation holds at most 32 outputs");
  NPNClass best(tt);
  if (tt.numOutputs == 0)
    return best;
  unsigned numInputs = tt.numInputs;
  APInt topAssignment(32, (1U << numInputs) - 1);
  SmallVector<unsigned, 12> permutation(numInputs);
  for (uint32_t c = 0, end = 1U << numInputs; c != end; ++c) {
    BinaryTruthTable negated = tt.applyInputNegation(c);
    std::iota(permutation.begin(), permutation.end(), 0U);
    do {
      BinaryTruthTable permuted = negated.applyPermutation(permutation);
      // Only the output negation that clears the outputs of the highest
      // assignment can give the smallest table for this permutation.
      unsigned e = static_cast<unsigned>(
          permuted.getOutput(topAssignment).getZExtValue());
      BinaryTruthTable candidate = permuted.applyOutputNegation(e);
      if (best.truthTable.isLexicographicallySmaller(candidate))
        continue;
      unsigned carried = carryNegation(c, ArrayRef<unsigned>(permutation));
      if (candidate.isLexicographicallySmaller(best.truthTable) ||
          isBetterNegation(carried, e, best)) {
        best.truthTable = std::move(candidate);
        best.inputPermutation = permutation;
        best.inputNegation = carried;
        best.outputNegation = e;
      }
    } while (std::next_permutation(permutation.begin(), permutation.end()));
  }
  return best;
}

NPNClass NPNClass::computeNPNCanonicalForm(const BinaryTruthTable &tt) {
  assert(tt.numOutputs <= 32 && "output negation holds at most 32 outputs");
  if (tt.numOutputs == 0 || tt.table.getBitWidth() > 64)
    return detail::computeNPNCanonicalFormWithAPInt(tt);
  return WordNPNSearch(tt).run(tt.table.getZExtValue());
}

void NPNClass::getInputPermutation(
    const NPNClass &other, SmallVectorImpl<unsigned> &permutation) const {
  permutation.clear();
  SmallVector<unsigned, 12> inverse(other.inputPermutation.size());
  for (auto [i, source] : llvm::enumerate(other.inputPermutation))
    inverse[source] = i;
  for (unsigned j : inverse)
    permutation.push_back(inputPermutation[j]);
}

void NPNClass::dump(llvm::raw_ostream &os) const {
  auto printBinary = [&](unsigned value, unsigned numDigits) {
    for (unsigned digit = numDigits; digit-- > 0;)
      os << (digit < 32 ? (value >> digit) & 1U : 0U);
  };
  os << "NPNClass:\n  Input permutation: [";
  llvm::interleaveComma(inputPermutation, os);
  os << "]\n  Input negation: 0b";
  printBinary(inputNegation, truthTable.numInputs);
  os << "\n  Output negation: 0b";
  printBinary(outputNegation, truthTable.numOutputs);
  os << "\n  Canonical truth table:\n";
  truthTable.dump(os);
}

namespace {
/// One of the 768 NPN transformations of four-input, single-output functions.
/// It takes the function f to the table a with a(i) = f(inputMap[i]) XOR
/// outputNegation.
struct NPNTransform4 {
  /// For each canonical-side assignment, the function-side assignment.
  uint8_t inputMap[16];
  /// The inverse of `inputMap`.
  uint8_t inverseInputMap[16];
  uint8_t permutation[4];
  /// The input negation in canonical numbering.
  uint8_t inputNegation;
  uint8_t outputNegation;
};

using NPNTransforms4 = SmallVector<NPNTransform4, 768>;

/// Returns the 768 transformations in the order of the canonical-form search:
/// input negations ascending, then permutations in lexicographic order, then
/// output negation 0 before 1.
void buildCanonicalOrderNPNTransforms4(NPNTransforms4 &transforms) {
  transforms.clear();
  for (unsigned b = 0; b != 16; ++b) {
    uint8_t permutation[4] = {0, 1, 2, 3};
    do {
      NPNTransform4 transform;
      uint8_t inverse[4];
      for (unsigned k = 0; k != 4; ++k)
        inverse[permutation[k]] = k;
      for (unsigned i = 0; i != 16; ++i) {
        unsigned mapped = 0;
        for (unsigned k = 0; k != 4; ++k)
          mapped |= (((i >> inverse[k]) ^ (b >> k)) & 1U) << k;
        transform.inputMap[i] = mapped;
        transform.inverseInputMap[mapped] = i;
      }
      std::copy_n(permutation, 4, transform.permutation);
      transform.inputNegation =
          carryNegation(b, ArrayRef<uint8_t>(permutation, 4));
      for (uint8_t e = 0; e != 2; ++e) {
        transform.outputNegation = e;
        transforms.push_back(transform);
      }
    } while (std::next_permutation(permutation, permutation + 4));
  }
}

/// Returns the table g with g(j) = f(map[j]) XOR outputNegation.
uint16_t mapTable4(unsigned f, const uint8_t *map, unsigned outputNegation) {
  unsigned g = 0;
  for (unsigned j = 0; j != 16; ++j)
    g |= (((f >> map[j]) ^ outputNegation) & 1U) << j;
  return static_cast<uint16_t>(g);
}

void collectRepresentatives(const NPNTransforms4 &transforms,
                            SmallVectorImpl<unsigned short> &representatives) {
  representatives.clear();
  llvm::BitVector visited(1U << 16);
  for (unsigned i = 0; i != (1U << 16); ++i) {
    if (visited.test(i))
      continue;
    unsigned smallest = i;
    for (const NPNTransform4 &transform : transforms) {
      uint16_t d = mapTable4(i, transform.inputMap, transform.outputNegation);
      visited.set(d);
      smallest = std::min<unsigned>(smallest, d);
    }
    representatives.push_back(static_cast<unsigned short>(smallest));
  }
}
} // namespace

void korvi::collectCanonicalNPN4Representatives(
    SmallVectorImpl<unsigned short> &representatives) {
  NPNTransforms4 transforms;
  buildCanonicalOrderNPNTransforms4(transforms);
  collectRepresentatives(transforms, representatives);
}

static_assert(sizeof(NPNTableEntry) == 8, "the table takes eight bytes per "
                                          "function");

NPNTable::NPNTable() : entries(new NPNTableEntry[1U << 16]()) {
  NPNTransforms4 transforms;
  buildCanonicalOrderNPNTransforms4(transforms);
  SmallVector<unsigned short, 222> representatives;
  collectRepresentatives(transforms, representatives);

  llvm::BitVector filled(1U << 16);
  for (unsigned short canonical : representatives) {
    for (const NPNTransform4 &transform : transforms) {
      uint16_t g = mapTable4(canonical, transform.inverseInputMap,
                             transform.outputNegation);
      NPNTableEntry &entry = entries[g];
      if (filled.test(g) &&
          std::make_tuple(entry.canonical, entry.inputNegation,
                          entry.outputNegation) <=
              std::make_tuple(canonical, transform.inputNegation,
                              transform.outputNegation))
        continue;
      entry.canonical = canonical;
      std::copy_n(transform.permutation, 4, entry.permutation);
      entry.inputNegation = transform.inputNegation;
      entry.outputNegation = transform.outputNegation;
      filled.set(g);
    }
  }
}

NPNTable::~NPNTable() = default;

bool NPNTable::lookup(const BinaryTruthTable &tt, NPNClass &result) const {
  if (tt.numInputs != 4 || tt.numOutputs != 1)
    return false;
  const NPNTableEntry &entry = entries[tt.table.getZExtValue()];
  result.truthTable.numInputs = 4;
  result.truthTable.numOutputs = 1;
  result.truthTable.table = APInt(16, entry.canonical);
  result.inputPermutation.assign(entry.permutation, entry.permutation + 4);
  result.inputNegation = entry.inputNegation;
  result.outputNegation = entry.outputNegation;
  return true;
}

//===----------------------------------------------------------------------===//
// Sums of products
//===----------------------------------------------------------------------===//

APInt SOPForm::computeTruthTable() const {
  unsigned width = 1U << numVars;
  if (numVars <= 6) {
    uint64_t result = 0;
    for (const Cube &cube : cubes) {
      uint64_t term = ~0ULL;
      for (unsigned i = 0; i != numVars; ++i)
        if ((cube.mask >> i) & 1U)
          term &= kVarMasks[((cube.inverted >> i) & 1U) ? 0 : 1][i];
      result |= term;
    }
    return APInt(width, result & lowBits(width));
  }
  SmallVector<std::pair<APInt, APInt>, 16> literals;
  for (unsigned i = 0; i != numVars; ++i)
    literals.push_back(
        {createVarMask(numVars, i, false), createVarMask(numVars, i, true)});
  APInt result(width, 0);
  APInt term(width, 0);
  for (const Cube &cube : cubes) {
    term.setAllBits();
    for (unsigned i = 0; i != numVars; ++i)
      if ((cube.mask >> i) & 1U)
        term &= ((cube.inverted >> i) & 1U) ? literals[i].first
                                            : literals[i].second;
    result |= term;
  }
  return result;
}

namespace {
/// Adds the literal of `var` to the cubes [begin, end): complemented or not.
void addLiteral(SmallVectorImpl<Cube> &cubes, size_t begin, size_t end,
                unsigned var, bool complemented) {
  uint64_t bit = 1ULL << var;
  for (size_t k = begin; k != end; ++k) {
    cubes[k].mask |= bit;
    if (complemented)
      cubes[k].inverted |= bit;
  }
}

/// Appends to `sop` a cover C with lower <= C <= upper over the variables
/// below `varLimit` and returns its table; all tables are full width.
APInt isopImpl(const APInt &lower, const APInt &upper, unsigned numVars,
               unsigned varLimit, SOPForm &sop) {
  if (lower.isZero())
    return APInt::getZero(lower.getBitWidth());
  if (upper.isAllOnes()) {
    sop.cubes.emplace_back();
    return upper;
  }
  unsigned var = varLimit;
  std::pair<APInt, APInt> l, u;
  do {
    assert(var > 0 && "a cover between distinct bounds needs a variable");
    --var;
    l = computeCofactors(lower, numVars, var);
    u = computeCofactors(upper, numVars, var);
  } while (l.first == l.second && u.first == u.second);

  size_t k0 = sop.cubes.size();
  APInt r0 = isopImpl(l.first & ~u.second, u.first, numVars, var, sop);
  size_t k1 = sop.cubes.size();
  APInt r1 = isopImpl(l.second & ~u.first, u.second, numVars, var, sop);
  size_t k2 = sop.cubes.size();
  APInt rs = isopImpl((l.first & ~r0) | (l.second & ~r1), u.first & u.second,
                      numVars, var, sop);
  addLiteral(sop.cubes, k0, k1, var, /*complemented=*/true);
  addLiteral(sop.cubes, k1, k2, var, /*complemented=*/false);
  APInt negative = createVarMask(numVars, var, false);
  return (r0 & negative) | rs | (r1 & ~negative);
}

/// The recursion on tables of the variables below `varLimit` (at most six),
/// each repeated across a whole word, so that all six-variable masks apply.
uint64_t isopWord(uint64_t lower, uint64_t upper, unsigned varLimit,
                  SmallVectorImpl<Cube> &cubes) {
  if (lower == 0)
    return 0;
  if (upper == ~0ULL) {
    cubes.emplace_back();
    return ~0ULL;
  }
  unsigned var = varLimit;
  uint64_t l0, l1, u0, u1, negative;
  do {
    assert(var > 0 && "a cover between distinct bounds needs a variable");
    --var;
    negative = kVarMasks[0][var];
    unsigned shift = 1U << var;
    l0 = lower & negative;
    l0 |= l0 << shift;
    l1 = lower & ~negative;
    l1 |= l1 >> shift;
    u0 = upper & negative;
    u0 |= u0 << shift;
    u1 = upper & ~negative;
    u1 |= u1 >> shift;
  } while (l0 == l1 && u0 == u1);

  size_t k0 = cubes.size();
  uint64_t r0 = isopWord(l0 & ~u1, u0, var, cubes);
  size_t k1 = cubes.size();
  uint64_t r1 = isopWord(l1 & ~u0, u1, var, cubes);
  size_t k2 = cubes.size();
  uint64_t rs = isopWord((l0 & ~r0) | (l1 & ~r1), u0 & u1, var, cubes);
  addLiteral(cubes, k0, k1, var, /*complemented=*/true);
  addLiteral(cubes, k1, k2, var, /*complemented=*/false);
  return (r0 & negative) | rs | (r1 & ~negative);
}

/// The recursion above six variables. Every table of a call with variable
/// limit k depends only on the variables below k, so it is kept as its low
/// 2^k bits (2^(k-6) words); a cofactor on a variable of six or more is then
/// one half of the words, and the scratch space is a stack of words.
class WideISOP {
public:
  WideISOP(unsigned numVars, SmallVectorImpl<Cube> &cubes)
      : scratch(4 * wordsOf(numVars)), cubes(cubes) {}

  /// Writes the table of the cover (2^(varLimit-6) words) to `result`.
  void run(const uint64_t *lower, const uint64_t *upper, unsigned varLimit,
           uint64_t *result) {
    if (varLimit <= 6) {
      result[0] = isopWord(lower[0], upper[0], varLimit, cubes);
      return;
    }
    size_t numWords = wordsOf(varLimit);
    if (std::all_of(lower, lower + numWords,
                    [](uint64_t word) { return word == 0; })) {
      std::fill_n(result, numWords, 0);
      return;
    }
    if (std::all_of(upper, upper + numWords,
                    [](uint64_t word) { return word == ~0ULL; })) {
      cubes.emplace_back();
      std::fill_n(result, numWords, ~0ULL);
      return;
    }

    // Drop the highest variables that neither bound depends on.
    unsigned limit = varLimit;
    size_t half = numWords / 2;
    for (; limit > 6; --limit, half /= 2)
      if (!std::equal(lower, lower + half, lower + half) ||
          !std::equal(upper, upper + half, upper + half))
        break;
    if (limit == 6) {
      std::fill_n(result, numWords, isopWord(lower[0], upper[0], 6, cubes));
      return;
    }

    unsigned var = limit - 1;
    const uint64_t *l0 = lower, *l1 = lower + half;
    const uint64_t *u0 = upper, *u1 = upper + half;
    size_t mark = top;
    uint64_t *bound = allocate(half), *r0 = allocate(half),
             *r1 = allocate(half), *bothUpper = allocate(half);

    for (size_t w = 0; w != half; ++w)
      bound[w] = l0[w] & ~u1[w];
    size_t k0 = cubes.size();
    run(bound, u0, var, r0);
    for (size_t w = 0; w != half; ++w)
      bound[w] = l1[w] & ~u0[w];
    size_t k1 = cubes.size();
    run(bound, u1, var, r1);
    for (size_t w = 0; w != half; ++w) {
      bound[w] = (l0[w] & ~r0[w]) | (l1[w] & ~r1[w]);
      bothUpper[w] = u0[w] & u1[w];
    }
    size_t k2 = cubes.size();
    run(bound, bothUpper, var, result);
    addLiteral(cubes, k0, k1, var, /*complemented=*/true);
    addLiteral(cubes, k1, k2, var, /*complemented=*/false);

    for (size_t w = 0; w != half; ++w) {
      result[half + w] = r1[w] | result[w];
      result[w] |= r0[w];
    }
    for (size_t filled = 2 * half; filled != numWords; filled *= 2)
      std::copy_n(result, filled, result + filled);
    top = mark;
  }

  static size_t wordsOf(unsigned numVars) {
    return numVars <= 6 ? 1 : size_t(1) << (numVars - 6);
  }

private:
  uint64_t *allocate(size_t numWords) {
    assert(top + numWords <= scratch.size() && "scratch stack overflow");
    uint64_t *words = scratch.data() + top;
    top += numWords;
    return words;
  }

  /// Each call takes four half-size buffers, so the stack never exceeds four
  /// times the top-level size.
  SmallVector<uint64_t, 0> scratch;
  size_t top = 0;
  SmallVectorImpl<Cube> &cubes;
};
} // namespace

SOPForm korvi::extractISOP(const APInt &tt, unsigned numVars) {
  assert(tt.getBitWidth() == (1U << numVars) &&
         "table width must be 2^numVars");
  SOPForm sop(numVars);
  if (tt.isZero())
    return sop;
  if (numVars <= 6) {
    uint64_t word = tt.getZExtValue();
    for (unsigned width = 1U << numVars; width < 64; width *= 2)
      word |= word << width;
    isopWord(word, word, numVars, sop.cubes);
    return sop;
  }
  SmallVector<uint64_t, 0> cover(WideISOP::wordsOf(numVars));
  WideISOP(numVars, sop.cubes)
      .run(tt.getRawData(), tt.getRawData(), numVars, cover.data());
  return sop;
}

SOPForm korvi::detail::extractISOPWithAPInt(const APInt &tt, unsigned numVars) {
  assert(tt.getBitWidth() == (1U << numVars) &&
         "table width must be 2^numVars");
  SOPForm sop(numVars);
  if (!tt.isZero())
    (void)isopImpl(tt, tt, numVars, numVars, sop);
  return sop;
}
