//===- JSONReader.h - The strict JSON reader --------------------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// A one-pass JSON reader with an explicit stack, templated on what it builds,
// and what its builders share. Private to the library: `JSONValueReader.cpp`
// builds `llvm::json::Value`s with it and `JSONAttributeReader.cpp`
// attributes.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_LIB_SUPPORT_JSONREADER_H
#define KORVI_LIB_SUPPORT_JSONREADER_H

#include "JSONNumber.h"
#include "korvi/support/JSON.h"

#include "mlir/Support/LogicalResult.h"
#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallString.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/ConvertUTF.h"
#include "llvm/Support/JSON.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>

namespace korvi::detail {

/// Returns the double that `strtod` reads from `text`, a whole number.
/// `std::from_chars` rounds the same way and is several times faster, but
/// gives no value beyond the range of doubles, where `strtod` gives an
/// infinity or a zero.
inline double parseDouble(llvm::StringRef text) {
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
inline std::optional<JSONNumber>
getInteger(const char *digits, const char *digitsEnd, bool negative) {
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
inline std::optional<JSONNumber> parseLenientNumber(llvm::StringRef token) {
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
inline bool isLenientNumberChar(char c) {
  return llvm::isDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' ||
         c == 'E';
}

/// Bytes that stand for themselves in a string: printable ASCII other than
/// the quote and the backslash.
inline constexpr std::array<bool, 256> kPlainStringBytes = [] {
  std::array<bool, 256> plain{};
  for (unsigned c = 0x20; c < 0x80; ++c)
    plain[c] = c != '"' && c != '\\';
  return plain;
}();

inline bool isPlainStringByte(char c) {
  return kPlainStringBytes[static_cast<unsigned char>(c)];
}

/// Returns the length of the valid UTF-8 sequence at `at`, or 0.
inline unsigned getUTF8Length(const char *at, const char *end) {
  return llvm::getUTF8SequenceSize(reinterpret_cast<const llvm::UTF8 *>(at),
                                   reinterpret_cast<const llvm::UTF8 *>(end));
}

/// Whether `text`, the content of a string, can hold a JSON document other
/// than a number: only text starting (after whitespace) with one of `{["tfn`
/// can.
inline bool mayHoldDocument(llvm::StringRef text) {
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
  mlir::LogicalResult readString(llvm::StringRef &text);
  mlir::LogicalResult readEscape();
  mlir::LogicalResult readUnicodeEscape(const char *escape);
  void appendCodePoint(unsigned codePoint);
  void beginEmbedded(llvm::StringRef text);
  void restartEmbedded(std::string text);
  void endEmbedded(bool succeeded);

  Step fault(const char *message, const char *at) {
    faultMessage = message;
    faultPos = at;
    return Step::Fault;
  }
  mlir::LogicalResult failAt(const char *message, const char *at) {
    fault(message, at);
    return mlir::failure();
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
  llvm::SmallVector<bool, 64> containers;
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
mlir::LogicalResult JSONReader<Builder>::readString(llvm::StringRef &text) {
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
      return mlir::success();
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
      return mlir::success();
    }
    if (c == '\\') {
      if (failed(readEscape()))
        return mlir::failure();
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

template <typename Builder>
mlir::LogicalResult JSONReader<Builder>::readEscape() {
  const char *escape = p++;
  if (p == end)
    return failAt("Unterminated string", p);
  char c = *p++;
  switch (c) {
  case '"':
  case '\\':
  case '/':
    scratch.push_back(c);
    return mlir::success();
  case 'b':
    scratch.push_back('\b');
    return mlir::success();
  case 'f':
    scratch.push_back('\f');
    return mlir::success();
  case 'n':
    scratch.push_back('\n');
    return mlir::success();
  case 'r':
    scratch.push_back('\r');
    return mlir::success();
  case 't':
    scratch.push_back('\t');
    return mlir::success();
  case 'u':
    return readUnicodeEscape(escape);
  default:
    return failAt("Invalid escape sequence", escape);
  }
}

template <typename Builder>
mlir::LogicalResult JSONReader<Builder>::readUnicodeEscape(const char *escape) {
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
      return mlir::success();
    }
    if (first >= 0xDC00 || end - p < 2 || p[0] != '\\' || p[1] != 'u') {
      appendCodePoint(0xFFFD);
      return mlir::success();
    }
    unsigned second;
    if (!readCodeUnit(p + 2, second))
      return failAt("Invalid \\u escape sequence", p);
    p += 6;
    if (second >= 0xDC00 && second < 0xE000) {
      appendCodePoint(0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
      return mlir::success();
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

/// Reads `text` into an `llvm::json::Value`, with numbers read strictly or
/// as leniently as `llvm::json::parse` reads them.
llvm::Expected<llvm::json::Value> readJSONValue(llvm::StringRef text,
                                                bool strictNumbers);

} // namespace korvi::detail

#endif // KORVI_LIB_SUPPORT_JSONREADER_H
