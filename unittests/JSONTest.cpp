//===- JSONTest.cpp - JSON and attribute conversion tests -----------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/JSON.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/MLIRContext.h"
#include "llvm/Support/ConvertUTF.h"
#include "llvm/Support/FormatVariadic.h"

#include "gtest/gtest.h"

#include <cmath>
#include <limits>
#include <random>
#include <string>

using namespace korvi;
using namespace mlir;
namespace json = llvm::json;

namespace mlir {
/// Lets GoogleTest print attributes in failure messages.
void PrintTo(Attribute attr, std::ostream *os) {
  std::string text;
  llvm::raw_string_ostream(text) << attr;
  *os << text;
}
} // namespace mlir

namespace {

/// The depth of the deep-nesting tests: far deeper than any recursive
/// conversion could follow on a normal stack.
constexpr unsigned kDeep = 100000;

class JSONTest : public ::testing::Test {
protected:
  JSONTest() : context(MLIRContext::Threading::DISABLED) {}

  Attribute parseAttr(llvm::StringRef text) {
    Attribute attr = parseAttribute(text, &context);
    EXPECT_TRUE(attr) << "bad attribute in test: " << text.str();
    return attr;
  }

  /// Writes `attr` as compact JSON; `converted` tells whether it succeeded.
  std::string toJSON(Attribute attr, bool &converted) {
    std::string text;
    llvm::raw_string_ostream os(text);
    json::OStream stream(os);
    converted = succeeded(convertAttributeToJSON(stream, attr));
    return text;
  }

  Attribute fromJSON(json::Value &value) {
    json::Path::Root root;
    return convertJSONToAttribute(&context, value, root);
  }

  Attribute fromJSONText(llvm::StringRef text) {
    llvm::Expected<json::Value> value = json::parse(text);
    if (!value) {
      ADD_FAILURE() << "bad JSON in test: "
                    << llvm::toString(value.takeError());
      return {};
    }
    return fromJSON(*value);
  }

  /// Reads `text` with both readers: they must agree on the error, or
  /// `parseJSONToAttribute` must give what `convertJSONToAttribute` gives for
  /// the value of `parseJSONWithNestingLimit`. Returns the error, or "" and
  /// the attribute.
  std::string readBothWays(llvm::StringRef text, Attribute &attr) {
    llvm::Expected<Attribute> direct = parseJSONToAttribute(&context, text);
    llvm::Expected<json::Value> tree = parseJSONWithNestingLimit(text);
    if (!direct || !tree) {
      std::string directError =
          direct ? "(accepted)" : llvm::toString(direct.takeError());
      std::string treeError =
          tree ? "(accepted)" : llvm::toString(tree.takeError());
      EXPECT_EQ(directError, treeError);
      return directError;
    }
    attr = fromJSON(*tree);
    EXPECT_EQ(*direct, attr);
    return "";
  }

