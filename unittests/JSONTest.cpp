//===- JSONTest.cpp - JSON and attribute conversion tests -----------------===//

#include "korvi/support/JSON.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/MLIRContext.h"
#include "llvm/Support/FormatVariadic.h"

#include "gtest/gtest.h"

#include <cmath>
#include <limits>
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
       "[1:1025, byte=1025]: Nesting deeper than 1024 levels"},
      {"{\"a\":\n  " + repeat("[", kDeep),
       "[2:1026, byte=1032]: Nesting deeper than 1024 levels"},
      {repeat("{\"k\":", kDeep), "[1:5121, byte=5121]: Nesting deeper than "
                                 "1024 levels"},
      // An escaped backslash does not escape the closing quote.
      {"[\"\\\\\"," + repeat("[", kDeep),
       "[1:1030, byte=1030]: Nesting deeper than 1024 levels"},
      // Other faults are the parser's own.
      {"[1 2]", "[1:4, byte=4]: Expected , or ] after array element"},
      {"", "[1:0, byte=0]: Unexpected EOF"},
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
