//===- FVInt.cpp - Four-valued integers -----------------------------------===//

#include "korvi/support/FVInt.h"

#include "mlir/IR/OpImplementation.h"
#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallString.h"
#include "llvm/Support/MathExtras.h"
#include "llvm/Support/raw_ostream.h"

#include <algorithm>
#include <array>
#include <limits>

using namespace korvi;
using llvm::APInt;
using llvm::APSInt;

namespace {

constexpr unsigned kMinRadix = 2;
constexpr unsigned kMaxRadix = 36;

/// Codes in `kDigitValues` for characters that are not digit values.
constexpr uint8_t kXDigit = 64;
constexpr uint8_t kZDigit = 65;
constexpr uint8_t kInvalidDigit = 255;

/// Maps every character to its digit value, letters of either case alike:
/// "0" to "9" are 0 to 9 and "a" to "y" without "x" are 10 to 34. "x" and "z"
/// map to the codes of whole unknown digits, which are never digit values.
constexpr std::array<uint8_t, 256> makeDigitValues() {
  std::array<uint8_t, 256> table{};
  for (unsigned c = 0; c < 256; ++c)
    table[c] = kInvalidDigit;
  for (unsigned c = '0'; c <= '9'; ++c)
    table[c] = c - '0';
  for (unsigned c = 'a'; c <= 'w'; ++c)
    table[c] = table[c - 'a' + 'A'] = c - 'a' + 10;
  table['y'] = table['Y'] = 34;
  table['x'] = table['X'] = kXDigit;
  table['z'] = table['Z'] = kZDigit;
  return table;
}
constexpr std::array<uint8_t, 256> kDigitValues = makeDigitValues();

constexpr char kLowerDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr char kUpperDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

bool isValidRadix(unsigned radix) {
  return radix >= kMinRadix && radix <= kMaxRadix;
}

/// The smallest number of bits that holds every digit of `radix`.
unsigned getBitsPerDigit(unsigned radix) { return llvm::Log2_32_Ceil(radix); }

/// ORs the low bits of `bits` into `words` at bit `bitPos`. The bits must lie
/// within `words`.
void orBitsAt(llvm::MutableArrayRef<uint64_t> words, unsigned bitPos,
              uint64_t bits, unsigned numBits) {
  unsigned word = bitPos / 64, shift = bitPos % 64;
  words[word] |= bits << shift;
  if (shift + numBits > 64)
    words[word + 1] |= bits >> (64 - shift);
}

/// Reads `numBits` (at most 63) bits of `words` from bit `bitPos`, which must
/// lie within `words`; bits beyond the last word read as 0.
uint64_t extractBitsAt(llvm::ArrayRef<uint64_t> words, unsigned bitPos,
                       unsigned numBits) {
  unsigned word = bitPos / 64, shift = bitPos % 64;
  uint64_t bits = words[word] >> shift;
  if (shift + numBits > 64 && word + 1 < words.size())
    bits |= words[word + 1] << (64 - shift);
  return bits & ((uint64_t(1) << numBits) - 1);
}

llvm::ArrayRef<uint64_t> getWords(const APInt &value) {
  return llvm::ArrayRef(value.getRawData(), value.getNumWords());
}

/// Reads the digits of `text` in the power-of-two `radix` into words, one digit
/// at a time from the least significant end, without shifting the vectors.
std::optional<FVInt> fromPowerOfTwoString(llvm::StringRef text, unsigned radix,
                                          unsigned bitWidth) {
  unsigned bitsPerDigit = getBitsPerDigit(radix);
  uint64_t digitMask = radix - 1;
  unsigned numWords = APInt::getNumWords(bitWidth);
  llvm::SmallVector<uint64_t, 4> valueWords(numWords, 0);
  llvm::SmallVector<uint64_t, 4> unknownWords(numWords, 0);
  unsigned bitPos = 0;
  for (char c : llvm::reverse(text)) {
    uint8_t digit = kDigitValues[static_cast<unsigned char>(c)];
    if (digit < radix) {
      orBitsAt(valueWords, bitPos, digit, bitsPerDigit);
    } else if (digit == kXDigit || digit == kZDigit) {
      orBitsAt(unknownWords, bitPos, digitMask, bitsPerDigit);
      if (digit == kZDigit)
        orBitsAt(valueWords, bitPos, digitMask, bitsPerDigit);
    } else {
      return std::nullopt;
    }
    bitPos += bitsPerDigit;
  }
  return FVInt(APInt(bitWidth, valueWords), APInt(bitWidth, unknownWords));
}

/// Reads the digits of `text` in a radix that is not a power of two. Runs of
/// digits are gathered in a machine word before they are folded into the
/// result, so the result is multiplied once per run rather than per digit.
std::optional<FVInt> fromOtherString(llvm::StringRef text, unsigned radix,
                                     unsigned bitWidth) {
  APInt value = APInt::getZero(bitWidth);
  uint64_t run = 0, runScale = 1;
  for (char c : text) {
    uint8_t digit = kDigitValues[static_cast<unsigned char>(c)];
    if (digit >= radix)
      return std::nullopt;
    run = run * radix + digit;
    runScale *= radix;
    if (runScale > std::numeric_limits<uint64_t>::max() / radix) {
      value *= runScale;
      value += run;
      run = 0;
      runScale = 1;
    }
  }
  value *= runScale;
  value += run;
  return FVInt(value);
}

/// Writes the digits of a value in the power-of-two `radix`; see
/// `FVInt::tryToString`.
bool toPowerOfTwoString(const APInt &value, const APInt &unknown,
                        llvm::SmallVectorImpl<char> &out, unsigned radix,
                        bool upperCase) {
  unsigned activeBits =
      std::max(value.getActiveBits(), unknown.getActiveBits());
  if (activeBits == 0) {
    out.push_back('0');
    return true;
  }
  unsigned bitsPerDigit = getBitsPerDigit(radix);
  uint64_t digitMask = radix - 1;
  unsigned numDigits = llvm::divideCeil(activeBits, bitsPerDigit);
  const char *digitChars = upperCase ? kUpperDigits : kLowerDigits;
  char xChar = upperCase ? 'X' : 'x', zChar = upperCase ? 'Z' : 'z';
  llvm::ArrayRef<uint64_t> valueWords = getWords(value);
  llvm::ArrayRef<uint64_t> unknownWords = getWords(unknown);

  size_t start = out.size();
  out.resize_for_overwrite(start + numDigits);
  char *last = out.data() + start + numDigits - 1;
  for (unsigned i = 0; i < numDigits; ++i) {
    unsigned bitPos = i * bitsPerDigit;
    uint64_t valueBits = extractBitsAt(valueWords, bitPos, bitsPerDigit);
    uint64_t unknownBits = extractBitsAt(unknownWords, bitPos, bitsPerDigit);
    char digit;
    if (unknownBits == 0) {
      digit = digitChars[valueBits];
    } else if (unknownBits == digitMask && valueBits == 0) {
      digit = xChar;
    } else if (unknownBits == digitMask && valueBits == digitMask) {
      digit = zChar;
    } else {
      out.truncate(start);
      return false;
    }
    last[-static_cast<ptrdiff_t>(i)] = digit;
  }
  return true;
}

/// Writes the digits of a known value in a radix that is not a power of two.
/// While the value is wider than a machine word it is divided by the largest
/// power of the radix that fits one, and each remainder gives a run of digits.
void toOtherString(const APInt &value, llvm::SmallVectorImpl<char> &out,
                   unsigned radix, bool upperCase) {
  const char *digitChars = upperCase ? kUpperDigits : kLowerDigits;
  size_t start = out.size();
  uint64_t top;
  if (value.getActiveBits() <= 64) {
    top = value.getZExtValue();
  } else {
    uint64_t runScale = radix;
    unsigned runLength = 1;
    while (runScale <= std::numeric_limits<uint64_t>::max() / radix) {
      runScale *= radix;
      ++runLength;
    }
    APInt rest = value;
    while (rest.getActiveBits() > 64) {
      uint64_t run;
      APInt::udivrem(rest, runScale, rest, run);
      for (unsigned i = 0; i < runLength; ++i, run /= radix)
        out.push_back(digitChars[run % radix]);
    }
    top = rest.getZExtValue();
  }
  // The most significant digits, which are all that a zero value has.
  do {
    out.push_back(digitChars[top % radix]);
    top /= radix;
  } while (top != 0);
  std::reverse(out.begin() + start, out.end());
}

} // namespace