  MLIRContext context;
};

/// Frees a JSON value without the recursion of its destructor, which a deeply
/// nested value would overflow the stack with.
void destroyIteratively(json::Value value) {
  std::vector<json::Value> worklist;
  worklist.push_back(std::move(value));
  while (!worklist.empty()) {
    json::Value current = std::move(worklist.back());
    worklist.pop_back();
    if (json::Array *array = current.getAsArray())
      for (json::Value &element : *array)
        worklist.push_back(std::move(element));
    else if (json::Object *object = current.getAsObject())
      for (auto &member : *object)
        worklist.push_back(std::move(member.second));
  }
}

/// Returns how many arrays and dictionaries nest in `attr`, following the
/// first element or entry of each; fails the test on anything else but an
/// empty array at the bottom.
unsigned getChainDepth(Attribute attr) {
  unsigned depth = 0;
  while (true) {
    if (auto array = dyn_cast<ArrayAttr>(attr)) {
      if (array.empty())
        return depth + 1;
      attr = array[0];
    } else if (auto dict = dyn_cast<DictionaryAttr>(attr)) {
      attr = dict.getValue().front().getValue();
    } else {
      ADD_FAILURE() << "unexpected attribute in chain";
      return depth;
    }
    ++depth;
  }
}

std::string repeat(llvm::StringRef text, unsigned times) {
  std::string result;
  result.reserve(text.size() * times);
  for (unsigned i = 0; i < times; ++i)
    result += text;
  return result;
}

//===----------------------------------------------------------------------===//
// Attribute to JSON
//===----------------------------------------------------------------------===//

struct ToJSONCase {
  const char *attribute;
  const char *json;
  bool converts;
};

TEST_F(JSONTest, AttributeToJSON) {
  const ToJSONCase cases[] = {
      // Containers, in the dictionary's (sorted) order.
      {"{b = \"x\", a = [true, false]}", R"({"a":[true,false],"b":"x"})", true},
      {"{}", "{}", true},
      {"[]", "[]", true},
      // Booleans come before integers: i1 attributes are booleans, while
      // signed and unsigned one-bit integers are numbers.
      {"true", "true", true},
      {"1 : i1", "true", true},
      {"-1 : si1", "-1", true},
      {"1 : ui1", "-1", true},
      // The bits as a signed number of the attribute's width.
      {"255 : i8", "-1", true},
      {"255 : ui8", "-1", true},
      {"-1 : si8", "-1", true},
      {"18446744073709551615 : ui64", "-1", true},
      {"-5 : index", "-5", true},
      {"9223372036854775807", "9223372036854775807", true},
      {"-9223372036854775808", "-9223372036854775808", true},
      {"5 : i128", "5", true},
      {"-9223372036854775808 : i128", "-9223372036854775808", true},
      {"9223372036854775808 : i128", "null", false},
      {"18446744073709551616 : i128", "null", false},
      // Floats as doubles; integral ones are written without a fraction.
      {"2.0", "2", true},
      {"-0.0", "-0", true},
      {"1.5 : f32", "1.5", true},
      {"0.1 : f32", "0.10000000149011612", true},
      {"1.0e300", "1.0000000000000001e+300", true},
      // Infinities and NaNs have no spelling in JSON.
      {"0x7FF0000000000000 : f64", "null", false},
      {"0x7FF8000000000000 : f64", "null", false},
      // Strings, with invalid UTF-8 repaired in values and keys.
      {"\"a\\\"b\\n\"", R"("a\"b\n")", true},
      {"\"\\FF\"", "\"\xEF\xBF\xBD\"", true},
      {"{\"\\FF\" = 1}", "{\"\xEF\xBF\xBD\":1}", true},
      // No JSON form.
      {"unit", "null", false},
      {"i32", "null", false},
      {"@symbol", "null", false},
      {"dense<1> : tensor<2xi32>", "null", false},
      // The first failure ends every enclosing container, which is closed.
      {"{a = 1, b = unit, c = 2}", R"({"a":1,"b":null})", false},
      {"[1, unit, 2]", "[1,null]", false},
      {"{w = 2, x = [1, {y = unit, z = 1}], zz = 3}",
       R"({"w":2,"x":[1,{"y":null}]})", false},
      {"[[[unit]], 1]", "[[[null]]]", false},
  };
  for (const ToJSONCase &c : cases) {
    SCOPED_TRACE(c.attribute);
    Attribute attr = parseAttr(c.attribute);
    if (!attr)
      continue;
    bool converted;
    EXPECT_EQ(toJSON(attr, converted), c.json);
    EXPECT_EQ(converted, c.converts);
  }
}

TEST_F(JSONTest, FindAttributeWithoutJSONForm) {
  // The first one in writing order: the dictionary's order, then the array's.
  EXPECT_EQ(findAttributeWithoutJSONForm(
                parseAttr("{b = 2 : i128, a = [1, unit, @s]}")),
            UnitAttr::get(&context));
  EXPECT_EQ(findAttributeWithoutJSONForm(parseAttr("i32")), parseAttr("i32"));
  EXPECT_FALSE(findAttributeWithoutJSONForm(parseAttr("[1, {a = 2.5}]")));
}

//===----------------------------------------------------------------------===//
// JSON to attribute
//===----------------------------------------------------------------------===//

struct FromJSONCase {
  const char *json;
  const char *attribute;
};

TEST_F(JSONTest, JSONToAttribute) {
  const FromJSONCase cases[] = {
      {"null", "unit"},
      {"true", "true"},
      {"false", "false"},
      {"\"text\"", "\"text\""},
      // Integers up to the 2^63 boundary become i64, beyond it f64.
      {"0", "0 : i64"},
      {"-7", "-7 : i64"},
      {"9223372036854775807", "9223372036854775807 : i64"},
      {"-9223372036854775808", "-9223372036854775808 : i64"},
      {"9223372036854775808", "0x43E0000000000000 : f64"},
      {"18446744073709551615", "0x43F0000000000000 : f64"},
      // Doubles without fraction in [-2^63, 2^63) become i64.
      {"3.0", "3 : i64"},
      {"-0.0", "0 : i64"},
      {"1e3", "1000 : i64"},
      {"-9223372036854775808.0", "-9223372036854775808 : i64"},
      {"9223372036854775808.0", "0x43E0000000000000 : f64"},
      {"-9223372036854777856.0", "0xC3E0000000000001 : f64"},
      {"3.5", "3.5 : f64"},
      {"-1.5e-3", "-1.5e-3 : f64"},
      {"1e300", "1.0e300 : f64"},
      // Containers; object members are sorted by name.
      {"[]", "[]"},
      {"{}", "{}"},
      {R"([1, "a", null, [true]])", R"([1 : i64, "a", unit, [true]])"},
      {R"({"b": 1, "a": {"c": 2.5}})", "{a = {c = 2.5 : f64}, b = 1 : i64}"},
      // Strings holding JSON other than a number are unwrapped, repeatedly.
      {R"("true")", "true"},
      {R"("null")", "unit"},
      {R"("[1,2]")", "[1 : i64, 2 : i64]"},
      {R"("{}")", "{}"},
      {R"(" \n[1] ")", "[1 : i64]"},
      {R"("\"x\"")", "\"x\""},
      {R"("\"true\"")", "true"},
      {R"(["[\"{\\\"a\\\": \\\"[2]\\\"}\"]"])", "[[{a = [2 : i64]}]]"},
      // Numbers, empty text and text that is not JSON stay strings.
      {R"("42")", "\"42\""},
      {R"("1.5")", "\"1.5\""},
      {R"("-0")", "\"-0\""},
      {R"("")", "\"\""},
      {R"(" ")", "\" \""},
      {R"("nul")", "\"nul\""},
      {R"("[1,")", "\"[1,\""},
      {R"("{} x")", "\"{} x\""},
  };
  for (const FromJSONCase &c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(fromJSONText(c.json), parseAttr(c.attribute));
  }
}

TEST_F(JSONTest, JSONNumbersOfEveryRepresentation) {
  // Values made in code, including ones that no JSON text produces.
  Type i64 = IntegerType::get(&context, 64);
  Type f64 = Float64Type::get(&context);
  struct Case {
    json::Value value;
    Attribute expected;
  } cases[] = {
      {json::Value(uint64_t(1) << 63), FloatAttr::get(f64, 0x1p63)},
      {json::Value(std::numeric_limits<uint64_t>::max()),
       FloatAttr::get(f64, 0x1p64)},
      {json::Value((uint64_t(1) << 63) - 1),
       IntegerAttr::get(i64, std::numeric_limits<int64_t>::max())},
      {json::Value(std::numeric_limits<int64_t>::min()),
       IntegerAttr::get(i64, std::numeric_limits<int64_t>::min())},
      {json::Value(-0x1p63),
       IntegerAttr::get(i64, std::numeric_limits<int64_t>::min())},
      {json::Value(0x1p63), FloatAttr::get(f64, 0x1p63)},
      {json::Value(0x1p63 - 1024),
       IntegerAttr::get(i64, std::numeric_limits<int64_t>::max() - 1023)},
      {json::Value(-2.5), FloatAttr::get(f64, -2.5)},
      {json::Value(INFINITY), FloatAttr::get(f64, INFINITY)},
      {json::Value(-INFINITY), FloatAttr::get(f64, -INFINITY)},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(llvm::formatv("{0}", c.value).str());
    EXPECT_EQ(fromJSON(c.value), c.expected);
  }

  json::Value nan(std::nan(""));
  auto floatAttr = dyn_cast<FloatAttr>(fromJSON(nan));
  ASSERT_TRUE(floatAttr);
  EXPECT_TRUE(floatAttr.getType().isF64());
  EXPECT_TRUE(std::isnan(floatAttr.getValueAsDouble()));
}

//===----------------------------------------------------------------------===//
// Reading JSON text
//===----------------------------------------------------------------------===//

struct GrammarCase {
  const char *text;
  /// The error, or null if the text is a document.
  const char *error;
};

TEST_F(JSONTest, ReadsTheGrammarOfRFC8259) {
  const GrammarCase cases[] = {
      // Literals and whitespace (space, tab, line feed, carriage return).
      {"null", nullptr},
      {" \t\r\n true \n", nullptr},
      {"false", nullptr},
      {"nul", "[1:1, byte=0]: Invalid JSON value (null?)"},
      {"True", "[1:1, byte=0]: Invalid JSON value"},
      {"\f1", "[1:1, byte=0]: Invalid JSON value"},
      {"\xC2\xA0"
       "1",
       "[1:1, byte=0]: Invalid JSON value"},
      {"", "[1:1, byte=0]: Unexpected EOF"},
      {"  \n ", "[2:2, byte=4]: Unexpected EOF"},
      {"1 2", "[1:3, byte=2]: Text after end of JSON value"},
      {"{} x", "[1:4, byte=3]: Text after end of JSON value"},
      // Numbers.
      {"[0, -0, 7, -7, 0.5, -0.5, 10.25, 1e3, 1E+3, 1e-3, -1.5E-300, 0e0]",
       nullptr},
      {"[123456789012345678901234567890, 1e400, -1e-400]", nullptr},
      {"[+1]", "[1:2, byte=1]: Invalid JSON value (number?)"},
      {"[01]", "[1:3, byte=2]: Invalid JSON value (number?)"},
      {"[-01]", "[1:4, byte=3]: Invalid JSON value (number?)"},
      {"[00]", "[1:3, byte=2]: Invalid JSON value (number?)"},
      {"[.5]", "[1:2, byte=1]: Invalid JSON value (number?)"},
      {"[1.]", "[1:4, byte=3]: Invalid JSON value (number?)"},
      {"[2.e3]", "[1:4, byte=3]: Invalid JSON value (number?)"},
      {"[-.123]", "[1:3, byte=2]: Invalid JSON value (number?)"},
      {"[-]", "[1:3, byte=2]: Invalid JSON value (number?)"},
      {"[1e]", "[1:4, byte=3]: Invalid JSON value (number?)"},
      {"[1e+]", "[1:5, byte=4]: Invalid JSON value (number?)"},
      {"[e5]", "[1:2, byte=1]: Invalid JSON value (number?)"},
      {"[0x1F]", "[1:3, byte=2]: Expected , or ] after array element"},
      {"[1-2]", "[1:3, byte=2]: Expected , or ] after array element"},
      {"[NaN, Infinity]", "[1:2, byte=1]: Invalid JSON value"},
      {"[nan]", "[1:2, byte=1]: Invalid JSON value (null?)"},
      {"-Infinity", "[1:2, byte=1]: Invalid JSON value (number?)"},
      // Strings and escapes.
      {R"(["", "a b", "\"\\\/\b\f\n\r\t", "\u0041\u00e9\u20AC\uFFFF"])",
       nullptr},
      {R"(["\u0000"])", nullptr},
      {R"(["\x41"])", "[1:3, byte=2]: Invalid escape sequence"},
      {R"(["\'"])", "[1:3, byte=2]: Invalid escape sequence"},
      {R"(["\u12"])", "[1:3, byte=2]: Invalid \\u escape sequence"},
      {R"(["\u12G4"])", "[1:3, byte=2]: Invalid \\u escape sequence"},
      {R"(["\ud800\u12"])", "[1:9, byte=8]: Invalid \\u escape sequence"},
      {"[\"a\tb\"]", "[1:4, byte=3]: Control character in string"},
      {"[\"a\nb\"]", "[1:4, byte=3]: Control character in string"},
      {"[\"\x7F\"]", nullptr},
      {"[\"abc", "[1:6, byte=5]: Unterminated string"},
      {"[\"abc\\", "[1:7, byte=6]: Unterminated string"},
      {"['a']", "[1:2, byte=1]: Invalid JSON value"},
      // UTF-8: two, three and four bytes up to U+10FFFF.
      {"[\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\"]", nullptr},
      {"[\"\x80\"]", "[1:3, byte=2]: Invalid UTF-8 sequence"},
      {"[\"ab\xC0\xAF\"]", "[1:5, byte=4]: Invalid UTF-8 sequence"},
      {"[\"\xE0\x80\xAF\"]", "[1:3, byte=2]: Invalid UTF-8 sequence"},
      {"[\"\xED\xA0\x80\"]", "[1:3, byte=2]: Invalid UTF-8 sequence"},
      {"[\"\xF4\x90\x80\x80\"]", "[1:3, byte=2]: Invalid UTF-8 sequence"},
      {"[\"\xF8\x88\x80\x80\x80\"]", "[1:3, byte=2]: Invalid UTF-8 sequence"},
      {"[\"\xE2\x82\"]", "[1:3, byte=2]: Invalid UTF-8 sequence"},
      {"[\"\xE2\x82", "[1:3, byte=2]: Invalid UTF-8 sequence"},
      {"[\xFF]", "[1:2, byte=1]: Invalid UTF-8 sequence"},
      {"{\"\xC3\xA9\": 1}", nullptr},
      {"{\"\xC3\": 1}", "[1:3, byte=2]: Invalid UTF-8 sequence"},
      // Arrays and objects.
      {R"([[], {}, [[1]], {"a": {"b": []}}])", nullptr},
      {"[1,]", "[1:4, byte=3]: Invalid JSON value"},
      {"[,1]", "[1:2, byte=1]: Invalid JSON value"},
      {"[1 2]", "[1:4, byte=3]: Expected , or ] after array element"},
      {"[1", "[1:3, byte=2]: Expected , or ] after array element"},
      {"[1}", "[1:3, byte=2]: Expected , or ] after array element"},
      {R"({"a": 1,})", "[1:9, byte=8]: Expected object key"},
      {R"({a: 1})", "[1:2, byte=1]: Expected object key"},
      {R"({"a" 1})", "[1:6, byte=5]: Expected : after object key"},
      {R"({"a": 1 "b": 2})", "[1:9, byte=8]: Expected , or } after object "
                             "property"},
      {R"({"a": })", "[1:7, byte=6]: Invalid JSON value"},
      {"{\"a\": 1", "[1:8, byte=7]: Expected , or } after object property"},
      {"]", "[1:1, byte=0]: Invalid JSON value"},
      // Positions count lines by line feeds and columns in bytes.
      {"[1,\n \"\xC3\xA9\", x]", "[2:8, byte=11]: Invalid JSON value"},
      {"[1,\r\n 01]", "[2:3, byte=7]: Invalid JSON value (number?)"},
      // The first fault in text order counts.
      {"[1 2, \"\x80\"]", "[1:4, byte=3]: Expected , or ] after array element"},
      {"[\"\x80\", 1 2]", "[1:3, byte=2]: Invalid UTF-8 sequence"},
  };
  for (const GrammarCase &c : cases) {
    SCOPED_TRACE(c.text);
    Attribute attr;
    EXPECT_EQ(readBothWays(c.text, attr), c.error ? c.error : "");
  }
}

