//===- JSON.cpp - JSON and attribute conversion ---------------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/JSON.h"

#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/OperationSupport.h"
#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallString.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/ConvertUTF.h"
#include "llvm/Support/raw_ostream.h"
#include "llvm/Support/xxhash.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

using namespace korvi;
using namespace mlir;
namespace json = llvm::json;

//===----------------------------------------------------------------------===//
// Errors
//===----------------------------------------------------------------------===//

char JSONParseError::ID;

void JSONParseError::log(llvm::raw_ostream &os) const {
  os << "[" << line << ":" << column << ", byte=" << getOffset()
     << "]: " << getMessage();
}

//===----------------------------------------------------------------------===//
// Numbers
//===----------------------------------------------------------------------===//

namespace {
/// A JSON number as read: a signed or unsigned 64-bit integer when the text is
/// an integer that fits one (signed preferred), a double otherwise.
struct JSONNumber {
  enum Kind { Signed, Unsigned, Double };
  Kind kind;
  int64_t signedValue = 0;
  uint64_t unsignedValue = 0;
  double doubleValue = 0;

  static JSONNumber getSigned(int64_t value) { return {Signed, value, 0, 0}; }
  static JSONNumber getUnsigned(uint64_t value) {
    return {Unsigned, 0, value, 0};
  }
  static JSONNumber getDouble(double value) { return {Double, 0, 0, value}; }
};

/// Returns `number` as an integer if its fractional part (as split by
/// `modf`) is zero and its integral part lies in [-2^63, 2^63).
std::optional<int64_t> getIntegralValue(double number) {
  double integral;
  if (std::modf(number, &integral) != 0.0 || !(integral >= -0x1p63) ||
      !(integral < 0x1p63))
    return std::nullopt;
  return static_cast<int64_t>(integral);
}

/// Builds the attribute of a JSON number: a 64-bit signless integer for
/// integers in [-2^63, 2^63) (doubles without fraction included), an f64
/// float for everything else.
Attribute getNumberAttr(const JSONNumber &number, Type i64Type, Type f64Type) {
  switch (number.kind) {
  case JSONNumber::Signed:
    return IntegerAttr::get(i64Type, number.signedValue);
  case JSONNumber::Unsigned:
    if (number.unsignedValue < (uint64_t(1) << 63))
      return IntegerAttr::get(i64Type,
                              static_cast<int64_t>(number.unsignedValue));
    return FloatAttr::get(f64Type, static_cast<double>(number.unsignedValue));
  case JSONNumber::Double:
    if (std::optional<int64_t> integer = getIntegralValue(number.doubleValue))
      return IntegerAttr::get(i64Type, *integer);
    return FloatAttr::get(f64Type, number.doubleValue);
  }
  llvm_unreachable("unknown number kind");
}

/// Returns the double that `strtod` reads from `text`, a whole number.
/// `std::from_chars` rounds the same way and is several times faster, but
/// gives no value beyond the range of doubles, where `strtod` gives an
/// infinity or a zero.
double parseDouble(llvm::StringRef text) {
  double value;
  std::from_chars_result result =
      std::from_chars(text.begin(), text.end(), value);
  if (result.ec == std::errc() && result.ptr == text.end())
    return value;
  llvm::SmallString<32> terminated(text);
  return std::strtod(terminated.c_str(), nullptr);
}

/// Returns the integer that the digits [`digits`, `digitsEnd`) (without
/// leading zeros) and the sign give, if it fits a signed or an unsigned
/// 64-bit integer.
std::optional<JSONNumber> getInteger(const char *digits, const char *digitsEnd,
                                     bool negative) {
  uint64_t value = 0;
  // Up to 19 decimal digits always fit.
  if (digitsEnd - digits <= 19) {
    for (const char *digit = digits; digit != digitsEnd; ++digit)
      value = value * 10 + (*digit - '0');
  } else if (std::from_chars(digits, digitsEnd, value).ec != std::errc()) {
    return std::nullopt;
  }
  if (!negative)
    return value < (uint64_t(1) << 63) ? JSONNumber::getSigned(value)
                                       : JSONNumber::getUnsigned(value);
  if (value > (uint64_t(1) << 63))
    return std::nullopt;
  return JSONNumber::getSigned(static_cast<int64_t>(0 - value));
}

/// Reads a number token the way `llvm::json::parse` does: as a signed, then
/// an unsigned integer, then a double, whichever takes all of `token`.
std::optional<JSONNumber> parseLenientNumber(llvm::StringRef token) {
  llvm::SmallString<32> text(token);
  const char *begin = text.c_str(), *end = begin + text.size();
  char *parsedEnd;
  errno = 0;
  long long signedValue = std::strtoll(begin, &parsedEnd, 10);
  if (parsedEnd == end && errno != ERANGE)
    return JSONNumber::getSigned(signedValue);
  if (token.front() != '-') {
    errno = 0;
    unsigned long long unsignedValue = std::strtoull(begin, &parsedEnd, 10);
    if (parsedEnd == end && errno != ERANGE)
      return JSONNumber::getUnsigned(unsignedValue);
  }
  double doubleValue = std::strtod(begin, &parsedEnd);
  if (parsedEnd == end)
    return JSONNumber::getDouble(doubleValue);
  return std::nullopt;
}

/// The characters that `llvm::json::parse` takes into a number token.
bool isLenientNumberChar(char c) {
  return llvm::isDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' ||
         c == 'E';
}
} // namespace