//===----------------------------------------------------------------------===//
// Value model
//===----------------------------------------------------------------------===//

FVInt FVInt::zext(unsigned bitWidth) const {
  return FVInt(value.zext(bitWidth), unknown.zext(bitWidth));
}

void FVInt::negate() {
  value.negate();
  if (unknown.isZero())
    return;
  value.clearAllBits();
  unknown.setAllBits();
}

llvm::hash_code korvi::hash_value(const FVInt &fvint) {
  return llvm::hash_combine(llvm::hash_value(fvint.getValue()),
                            llvm::hash_value(fvint.getUnknown()));
}

APInt korvi::sextZeroWidth(APInt value, unsigned bitWidth) {
  if (value.getBitWidth() == 0)
    return value.zext(bitWidth);
  return value.sext(bitWidth);
}

FVInt FVInt::sext(unsigned bitWidth) const {
  return FVInt(sextZeroWidth(value, bitWidth),
               sextZeroWidth(unknown, bitWidth));
}

APSInt korvi::extOrTruncZeroWidth(APSInt value, unsigned bitWidth) {
  bool isUnsigned = value.isUnsigned();
  if (value.getBitWidth() == 0 || isUnsigned)
    return APSInt(value.zextOrTrunc(bitWidth), isUnsigned);
  return APSInt(value.sextOrTrunc(bitWidth), isUnsigned);
}