TEST_F(JSONTest, ReadsNumbersAsTheTreeDoes) {
  // `llvm::json::parse` reads these numbers as the reader does.
  const char *numbers =
      "[0, -0, -0.0, 3.0, 3.5, 1e3, 1E-2, 9223372036854775807, "
      "9223372036854775808, -9223372036854775808, -9223372036854775809, "
      "18446744073709551615, 18446744073709551616, -9223372036854777856, "
      "9223372036854775807.0, 123456789012345678901234567890, 1e400, "
      "-1e400, 1e-400, -1e-400, 4.9e-324, 1.7976931348623157e308, "
      "0.30000000000000004, 2.2250738585072011e-308]";
  Attribute attr;
  ASSERT_EQ(readBothWays(numbers, attr), "");
  EXPECT_EQ(attr, fromJSONText(numbers));
}

/// Returns `codePoint` as UTF-8.
std::string encodeUTF8(unsigned codePoint) {
  char bytes[UNI_MAX_UTF8_BYTES_PER_CODE_POINT];
  char *end = bytes;
  llvm::ConvertCodePointToUTF8(codePoint, end);
  return std::string(bytes, end);
}

/// Returns `codePoint` above U+FFFF as a JSON escape of its surrogate pair.
std::string escapeSurrogatePair(unsigned codePoint) {
  unsigned offset = codePoint - 0x10000;
  return llvm::formatv("\\u{0:x-4}\\u{1:x-4}", 0xD800 + (offset >> 10),
                       0xDC00 + (offset & 0x3FF))
      .str();
}