//===----------------------------------------------------------------------===//
// Reading JSON text
//===----------------------------------------------------------------------===//

namespace {
/// Bytes that stand for themselves in a string: printable ASCII other than
/// the quote and the backslash.
constexpr std::array<bool, 256> kPlainStringBytes = [] {
  std::array<bool, 256> plain{};
  for (unsigned c = 0x20; c < 0x80; ++c)
    plain[c] = c != '"' && c != '\\';
  return plain;
}();

bool isPlainStringByte(char c) {
  return kPlainStringBytes[static_cast<unsigned char>(c)];
}

/// Returns the length of the valid UTF-8 sequence at `at`, or 0.
unsigned getUTF8Length(const char *at, const char *end) {
  return llvm::getUTF8SequenceSize(reinterpret_cast<const llvm::UTF8 *>(at),
                                   reinterpret_cast<const llvm::UTF8 *>(end));
}

/// Whether `text`, the content of a string, can hold a JSON document other
/// than a number: only text starting (after whitespace) with one of `{["tfn`
/// can.
bool mayHoldDocument(llvm::StringRef text) {
  llvm::StringRef content = text.ltrim(" \t\n\r");
  return !content.empty() && llvm::is_contained("{[\"tfn", content.front());
}

static_assert(kMaxJSONNestingDepth == 1024,
              "the nesting fault's message names the limit");

/// Reads JSON text in one pass with an explicit stack, handing what it reads
/// to a `Builder`, which offers
///
///   pushNull(), pushBool(bool), pushNumber(const JSONNumber &),
///   pushString(StringRef): push a value;
///   beginArray(), beginObject(): open a container;
///   pushKey(StringRef): push the key of the next object member;
///   endArray(), endObject(): replace the values (and keys) pushed since the
///     container opened by the container;
///   getMark(), rollback(Mark): drop everything pushed since the mark.
///
/// Strings handed over are valid only during the call. If
/// `Builder::kUnwrapsStrings`, the text of a string value that may hold a
/// document is read as one in turn, with lenient numbers and without
/// reporting its faults, and the builder sees the value it holds, unless it
/// does not read or is a number: then the builder sees the string. The value
/// held is again unwrapped if it is such a string, as `convertJSONToAttribute`
/// does.
template <typename Builder> class JSONReader {
public:
  JSONReader(Builder &builder, bool strictNumbers)
      : builder(builder), strictNumbersInDocument(strictNumbers) {}

  /// Reads the document `text`; on success, the builder holds its value.
  llvm::Error read(llvm::StringRef text);

private:
  /// What comes next.
  enum class Step { Value, AfterValue, Done, Fault };

  /// The text of a string read as a document of its own, and where reading
  /// goes on in the text that holds the string.
  struct EmbeddedText {
    std::string text;
    typename Builder::Mark mark;
    size_t containersBase;
    const char *outerPos, *outerEnd;
  };

  Step readValue();
  Step readAfterValue();
  Step readKey();
  Step readNumber();
  Step readLiteral(llvm::StringLiteral word, const char *message);
  Step finishText();
  Step invalidValue();
  LogicalResult readString(llvm::StringRef &text);
  LogicalResult readEscape();
  LogicalResult readUnicodeEscape(const char *escape);
  void appendCodePoint(unsigned codePoint);
  void beginEmbedded(llvm::StringRef text);
  void restartEmbedded(std::string text);
  void endEmbedded(bool succeeded);

  Step fault(const char *message, const char *at) {
    faultMessage = message;
    faultPos = at;
    return Step::Fault;
  }
  LogicalResult failAt(const char *message, const char *at) {
    fault(message, at);
    return failure();
  }

  void skipWhitespace() {
    while (p != end && (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r'))
      ++p;
  }

  /// Whether the value being read is the root of the text being read.
  bool isAtRoot() const { return containers.size() == containersBase; }

  Builder &builder;
  const bool strictNumbersInDocument;
  /// The position in and the end of the text being read: the document or the
  /// innermost string read as one.
  const char *p = nullptr, *end = nullptr;
  bool strictNumbers = false;
  /// For each open array or object, whether it is an object.
  SmallVector<bool, 64> containers;
  /// The number of containers opened outside the text being read.
  size_t containersBase = 0;
  /// A deque, so that the texts that positions point into stay in place.
  std::deque<EmbeddedText> embedded;
  /// Whether the root value of the text being read is a number, or a string
  /// that may hold a document (held in `rootString` until the text is known
  /// to read).
  bool rootIsNumber = false;
  bool hasRootString = false;
  std::string rootString;
  /// The decoded text of a string with escapes.
  std::string scratch;
  const char *faultMessage = nullptr;
  const char *faultPos = nullptr;
};

template <typename Builder>
llvm::Error JSONReader<Builder>::read(llvm::StringRef text) {
  p = text.begin();
  end = text.end();
  strictNumbers = strictNumbersInDocument;
  Step step = Step::Value;
  while (true) {
    switch (step) {
    case Step::Value:
      step = readValue();
      break;
    case Step::AfterValue:
      step = isAtRoot() ? finishText() : readAfterValue();
      break;
    case Step::Done:
      return llvm::Error::success();
    case Step::Fault: {
      if (!embedded.empty()) {
        endEmbedded(/*succeeded=*/false);
        step = Step::AfterValue;
        break;
      }
      llvm::StringRef before(text.begin(), faultPos - text.begin());
      size_t lineStart = before.rfind('\n') + 1;
      return llvm::make_error<JSONParseError>(
          faultMessage, before.count('\n') + 1, before.size() - lineStart + 1,
          before.size());
    }
    }
  }
}

template <typename Builder>
typename JSONReader<Builder>::Step JSONReader<Builder>::readValue() {
  skipWhitespace();
  if (p == end)
    return fault("Unexpected EOF", p);
  switch (*p) {
  case '[':
  case '{': {
    if (containers.size() - containersBase == kMaxJSONNestingDepth)
      return fault("Nesting deeper than 1024 levels", p);
    bool isObject = *p++ == '{';
    skipWhitespace();
    if (isObject) {
      builder.beginObject();
      if (p != end && *p == '}') {
        ++p;
        builder.endObject();
        return Step::AfterValue;
      }
      containers.push_back(true);
      return readKey();
    }
    builder.beginArray();
    if (p != end && *p == ']') {
      ++p;
      builder.endArray();
      return Step::AfterValue;
    }
    containers.push_back(false);
    return Step::Value;
  }
  case '"': {
    ++p;
    llvm::StringRef text;
    if (failed(readString(text)))
      return Step::Fault;
    if (!Builder::kUnwrapsStrings || !mayHoldDocument(text)) {
      builder.pushString(text);
    } else if (isAtRoot()) {
      // Whether the text that holds this string reads is known only at its
      // end.
      rootString.assign(text.begin(), text.end());
      hasRootString = true;
    } else {
      beginEmbedded(text);
      return Step::Value;
    }
    return Step::AfterValue;
  }
  case 't':
    return readLiteral("true", "Invalid JSON value (true?)");
  case 'f':
    return readLiteral("false", "Invalid JSON value (false?)");
  case 'n':
    return readLiteral("null", "Invalid JSON value (null?)");
  default:
    return readNumber();
  }
}

template <typename Builder>
typename JSONReader<Builder>::Step
JSONReader<Builder>::readLiteral(llvm::StringLiteral word,
                                 const char *message) {
  if (!llvm::StringRef(p, end - p).starts_with(word))
    return fault(message, p);
  p += word.size();
  if (word == "null")
    builder.pushNull();
  else
    builder.pushBool(word == "true");
  return Step::AfterValue;
}

template <typename Builder>
typename JSONReader<Builder>::Step JSONReader<Builder>::invalidValue() {
  if (static_cast<unsigned char>(*p) >= 0x80 && !getUTF8Length(p, end))
    return fault("Invalid UTF-8 sequence", p);
  return fault("Invalid JSON value", p);
}

template <typename Builder>
typename JSONReader<Builder>::Step JSONReader<Builder>::readNumber() {
  const char *start = p;
  if (!isLenientNumberChar(*p))
    return invalidValue();
  const char *numberFault = "Invalid JSON value (number?)";
  if (isAtRoot())
    rootIsNumber = true;

  if (!strictNumbers) {
    while (p != end && isLenientNumberChar(*p))
      ++p;
    std::optional<JSONNumber> number =
        parseLenientNumber(llvm::StringRef(start, p - start));
    if (!number)
      return fault(numberFault, start);
    builder.pushNumber(*number);
    return Step::AfterValue;
  }

  // number = [ "-" ] ( "0" / digit1-9 *digit ) [ "." 1*digit ]
  //          [ ( "e" / "E" ) [ "+" / "-" ] 1*digit ]
  auto skipDigits = [&] {
    if (p == end || !llvm::isDigit(*p))
      return false;
    while (p != end && llvm::isDigit(*p))
      ++p;
    return true;
  };
  bool negative = *p == '-';
  if (negative)
    ++p;
  const char *digits = p;
  if (!skipDigits())
    return fault(numberFault, p);
  if (*digits == '0' && p - digits > 1)
    return fault(numberFault, digits + 1);
  const char *digitsEnd = p;
  bool isInteger = true;
  if (p != end && *p == '.') {
    ++p;
    if (!skipDigits())
      return fault(numberFault, p);
    isInteger = false;
  }
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p != end && (*p == '+' || *p == '-'))
      ++p;
    if (!skipDigits())
      return fault(numberFault, p);
    isInteger = false;
  }

  std::optional<JSONNumber> integer;
  if (isInteger)
    integer = getInteger(digits, digitsEnd, negative);
  builder.pushNumber(integer ? *integer
                             : JSONNumber::getDouble(parseDouble(
                                   llvm::StringRef(start, p - start))));
  return Step::AfterValue;
}

template <typename Builder>
typename JSONReader<Builder>::Step JSONReader<Builder>::readKey() {
  skipWhitespace();
  if (p == end || *p != '"')
    return fault("Expected object key", p);
  ++p;
  llvm::StringRef key;
  if (failed(readString(key)))
    return Step::Fault;
  builder.pushKey(key);
  skipWhitespace();
  if (p == end || *p != ':')
    return fault("Expected : after object key", p);
  ++p;
  return Step::Value;
}

template <typename Builder>
typename JSONReader<Builder>::Step JSONReader<Builder>::readAfterValue() {
  skipWhitespace();
  bool isObject = containers.back();
  if (p != end) {
    if (*p == ',') {
      ++p;
      return isObject ? readKey() : Step::Value;
    }
    if (*p == (isObject ? '}' : ']')) {
      ++p;
      containers.pop_back();
      if (isObject)
        builder.endObject();
      else
        builder.endArray();
      return Step::AfterValue;
    }
  }
  return fault(isObject ? "Expected , or } after object property"
                        : "Expected , or ] after array element",
               p);
}

template <typename Builder>
typename JSONReader<Builder>::Step JSONReader<Builder>::finishText() {
  skipWhitespace();
  if (p != end)
    return fault("Text after end of JSON value", p);
  if (embedded.empty()) {
    if (!hasRootString)
      return Step::Done;
    hasRootString = false;
    beginEmbedded(rootString);
    return Step::Value;
  }
  // A string that holds a number stays a string.
  if (rootIsNumber)
    return fault("", p);
  if (hasRootString) {
    restartEmbedded(std::move(rootString));
    return Step::Value;
  }
  endEmbedded(/*succeeded=*/true);
  return Step::AfterValue;
}

template <typename Builder>
LogicalResult JSONReader<Builder>::readString(llvm::StringRef &text) {
  // Strings without escapes are handed over in place.
  const char *start = p;
  while (true) {
    while (p != end && isPlainStringByte(*p))
      ++p;
    if (p == end)
      return failAt("Unterminated string", p);
    if (*p == '"') {
      text = llvm::StringRef(start, p - start);
      ++p;
      return success();
    }
    if (static_cast<unsigned char>(*p) < 0x80)
      break;
    unsigned length = getUTF8Length(p, end);
    if (!length)
      return failAt("Invalid UTF-8 sequence", p);
    p += length;
  }

  scratch.assign(start, p);
  while (true) {
    const char *run = p;
    while (p != end && isPlainStringByte(*p))
      ++p;
    scratch.append(run, p);
    if (p == end)
      return failAt("Unterminated string", p);
    unsigned char c = *p;
    if (c == '"') {
      ++p;
      text = scratch;
      return success();
    }
    if (c == '\\') {
      if (failed(readEscape()))
        return failure();
      continue;
    }
    if (c < 0x20)
      return failAt("Control character in string", p);
    unsigned length = getUTF8Length(p, end);
    if (!length)
      return failAt("Invalid UTF-8 sequence", p);
    scratch.append(p, p + length);
    p += length;
  }
}

template <typename Builder> LogicalResult JSONReader<Builder>::readEscape() {
  const char *escape = p++;
  if (p == end)
    return failAt("Unterminated string", p);
  char c = *p++;
  switch (c) {
  case '"':
  case '\\':
  case '/':
    scratch.push_back(c);
    return success();
  case 'b':
    scratch.push_back('\b');
    return success();
  case 'f':
    scratch.push_back('\f');
    return success();
  case 'n':
    scratch.push_back('\n');
    return success();
  case 'r':
    scratch.push_back('\r');
    return success();
  case 't':
    scratch.push_back('\t');
    return success();
  case 'u':
    return readUnicodeEscape(escape);
  default:
    return failAt("Invalid escape sequence", escape);
  }
}

template <typename Builder>
LogicalResult JSONReader<Builder>::readUnicodeEscape(const char *escape) {
  // Reads the four hex digits at `at` as a UTF-16 code unit.
  auto readCodeUnit = [&](const char *at, unsigned &unit) {
    if (end - at < 4)
      return false;
    unit = 0;
    for (const char *digit = at; digit != at + 4; ++digit) {
      if (!llvm::isHexDigit(*digit))
        return false;
      unit = unit * 16 + llvm::hexDigitValue(*digit);
    }
    return true;
  };
  unsigned first;
  if (!readCodeUnit(p, first))
    return failAt("Invalid \\u escape sequence", escape);
  p += 4;
  // Unpaired surrogates are valid JSON but no Unicode (RFC 8259, section
  // 8.2); they become U+FFFD.
  while (true) {
    if (first < 0xD800 || first >= 0xE000) {
      appendCodePoint(first);
      return success();
    }
    if (first >= 0xDC00 || end - p < 2 || p[0] != '\\' || p[1] != 'u') {
      appendCodePoint(0xFFFD);
      return success();
    }
    unsigned second;
    if (!readCodeUnit(p + 2, second))
      return failAt("Invalid \\u escape sequence", p);
    p += 6;
    if (second >= 0xDC00 && second < 0xE000) {
      appendCodePoint(0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
      return success();
    }
    // The second escape is read on its own.
    appendCodePoint(0xFFFD);
    first = second;
  }
}

template <typename Builder>
void JSONReader<Builder>::appendCodePoint(unsigned codePoint) {
  char bytes[UNI_MAX_UTF8_BYTES_PER_CODE_POINT];
  char *bytesEnd = bytes;
  llvm::ConvertCodePointToUTF8(codePoint, bytesEnd);
  scratch.append(bytes, bytesEnd);
}

template <typename Builder>
void JSONReader<Builder>::beginEmbedded(llvm::StringRef text) {
  EmbeddedText &inner = embedded.emplace_back(
      EmbeddedText{text.str(), builder.getMark(), containersBase, p, end});
  containersBase = containers.size();
  p = inner.text.data();
  end = p + inner.text.size();
  strictNumbers = false;
  rootIsNumber = hasRootString = false;
}

template <typename Builder>
void JSONReader<Builder>::restartEmbedded(std::string text) {
  EmbeddedText &inner = embedded.back();
  inner.text = std::move(text);
  p = inner.text.data();
  end = p + inner.text.size();
  rootIsNumber = hasRootString = false;
}

template <typename Builder>
void JSONReader<Builder>::endEmbedded(bool succeeded) {
  EmbeddedText &inner = embedded.back();
  if (!succeeded) {
    builder.rollback(inner.mark);
    containers.truncate(containersBase);
    builder.pushString(inner.text);
  }
  containersBase = inner.containersBase;
  p = inner.outerPos;
  end = inner.outerEnd;
  embedded.pop_back();
  strictNumbers = embedded.empty() && strictNumbersInDocument;
  rootIsNumber = hasRootString = false;
}

/// Builds `llvm::json::Value`s.
class JSONValueBuilder {
public:
  static constexpr bool kUnwrapsStrings = false;
  struct Mark {};

  void pushNull() { values.emplace_back(nullptr); }
  void pushBool(bool value) { values.emplace_back(value); }
  void pushNumber(const JSONNumber &number) {
    switch (number.kind) {
    case JSONNumber::Signed:
      values.emplace_back(number.signedValue);
      return;
    case JSONNumber::Unsigned:
      values.emplace_back(number.unsignedValue);
      return;
    case JSONNumber::Double:
      values.emplace_back(number.doubleValue);
      return;
    }
  }
  void pushString(llvm::StringRef text) { values.emplace_back(text.str()); }
  void pushKey(llvm::StringRef key) { keys.push_back(key.str()); }
  void beginArray() { starts.push_back({values.size(), keys.size()}); }
  void beginObject() { beginArray(); }
  void endArray() {
    size_t first = starts.pop_back_val().first;
    json::Array array;
    array.reserve(values.size() - first);
    for (json::Value &value : llvm::drop_begin(values, first))
      array.push_back(std::move(value));
    values.erase(values.begin() + first, values.end());
    values.emplace_back(std::move(array));
  }
  void endObject() {
    auto [firstValue, firstKey] = starts.pop_back_val();
    json::Object object;
    // Of repeated keys, the last one counts.
    for (size_t i = 0, e = keys.size() - firstKey; i != e; ++i)
      object[json::ObjectKey(std::move(keys[firstKey + i]))] =
          std::move(values[firstValue + i]);
    values.erase(values.begin() + firstValue, values.end());
    keys.erase(keys.begin() + firstKey, keys.end());
    values.emplace_back(std::move(object));
  }
  Mark getMark() const { return {}; }
  void rollback(Mark) {}

  json::Value takeValue() { return std::move(values.back()); }

private:
  std::vector<json::Value> values;
  std::vector<std::string> keys;
  /// For each open container, the sizes of `values` and `keys` at its start.
  SmallVector<std::pair<size_t, size_t>> starts;
};

/// A small direct-mapped cache of the attributes a reader built last, so that
/// keys and values a document repeats skip MLIR's uniquing tables. A lookup
/// there calls the attribute's comparison for every entry it probes, and once
/// a document has built a few million attributes each of those reads misses
/// the processor's caches; on 50 MB of small records, skipping them for
/// repeated keys and values took a sixth off the reading time. `Key` is
/// `int64_t` (for i64 integers) or `StringRef` (for strings); a slot holds a
/// key's hash and the attribute, whose own storage holds the key.
template <typename Key, typename AttrT> class RecentAttributes {
public:
  /// Returns the cached attribute for `key`, or the one `build` returns for
  /// it, which then takes the key's slot.
  template <typename BuildFn> AttrT get(Key key, BuildFn build) {
    uint64_t hash = hashKey(key);
    Slot &slot = slots[hash % kNumSlots];
    if (slot.attr && slot.hash == hash && getKey(slot.attr) == key)
      return slot.attr;
    slot = {hash, build(key)};
    return slot.attr;
  }

private:
  static constexpr size_t kNumSlots = 1024;
  struct Slot {
    uint64_t hash = 0;
    AttrT attr;
  };

  static uint64_t hashKey(int64_t key) {
    return (static_cast<uint64_t>(key) * 0x9e3779b97f4a7c15u) >> 32;
  }
  static uint64_t hashKey(llvm::StringRef key) {
    return llvm::xxh3_64bits(key);
  }
  static int64_t getKey(IntegerAttr attr) { return attr.getInt(); }
  static llvm::StringRef getKey(StringAttr attr) { return attr.getValue(); }

  std::unique_ptr<Slot[]> slots = std::make_unique<Slot[]>(kNumSlots);
};

/// Builds the attributes that `convertJSONToAttribute` builds.
class AttributeBuilder {
public:
  static constexpr bool kUnwrapsStrings = true;
  struct Mark {
    size_t values, keys, starts;
  };

  explicit AttributeBuilder(MLIRContext *context)
      : context(context), i64Type(IntegerType::get(context, 64)),
        f64Type(Float64Type::get(context)) {}

  void pushNull() { values.push_back(UnitAttr::get(context)); }
  void pushBool(bool value) { values.push_back(BoolAttr::get(context, value)); }
  void pushNumber(const JSONNumber &number) {
    if (number.kind != JSONNumber::Signed) {
      values.push_back(getNumberAttr(number, i64Type, f64Type));
      return;
    }
    values.push_back(recentIntegers.get(number.signedValue, [&](int64_t value) {
      return IntegerAttr::get(i64Type, value);
    }));
  }
  void pushString(llvm::StringRef text) { values.push_back(getString(text)); }
  void pushKey(llvm::StringRef key) { keys.push_back(getString(key)); }
  void beginArray() { starts.push_back({values.size(), keys.size()}); }
  void beginObject() { beginArray(); }
  void endArray() {
    size_t first = starts.pop_back_val().first;
    Attribute array =
        ArrayAttr::get(context, ArrayRef(values).drop_front(first));
    values.truncate(first);
    values.push_back(array);
  }
  void endObject();
  Mark getMark() const { return {values.size(), keys.size(), starts.size()}; }
  void rollback(Mark mark) {
    values.truncate(mark.values);
    keys.truncate(mark.keys);
    starts.truncate(mark.starts);
  }

  Attribute getResult() const { return values.back(); }

private:
  StringAttr getString(llvm::StringRef text) {
    return recentStrings.get(text, [&](llvm::StringRef text) {
      return StringAttr::get(context, text);
    });
  }

  MLIRContext *context;
  Type i64Type;
  Type f64Type;
  RecentAttributes<int64_t, IntegerAttr> recentIntegers;
  RecentAttributes<llvm::StringRef, StringAttr> recentStrings;
  SmallVector<Attribute> values;
  SmallVector<StringAttr> keys;
  /// For each open container, the sizes of `values` and `keys` at its start.
  SmallVector<std::pair<size_t, size_t>> starts;
  /// The members of the object being closed.
  SmallVector<NamedAttribute> members;
};

void AttributeBuilder::endObject() {
  auto [firstValue, firstKey] = starts.pop_back_val();
  members.clear();
  bool sortedAndUnique = true;
  for (size_t i = 0, e = keys.size() - firstKey; i != e; ++i) {
    members.emplace_back(keys[firstKey + i], values[firstValue + i]);
    if (i != 0 && sortedAndUnique)
      sortedAndUnique =
          members[i - 1].getName().getValue() < members[i].getName().getValue();
  }
  if (!sortedAndUnique) {
    // Sorted by name as `DictionaryAttr::get` sorts. (Not `llvm::stable_sort`:
    // with clang 22, libstdc++ 12's `std::stable_sort` warns of a deprecated
    // buffer API.)
    auto byName = [](NamedAttribute lhs, NamedAttribute rhs) {
      return lhs.getName().getValue() < rhs.getName().getValue();
    };
    auto sameName = [](NamedAttribute lhs, NamedAttribute rhs) {
      return lhs.getName() == rhs.getName();
    };
    llvm::sort(members, byName);
    if (llvm::adjacent_find(members, sameName) != members.end()) {
      // Of repeated keys, the last one in the text counts.
      members.clear();
      llvm::SmallDenseSet<StringAttr> seen;
      for (size_t i = keys.size() - firstKey; i-- != 0;)
        if (seen.insert(keys[firstKey + i]).second)
          members.emplace_back(keys[firstKey + i], values[firstValue + i]);
      llvm::sort(members, byName);
    }
  }
  Attribute object = members.empty()
                         ? DictionaryAttr::get(context)
                         : DictionaryAttr::getWithSorted(context, members);
  values.truncate(firstValue);
  keys.truncate(firstKey);
  values.push_back(object);
}

/// Reads `text` into an `llvm::json::Value`, with numbers read strictly or
/// as leniently as `llvm::json::parse` reads them.
llvm::Expected<json::Value> readJSONValue(llvm::StringRef text,
                                          bool strictNumbers) {
  JSONValueBuilder builder;
  if (llvm::Error error =
          JSONReader<JSONValueBuilder>(builder, strictNumbers).read(text))
    return error;
  return builder.takeValue();
}
} // namespace

llvm::Expected<json::Value>
korvi::parseJSONWithNestingLimit(llvm::StringRef text) {
  return readJSONValue(text, /*strictNumbers=*/true);
}

llvm::Expected<Attribute> korvi::parseJSONToAttribute(MLIRContext *context,
                                                      llvm::StringRef text) {
  AttributeBuilder builder(context);
  if (llvm::Error error =
          JSONReader<AttributeBuilder>(builder, /*strictNumbers=*/true)
              .read(text))
    return error;
  return builder.getResult();
}

//===----------------------------------------------------------------------===//
// Attribute to JSON
//===----------------------------------------------------------------------===//

namespace {
/// Returns `text` as valid UTF-8, repairing it into `storage` if needed.
llvm::StringRef repairUTF8(llvm::StringRef text, std::string &storage) {
  if (LLVM_LIKELY(json::isUTF8(text)))
    return text;
  storage = json::fixUTF8(text);
  return storage;
}

/// Writes `attr`, which is neither a dictionary nor an array, as one JSON
/// value. Writes null and fails if it has no JSON form.
LogicalResult writeLeaf(json::OStream &json, Attribute attr) {
  // A boolean is a one-bit integer attribute, so it is tested first.
  if (auto boolAttr = dyn_cast<BoolAttr>(attr)) {
    json.value(boolAttr.getValue());
    return success();
  }
  if (auto stringAttr = dyn_cast<StringAttr>(attr)) {
    std::string storage;
    json.value(repairUTF8(stringAttr.getValue(), storage));
    return success();
  }
  if (auto intAttr = dyn_cast<IntegerAttr>(attr)) {
    const llvm::APInt &bits = intAttr.getValue();
    if (bits.getSignificantBits() <= 64) {
      json.value(bits.getSExtValue());
      return success();
    }
  } else if (auto floatAttr = dyn_cast<FloatAttr>(attr)) {
    // JSON has no spelling for infinities and NaNs.
    double number = floatAttr.getValueAsDouble();
    if (std::isfinite(number)) {
      json.value(number);
      return success();
    }
  }
  json.value(nullptr);
  return failure();
}

/// A dictionary or array whose entries are being written.
struct OpenContainer {
  ArrayRef<NamedAttribute> entries;
  ArrayRef<Attribute> elements;
  bool isObject;
  size_t next = 0;
};

/// Writes `attr` as `convertAttributeToJSON` does; on failure, sets
/// `withoutJSONForm` (if given) to the attribute that has no JSON form.
LogicalResult writeJSON(json::OStream &json, Attribute attr,
                        Attribute *withoutJSONForm) {
  SmallVector<OpenContainer> open;
  // Opens a dictionary or array, or writes any other attribute.
  auto begin = [&](Attribute attr) -> LogicalResult {
    if (auto dict = dyn_cast<DictionaryAttr>(attr)) {
      json.objectBegin();
      open.push_back({dict.getValue(), {}, /*isObject=*/true});
      return success();
    }
    if (auto array = dyn_cast<ArrayAttr>(attr)) {
      json.arrayBegin();
      open.push_back({{}, array.getValue(), /*isObject=*/false});
      return success();
    }
    if (succeeded(writeLeaf(json, attr)))
      return success();
    if (withoutJSONForm)
      *withoutJSONForm = attr;
    return failure();
  };

  LogicalResult result = begin(attr);
  std::string keyStorage;
  while (succeeded(result) && !open.empty()) {
    OpenContainer &container = open.back();
    if (container.isObject) {
      if (container.next != 0)
        json.attributeEnd();
      if (container.next == container.entries.size()) {
        json.objectEnd();
        open.pop_back();
        continue;
      }
      NamedAttribute entry = container.entries[container.next++];
      json.attributeBegin(repairUTF8(entry.getName(), keyStorage));
      result = begin(entry.getValue());
      continue;
    }
    if (container.next == container.elements.size()) {
      json.arrayEnd();
      open.pop_back();
      continue;
    }
    result = begin(container.elements[container.next++]);
  }

  // After a failure every open object is inside an entry (the one that holds
  // the failed attribute or the next open container): close them all.
  for (const OpenContainer &container : llvm::reverse(open)) {
    if (container.isObject) {
      json.attributeEnd();
      json.objectEnd();
    } else {
      json.arrayEnd();
    }
  }
  return result;
}
} // namespace

LogicalResult korvi::convertAttributeToJSON(json::OStream &json,
                                            Attribute attr) {
  return writeJSON(json, attr, /*withoutJSONForm=*/nullptr);
}

Attribute korvi::findAttributeWithoutJSONForm(Attribute attr) {
  llvm::raw_null_ostream discard;
  json::OStream json(discard);
  Attribute withoutJSONForm;
  (void)writeJSON(json, attr, &withoutJSONForm);
  return withoutJSONForm;
}

//===----------------------------------------------------------------------===//
// JSON to attribute
//===----------------------------------------------------------------------===//

namespace {
/// Returns the document that `text` holds, if it holds one that is not a
/// number.
std::optional<json::Value> parseEmbeddedDocument(llvm::StringRef text) {
  if (!mayHoldDocument(text))
    return std::nullopt;
  llvm::Expected<json::Value> document =
      readJSONValue(text, /*strictNumbers=*/false);
  if (!document) {
    llvm::consumeError(document.takeError());
    return std::nullopt;
  }
  if (document->kind() == json::Value::Number)
    return std::nullopt;
  return std::move(*document);
}

/// Converts JSON values to attributes with an explicit stack of the arrays
/// and objects being converted, so that any nesting depth fits.
class JSONToAttributeConverter {
public:
  explicit JSONToAttributeConverter(MLIRContext *context)
      : context(context), i64Type(IntegerType::get(context, 64)),
        f64Type(Float64Type::get(context)) {}