//===----------------------------------------------------------------------===//
// Digit strings
//===----------------------------------------------------------------------===//

std::optional<FVInt> FVInt::tryFromString(llvm::StringRef text,
                                          unsigned radix) {
  if (!isValidRadix(radix) || text.empty())
    return std::nullopt;
  unsigned bitsPerDigit = getBitsPerDigit(radix);
  if (text.size() > kMaxBitWidth / bitsPerDigit)
    return std::nullopt;
  unsigned bitWidth = text.size() * bitsPerDigit;
  if (llvm::isPowerOf2_32(radix))
    return fromPowerOfTwoString(text, radix, bitWidth);
  return fromOtherString(text, radix, bitWidth);
}

bool FVInt::tryToString(llvm::SmallVectorImpl<char> &out, unsigned radix,
                        bool upperCase) const {
  if (!isValidRadix(radix))
    return false;
  if (llvm::isPowerOf2_32(radix))
    return toPowerOfTwoString(value, unknown, out, radix, upperCase);
  if (hasUnknown())
    return false;
  toOtherString(value, out, radix, upperCase);
  return true;
}

void FVInt::print(llvm::raw_ostream &os) const {
  llvm::SmallString<32> digits;
  if (tryToString(digits, 10, /*upperCase=*/true) ||
      tryToString(digits, 16, /*upperCase=*/true) ||
      tryToString(digits, 2, /*upperCase=*/true))
    os << digits;
}

//===----------------------------------------------------------------------===//
// Assembly form
//===----------------------------------------------------------------------===//

llvm::ParseResult korvi::parseFVInt(mlir::AsmParser &parser, FVInt &result) {
  llvm::SMLoc loc = parser.getCurrentLocation();
  llvm::StringRef keyword;
  if (succeeded(parser.parseOptionalKeyword(&keyword))) {
    if (keyword.empty() || (keyword.front() != 'b' && keyword.front() != 'h'))
      return parser.emitError(loc, "expected `b` or `h` prefix");
    unsigned radix = keyword.front() == 'b' ? 2 : 16;
    std::optional<FVInt> digits =
        FVInt::tryFromString(keyword.drop_front(), radix);
    if (!digits)
      return parser.emitError(loc)
             << "expected base-" << radix << " four-valued integer";
    // One known-0 bit on top keeps the constant from reading as negative.
    result = digits->zext(digits->getBitWidth() + 1);
    return llvm::success();
  }

  APInt value;
  if (parser.parseInteger(value))
    return llvm::failure();
  result = FVInt(value);
  return llvm::success();
}

void korvi::printFVInt(mlir::AsmPrinter &printer, const FVInt &fvint) {
  llvm::raw_ostream &os = printer.getStream();
  llvm::SmallString<32> digits;
  unsigned bitWidth = fvint.getBitWidth();
  if (bitWidth >= 2 && fvint.getBit(bitWidth - 1) == FVInt::Bit::One) {
    FVInt negated = fvint;
    negated.negate();
    if (negated.tryToString(digits, 10, /*upperCase=*/true)) {
      os << '-' << digits;
      return;
    }
  }
  if (fvint.tryToString(digits, 10, /*upperCase=*/true)) {
    os << digits;
    return;
  }
  if (fvint.tryToString(digits, 16, /*upperCase=*/true)) {
    os << 'h' << digits;
    return;
  }
  fvint.tryToString(digits, 2, /*upperCase=*/true);
  os << 'b' << digits;
}