TEST_F(JSONTest, DecodesSurrogatePairsInEveryPlane) {
  // The first, a middle and the last code point of each of the 16 planes
  // above the first, in documents and in strings that hold JSON.
  for (unsigned plane = 1; plane <= 16; ++plane) {
    for (unsigned low : {0x0000u, 0x8421u, 0xFFFFu}) {
      unsigned codePoint = plane << 16 | low;
      SCOPED_TRACE(llvm::formatv("U+{0:X}", codePoint).str());
      std::string escaped = escapeSurrogatePair(codePoint);
      Attribute expected = StringAttr::get(&context, encodeUTF8(codePoint));
      Attribute attr;
      ASSERT_EQ(readBothWays("\"" + escaped + "\"", attr), "");
      EXPECT_EQ(attr, expected);
      // The string holds the JSON string with the escape.
      ASSERT_EQ(readBothWays("[\"\\\"\\" + escaped.substr(0, 6) + "\\" +
                                 escaped.substr(6) + "\\\"\"]",
                             attr),
                "");
      EXPECT_EQ(attr, ArrayAttr::get(&context, {expected}));
    }
  }
  // Distinct code points stay distinct.
  Attribute plane2, plane1;
  readBothWays(R"("\ud840\udc00")", plane2);
  readBothWays(R"("\ud800\udc00")", plane1);
  EXPECT_NE(plane2, plane1);
}