  Attribute convert(const json::Value &root, json::Path rootPath);

private:
  /// An array or object whose elements are being converted.
  struct PendingContainer {
    PendingContainer(const json::Value &value, json::Path path,
                     std::unique_ptr<json::Value> document)
        : document(std::move(document)), path(path), array(value.getAsArray()),
          object(value.getAsObject()) {
      if (object)
        nextMember = object->begin();
    }

    /// The document parsed from a string that `array` or `object` lives in.
    std::unique_ptr<json::Value> document;
    json::Path path;
    const json::Array *array;
    const json::Object *object;
    size_t nextIndex = 0;
    json::Object::const_iterator nextMember;
    /// The key of the member being converted.
    llvm::StringRef key;
    SmallVector<Attribute> elements;
    NamedAttrList members;
  };

  /// Returns the attribute of `value` unless it is (or a string in it holds)
  /// an array or object; for those, pushes a pending container and returns
  /// null.
  Attribute begin(const json::Value &value, json::Path path);
  Attribute convertNumber(const json::Value &value);

  MLIRContext *context;
  Type i64Type;
  Type f64Type;
  /// A deque, so that the paths of enclosing containers, which the paths of
  /// their elements point to, stay in place.
  std::deque<PendingContainer> pending;
};
} // namespace

Attribute JSONToAttributeConverter::convertNumber(const json::Value &value) {
  if (std::optional<uint64_t> unsignedValue = value.getAsUINT64())
    return getNumberAttr(JSONNumber::getUnsigned(*unsignedValue), i64Type,
                         f64Type);
  // Negative integers and doubles. Below zero `getAsInteger` applies exactly
  // the rule for doubles.
  double number = *value.getAsNumber();
  if (number < 0)
    if (std::optional<int64_t> integer = value.getAsInteger())
      return getNumberAttr(JSONNumber::getSigned(*integer), i64Type, f64Type);
  return getNumberAttr(JSONNumber::getDouble(number), i64Type, f64Type);
}

Attribute JSONToAttributeConverter::begin(const json::Value &value,
                                          json::Path path) {
  const json::Value *current = &value;
  std::unique_ptr<json::Value> document;
  while (std::optional<llvm::StringRef> text = current->getAsString()) {
    std::optional<json::Value> embedded = parseEmbeddedDocument(*text);
    if (!embedded)
      return StringAttr::get(context, *text);
    // Replaces (and frees) the document that held `text`.
    document = std::make_unique<json::Value>(std::move(*embedded));
    current = document.get();
  }

  switch (current->kind()) {
  case json::Value::Null:
    return UnitAttr::get(context);
  case json::Value::Boolean:
    return BoolAttr::get(context, *current->getAsBoolean());
  case json::Value::Number:
    return convertNumber(*current);
  case json::Value::String:
    llvm_unreachable("strings are converted above");
  case json::Value::Array:
  case json::Value::Object:
    pending.emplace_back(*current, path, std::move(document));
    return {};
  }
  llvm_unreachable("unknown JSON value kind");
}

Attribute JSONToAttributeConverter::convert(const json::Value &root,
                                            json::Path rootPath) {
  Attribute result = begin(root, rootPath);
  while (!pending.empty()) {
    PendingContainer &container = pending.back();
    if (container.array) {
      if (result)
        container.elements.push_back(result);
      if (container.nextIndex != container.array->size()) {
        unsigned index = static_cast<unsigned>(container.nextIndex++);
        result = begin((*container.array)[index], container.path.index(index));
        continue;
      }
      result = ArrayAttr::get(context, container.elements);
    } else {
      if (result)
        container.members.append(container.key, result);
      if (container.nextMember != container.object->end()) {
        container.key = container.nextMember->first;
        const json::Value &member = container.nextMember->second;
        ++container.nextMember;
        result = begin(member, container.path.field(container.key));
        continue;
      }
      result = DictionaryAttr::get(context, container.members);
    }
    pending.pop_back();
  }
  return result;
}

Attribute korvi::convertJSONToAttribute(MLIRContext *context,
                                        json::Value &value, json::Path path) {
  return JSONToAttributeConverter(context).convert(value, path);
}