TEST_F(JSONTest, ReplacesLoneSurrogates) {
  const std::string replacement = encodeUTF8(0xFFFD);
  const struct {
    const char *text;
    std::string decoded;
  } cases[] = {
      {R"("\ud800")", replacement},
      {R"("\udc00")", replacement},
      {R"("\udfff\ud800")", replacement + replacement},
      {R"("\ud800x")", replacement + "x"},
      {R"("\ud800\n")", replacement + "\n"},
      {R"("\ud800\u0041")", replacement + "A"},
      {R"("\ud800\ud800\udc00")", replacement + encodeUTF8(0x10000)},
      {R"("\udbff\udfff\udc00")", encodeUTF8(0x10FFFF) + replacement},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    Attribute attr;
    ASSERT_EQ(readBothWays(c.text, attr), "");
    EXPECT_EQ(attr, StringAttr::get(&context, c.decoded));
  }
}

TEST_F(JSONTest, StringsHoldingJSONKeepLenientNumbers) {
  // Forms that a document may not hold are numbers inside strings.
  Attribute attr;
  ASSERT_EQ(
      readBothWays(R"(["[+1]", "[01, -01]", "[.5, 1., 2.e3, -.123]"])", attr),
      "");
  EXPECT_EQ(attr, parseAttr("[[1 : i64], [1 : i64, -1 : i64], [5.0e-01 : f64, "
                            "1 : i64, 2000 : i64, -1.23e-01 : f64]]"));
  // Text that does not read, or is a number, stays a string, and so do
  // strings nested too deep.
  std::string deep = repeat("[", kMaxJSONNestingDepth + 1) +
                     repeat("]", kMaxJSONNestingDepth + 1);
  ASSERT_EQ(
      readBothWays("[\"+1\", \"[1,]\", \"[1] x\", \"" + deep + "\"]", attr),
      "");
  EXPECT_EQ(attr, ArrayAttr::get(&context, {StringAttr::get(&context, "+1"),
                                            StringAttr::get(&context, "[1,]"),
                                            StringAttr::get(&context, "[1] x"),
                                            StringAttr::get(&context, deep)}));
  // The limit counts per string, not from the document's root.
  std::string atLimit =
      repeat("[", kMaxJSONNestingDepth) + repeat("]", kMaxJSONNestingDepth);
  ASSERT_EQ(readBothWays(repeat("[", 1000) + "\"" + atLimit + "\"" +
                             repeat("]", 1000),
                         attr),
            "");
  EXPECT_EQ(getChainDepth(attr), 1000 + kMaxJSONNestingDepth);
}

TEST_F(JSONTest, LastOfRepeatedKeysCounts) {
  Attribute attr;
  ASSERT_EQ(
      readBothWays(R"({"b": 1, "a": [2], "b": 3, "c": {}, "a": 4})", attr), "");
  EXPECT_EQ(attr, parseAttr("{a = 4 : i64, b = 3 : i64, c = {}}"));
  EXPECT_EQ(attr, fromJSONText(R"({"b": 1, "a": [2], "b": 3, "c": {},
                                   "a": 4})"));
}

/// Writes random JSON documents: nested arrays and objects (with repeated
/// keys), literals, integers around the 2^63 boundaries, doubles with and
/// without fraction, and strings with escapes, non-ASCII text and JSON of
/// their own.
class DocumentGenerator {
public:
  explicit DocumentGenerator(unsigned seed) : random(seed) {}

  /// Returns a document; with `astral`, strings hold escaped surrogate
  /// pairs, which `llvm::json::parse` decodes wrongly.
  std::string generate(bool astral) {
    this->astral = astral;
    std::string text;
    writeValue(text, 0);
    return text;
  }

private:
  unsigned pick(unsigned n) { return random() % n; }

  void writeString(std::string &text, unsigned depth) {
    static const char *const pieces[] = {
        "a",       "key",     " ",        "\\n",
        "\\\"",    "\\\\",    "\\/",      "\\t",
        "\\u00e9", "\\u20ac", "\xC3\xA9", "\xF0\x9F\x98\x80",
        "\\u0000", "\\ud800", "[",        "{",
        "true",    "42"};
    text += '"';
    if (depth < 3 && pick(6) == 0) {
      // A string holding a document.
      std::string inner;
      writeValue(inner, depth + 2);
      text += llvm::formatv("{0}", json::Value(inner)).str().substr(1);
      return;
    }
    for (unsigned i = 0, e = pick(5); i < e; ++i)
      text += pieces[pick(std::size(pieces))];
    if (astral && pick(3) == 0)
      text += escapeSurrogatePair(0x10000 + pick(0x100000));
    text += '"';
  }

  void writeNumber(std::string &text) {
    static const char *const special[] = {"9223372036854775807",
                                          "9223372036854775808",
                                          "-9223372036854775808",
                                          "-9223372036854775809",
                                          "18446744073709551615",
                                          "18446744073709551616",
                                          "-0",
                                          "0.0",
                                          "-0.0",
                                          "9223372036854775808.0",
                                          "-9223372036854775808.0",
                                          "1e19",
                                          "2.5e-3",
                                          "1E400"};
    switch (pick(4)) {
    case 0:
      text += special[pick(std::size(special))];
      return;
    case 1:
      text += std::to_string(int64_t(random()) - int64_t(random()));
      return;
    case 2:
      text += llvm::formatv("{0}.{1}", pick(1000), pick(4) ? pick(100) : 0);
      return;
    default:
      text += llvm::formatv("{0}e{1}", pick(100), int(pick(40)) - 20);
      return;
    }
  }

  void writeValue(std::string &text, unsigned depth) {
    unsigned kind = pick(depth < 6 ? 8 : 5);
    switch (kind) {
    case 0:
      text += pick(2) ? "true" : "false";
      return;
    case 1:
      text += "null";
      return;
    case 2:
      writeNumber(text);
      return;
    case 3:
    case 4:
      writeString(text, depth);
      return;
    case 5:
    case 6: {
      text += "[ ";
      for (unsigned i = 0, e = pick(5); i < e; ++i) {
        if (i)
          text += ",\n";
        writeValue(text, depth + 1);
      }
      text += "]";
      return;
    }
    default: {
      static const char *const keys[] = {"a", "b", "name", "", "\\u00e9", "A"};
      text += "{";
      for (unsigned i = 0, e = pick(5); i < e; ++i) {
        if (i)
          text += ", ";
        text += llvm::formatv("\"{0}\": ", keys[pick(std::size(keys))]);
        writeValue(text, depth + 1);
      }
      text += "}";
      return;
    }
    }
  }

  std::mt19937 random;
  bool astral = false;
};

TEST_F(JSONTest, ReaderEqualsTheTreeOnGeneratedDocuments) {
  DocumentGenerator generator(/*seed=*/16);
  for (unsigned i = 0; i < 2000; ++i) {
    bool astral = i % 2;
    std::string text = generator.generate(astral);
    SCOPED_TRACE(text);
    Attribute attr;
    ASSERT_EQ(readBothWays(text, attr), "");
    // Without surrogate pairs, also what the tree of `llvm::json::parse`
    // converts to.
    if (!astral) {
      EXPECT_EQ(attr, fromJSONText(text));
    }
  }
}

TEST_F(JSONTest, ReaderEqualsTheTreeWhenValuesRepeat) {
  // Far more distinct keys, strings and integers than the reader keeps at
  // hand, each coming back in a different order, so that cached attributes
  // are both found and replaced.
  std::string text = "[";
  for (unsigned round = 0; round < 3; ++round)
    for (int i = 0; i < 5000; ++i) {
      int64_t n = round == 1 ? 4999 - i : i * 7919 % 5000;
      text += llvm::formatv("{{\"k{0}\": [{1}, \"s{0}\", {2}]},", n,
                            n * 1048576 - 7, -n)
                  .str();
    }
  text += "null]";
  Attribute attr;
  ASSERT_EQ(readBothWays(text, attr), "");
  EXPECT_EQ(attr, fromJSONText(text));
}

//===----------------------------------------------------------------------===//
// Round trips
//===----------------------------------------------------------------------===//

TEST_F(JSONTest, RoundTripsWhereExact) {
  // Attributes made only of dictionaries, arrays, booleans, strings that hold
  // no JSON, i64 integers and non-integral f64 floats come back unchanged.
  Attribute attr = parseAttr(
      "{a = [true, false, \"text\", \"42\", \"\"], b = {}, c = [], "
      "d = -9223372036854775808 : i64, e = 9223372036854775807 : i64, "
      "f = -2.5e-300 : f64, g = [[0 : i64]], \"h i\" = \"\\E2\\82\\AC\"}");
  bool converted;
  std::string text = toJSON(attr, converted);
  ASSERT_TRUE(converted);
  EXPECT_EQ(fromJSONText(text), attr);

  // JSON without integral doubles, nulls and strings holding JSON comes back
  // as the same text, given keys in sorted order.
  const char *exact =
      R"({"a":[1,-2,1.5,true,false,"s"],"b":{},"c":[[]],"d":"x y"})";
  EXPECT_EQ(toJSON(fromJSONText(exact), converted), exact);
  EXPECT_TRUE(converted);
}

//===----------------------------------------------------------------------===//
// Deep nesting
//===----------------------------------------------------------------------===//

TEST_F(JSONTest, ParseWithNestingLimit) {
  std::string atLimit =
      repeat("[", kMaxJSONNestingDepth) + repeat("]", kMaxJSONNestingDepth);
  llvm::Expected<json::Value> parsed = parseJSONWithNestingLimit(atLimit);
  ASSERT_TRUE(bool(parsed)) << llvm::toString(parsed.takeError());

  struct Case {
    std::string text;
    const char *error;
  } cases[] = {
      {repeat("[", kMaxJSONNestingDepth + 1) +
           repeat("]", kMaxJSONNestingDepth + 1),
       "[1:1025, byte=1024]: Nesting deeper than 1024 levels"},
      {"{\"a\":\n  " + repeat("[", kDeep),
       "[2:1026, byte=1031]: Nesting deeper than 1024 levels"},
      {repeat("{\"k\":", kDeep), "[1:5121, byte=5120]: Nesting deeper than "
                                 "1024 levels"},
      // An escaped backslash does not escape the closing quote.
      {"[\"\\\\\"," + repeat("[", kDeep),
       "[1:1030, byte=1029]: Nesting deeper than 1024 levels"},
      // The first fault in text order counts.
      {"[1 2]", "[1:4, byte=3]: Expected , or ] after array element"},
      {"", "[1:1, byte=0]: Unexpected EOF"},
      {"x" + repeat("[", kDeep), "[1:1, byte=0]: Invalid JSON value"},
      {"[" + repeat("[", kDeep) + "x", "[1:1025, byte=1024]: Nesting deeper "
                                       "than 1024 levels"},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    llvm::Expected<json::Value> result = parseJSONWithNestingLimit(c.text);
    ASSERT_FALSE(bool(result));
    EXPECT_EQ(llvm::toString(result.takeError()), c.error);
  }

  // Brackets inside strings, escaped quotes included, are not nesting.
  std::string inString = "[\"\\\"" + repeat("[", kDeep) + "\"]";
  llvm::Expected<json::Value> strings = parseJSONWithNestingLimit(inString);
  ASSERT_TRUE(bool(strings)) << llvm::toString(strings.takeError());
}

TEST_F(JSONTest, DeepJSONToAttribute) {
  for (bool objects : {false, true}) {
    SCOPED_TRACE(objects ? "objects" : "arrays");
    json::Value value = json::Array{};
    for (unsigned i = 0; i < kDeep; ++i)
      value = objects ? json::Value(json::Object{{"k", std::move(value)}})
                      : json::Value(json::Array{std::move(value)});
    Attribute attr = fromJSON(value);
    EXPECT_EQ(getChainDepth(attr), kDeep + 1);
    destroyIteratively(std::move(value));
  }
}

TEST_F(JSONTest, DeepAttributeToJSON) {
  Attribute array = ArrayAttr::get(&context, {});
  Attribute failing = UnitAttr::get(&context);
  StringAttr key = StringAttr::get(&context, "k");
  for (unsigned i = 0; i < kDeep; ++i) {
    array = ArrayAttr::get(&context, {array});
    failing = DictionaryAttr::get(&context, {NamedAttribute(key, failing)});
  }
  bool converted;
  EXPECT_EQ(toJSON(array, converted),
            repeat("[", kDeep + 1) + repeat("]", kDeep + 1));
  EXPECT_TRUE(converted);
  EXPECT_EQ(toJSON(failing, converted),
            repeat("{\"k\":", kDeep) + "null" + repeat("}", kDeep));
  EXPECT_FALSE(converted);
}

TEST_F(JSONTest, DeepStringsAreUnwrappedUpToTheLimit) {
  // A string holding JSON deeper than the limit stays a string.
  std::string tooDeep = repeat("[", kDeep) + repeat("]", kDeep);
  json::Value deepString(tooDeep);
  EXPECT_TRUE(fromJSON(deepString) == StringAttr::get(&context, tooDeep));

  json::Value atLimit(repeat("[", kMaxJSONNestingDepth) +
                      repeat("]", kMaxJSONNestingDepth));
  EXPECT_EQ(getChainDepth(fromJSON(atLimit)), kMaxJSONNestingDepth);

  // Strings holding strings, unwrapped 16 times down to an array that holds
  // another such chain: each level comes from parsing the previous one.
  std::string nested = R"(["x"])";
  for (unsigned i = 0; i < 16; ++i)
    nested = llvm::formatv("{0}", json::Value(nested)).str();
  json::Value chain(json::Array{json::Value(nested), json::Value(nested)});
  EXPECT_EQ(fromJSON(chain), parseAttr(R"([["x"], ["x"]])"));
}

} // namespace
