//===- JSONBench.cpp - JSON and attribute conversion benchmarks -----------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Converts generated JSON documents to attributes and back: straight from
// the text with the one-pass reader, and through an `llvm::json::Value` tree,
// next to `llvm::json::parse` and this library's reader into a tree alone on
// the same text. Documents have 10 MB, the one-pass reader also reads 50 MB,
// in two shapes: a design (modules with ports, parameters and annotations)
// and many small records. Throughput is reported in bytes of JSON text per
// second.
//
// `BM_CreateDistinctAttributes` is the floor of any reader that returns
// attributes: it makes, in a fresh context, just the `get` calls that create
// each distinct attribute of a document once, children first, with no text
// to read. Its time per byte grows with the size of the document as MLIR's
// uniquing tables outgrow the processor's caches.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/JSON.h"

#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/MLIRContext.h"
#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/Support/FormatVariadic.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/raw_ostream.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace korvi;
namespace json = llvm::json;

namespace {

constexpr size_t kMegabyte = 1000 * 1000;

enum class Shape { Design, Records };

/// Returns a deterministic JSON document of at least `size` bytes: an array
/// of module descriptions with nested objects, arrays, integers, floats,
/// booleans, plain strings and a few strings that hold JSON.
std::string generateDesignDocument(size_t size) {
  std::string text;
  llvm::raw_string_ostream os(text);
  json::OStream out(os);
  out.arrayBegin();
  for (unsigned module = 0; text.size() < size; ++module) {
    out.objectBegin();
    out.attribute("name", llvm::formatv("module_{0}", module).str());
    out.attribute("top", module % 97 == 0);
    out.attributeArray("ports", [&] {
      for (unsigned port = 0; port < 8; ++port)
        out.object([&] {
          out.attribute("name", llvm::formatv("p{0}_{1}", module, port).str());
          out.attribute("dir", port % 2 ? "out" : "in");
          out.attribute("width", int64_t(1) << (port % 7));
        });
    });
    out.attributeObject("params", [&] {
      out.attribute("DEPTH", int64_t(module) * 3);
      out.attribute("RATIO", 0.25 * module);
      out.attribute("MASK", uint64_t(0xFFFFFFFFFFFFFFF0ull) - module);
    });
    out.attribute("annotation",
                  module % 10 == 0
                      ? llvm::formatv("{{\"class\": \"dont_touch\", \"id\": "
                                      "{0}}",
                                      module)
                            .str()
                      : std::string("plain annotation text"));
    out.objectEnd();
  }
  out.arrayEnd();
  return text;
}

/// Returns a deterministic JSON document of at least `size` bytes: an array
/// of small records, each with a distinct integer, a boolean and an integer
/// from a small range.
std::string generateRecordsDocument(size_t size) {
  std::string text;
  llvm::raw_string_ostream os(text);
  json::OStream out(os);
  std::mt19937 random(16);
  std::uniform_int_distribution<int64_t> small(-1000, 1000);
  out.arrayBegin();
  for (int64_t record = 0; text.size() < size; ++record)
    out.object([&] {
      out.attribute("id", record);
      out.attribute("ok", record % 3 == 0);
      out.attribute("v", small(random));
    });
  out.arrayEnd();
  return text;
}

/// The document of `shape` and about `megabytes` MB, generated once.
const std::string &getDocument(Shape shape, size_t megabytes = 10) {
  static std::map<std::pair<Shape, size_t>, std::string> documents;
  std::string &document = documents[{shape, megabytes}];
  if (document.empty())
    document = shape == Shape::Design
                   ? generateDesignDocument(megabytes * kMegabyte)
                   : generateRecordsDocument(megabytes * kMegabyte);
  return document;
}

const std::string &getDesignDocument() { return getDocument(Shape::Design); }

/// Returns a fresh context; conversions into a context that already holds
/// the attributes would only look them up.
std::unique_ptr<mlir::MLIRContext> createContext() {
  return std::make_unique<mlir::MLIRContext>(
      mlir::MLIRContext::Threading::DISABLED);
}

/// Runs `body` on a fresh context once per iteration; creating and
/// destroying the context, and whatever `body` returns, is not timed.
template <typename Body>
void runInFreshContexts(benchmark::State &state, Body body) {
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<mlir::MLIRContext> context = createContext();
    state.ResumeTiming();
    std::optional<decltype(body(context.get()))> result;
    result.emplace(body(context.get()));
    benchmark::DoNotOptimize(*result);
    state.PauseTiming();
    result.reset();
    context.reset();
    state.ResumeTiming();
  }
}

void setThroughput(benchmark::State &state,
                   const std::string &document = getDesignDocument()) {
  state.SetBytesProcessed(int64_t(state.iterations()) * document.size());
}

/// Parsing the document into a tree alone, with `parse` (`llvm::json::parse`
/// or this library's strict reader).
template <llvm::Expected<json::Value> (*parse)(llvm::StringRef)>
void BM_Parse(benchmark::State &state) {
  const std::string &document = getDesignDocument();
  for (auto _ : state) {
    llvm::Expected<json::Value> value = parse(document);
    benchmark::DoNotOptimize(value);
    state.PauseTiming();
    llvm::cantFail(value.takeError());
    value = json::Value(nullptr);
    state.ResumeTiming();
  }
  setThroughput(state);
}
BENCHMARK(BM_Parse<json::parse>)
    ->Name("BM_JSONParse")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse<parseJSONWithNestingLimit>)
    ->Name("BM_JSONParseWithNestingLimit")
    ->Unit(benchmark::kMillisecond);

/// JSON text to attribute through a tree: parsing and conversion.
void BM_JSONTextToAttribute(benchmark::State &state) {
  const std::string &document = getDesignDocument();
  runInFreshContexts(state, [&](mlir::MLIRContext *context) {
    json::Value value = llvm::cantFail(parseJSONWithNestingLimit(document));
    json::Path::Root root;
    benchmark::DoNotOptimize(convertJSONToAttribute(context, value, root));
    // Freed with the context, outside the timing.
    return value;
  });
  setThroughput(state);
}
BENCHMARK(BM_JSONTextToAttribute)->Unit(benchmark::kMillisecond);

/// JSON text straight to attribute, without a tree in between.
template <Shape shape> void BM_ParseJSONToAttribute(benchmark::State &state) {
  const std::string &document = getDocument(shape, state.range(0));
  runInFreshContexts(state, [&](mlir::MLIRContext *context) {
    return llvm::cantFail(parseJSONToAttribute(context, document));
  });
  setThroughput(state, document);
}

/// The distinct attributes of a document in the order a reader creates them
/// (children before their container), as plain data: creating them from it
/// reads nothing of the context that held the document.
struct AttributeRecipe {
  enum class Kind : uint8_t { Unit, Bool, Integer, Float, String, Array, Dict };
  struct Step {
    Kind kind;
    bool boolean = false;
    int64_t integer = 0;
    double real = 0;
    /// The children's positions in `children` for containers, the text's
    /// bytes in `strings` for strings.
    size_t first = 0, count = 0;
  };
  std::vector<Step> steps;
  std::vector<size_t> children;
  std::string strings;

  explicit AttributeRecipe(mlir::Attribute root) { add(root); }

private:
  size_t add(mlir::Attribute attr) {
    if (auto it = positions.find(attr); it != positions.end())
      return it->second;
    llvm::SmallVector<size_t> ownChildren;
    Step step{Kind::Unit};
    if (auto array = llvm::dyn_cast<mlir::ArrayAttr>(attr)) {
      step.kind = Kind::Array;
      for (mlir::Attribute element : array)
        ownChildren.push_back(add(element));
    } else if (auto dictionary = llvm::dyn_cast<mlir::DictionaryAttr>(attr)) {
      step.kind = Kind::Dict;
      for (mlir::NamedAttribute member : dictionary) {
        ownChildren.push_back(add(member.getName()));
        ownChildren.push_back(add(member.getValue()));
      }
    } else if (auto string = llvm::dyn_cast<mlir::StringAttr>(attr)) {
      step = {Kind::String, false, 0, 0, strings.size(), string.size()};
      strings += string.getValue();
    } else if (auto boolean = llvm::dyn_cast<mlir::BoolAttr>(attr)) {
      step = {Kind::Bool, boolean.getValue()};
    } else if (auto integer = llvm::dyn_cast<mlir::IntegerAttr>(attr)) {
      step = {Kind::Integer, false, integer.getInt()};
    } else if (auto real = llvm::dyn_cast<mlir::FloatAttr>(attr)) {
      step = {Kind::Float, false, 0, real.getValueAsDouble()};
    }
    if (step.kind == Kind::Array || step.kind == Kind::Dict) {
      step.first = children.size();
      step.count = ownChildren.size();
      children.insert(children.end(), ownChildren.begin(), ownChildren.end());
    }
    steps.push_back(step);
    return positions[attr] = steps.size() - 1;
  }

  llvm::DenseMap<mlir::Attribute, size_t> positions;
};

/// Creates the attribute of `step` in `context`, its children taken from
/// `built` (the attributes of the earlier steps).
mlir::Attribute createAttribute(mlir::MLIRContext *context,
                                const AttributeRecipe &recipe,
                                const AttributeRecipe::Step &step,
                                llvm::ArrayRef<mlir::Attribute> built) {
  using Kind = AttributeRecipe::Kind;
  auto child = [&](size_t i) { return built[recipe.children[step.first + i]]; };
  switch (step.kind) {
  case Kind::Unit:
    return mlir::UnitAttr::get(context);
  case Kind::Bool:
    return mlir::BoolAttr::get(context, step.boolean);
  case Kind::Integer:
    return mlir::IntegerAttr::get(mlir::IntegerType::get(context, 64),
                                  step.integer);
  case Kind::Float:
    return mlir::FloatAttr::get(mlir::Float64Type::get(context), step.real);
  case Kind::String:
    return mlir::StringAttr::get(
        context,
        llvm::StringRef(recipe.strings).substr(step.first, step.count));
  case Kind::Array: {
    llvm::SmallVector<mlir::Attribute> elements;
    for (size_t i = 0; i != step.count; ++i)
      elements.push_back(child(i));
    return mlir::ArrayAttr::get(context, elements);
  }
  case Kind::Dict: {
    llvm::SmallVector<mlir::NamedAttribute> members;
    for (size_t i = 0; i != step.count; i += 2)
      members.emplace_back(llvm::cast<mlir::StringAttr>(child(i)),
                           child(i + 1));
    return mlir::DictionaryAttr::getWithSorted(context, members);
  }
  }
  llvm_unreachable("unknown kind of attribute");
}

/// The floor of any reader into attributes: creating each distinct attribute
/// of `document` once, in a fresh context, without reading text.
void createDistinctAttributes(benchmark::State &state,
                              const std::string &document) {
  std::unique_ptr<mlir::MLIRContext> source = createContext();
  AttributeRecipe recipe(
      llvm::cantFail(parseJSONToAttribute(source.get(), document)));
  std::vector<mlir::Attribute> built(recipe.steps.size());
  runInFreshContexts(state, [&](mlir::MLIRContext *context) {
    for (size_t i = 0, e = recipe.steps.size(); i != e; ++i)
      built[i] = createAttribute(context, recipe, recipe.steps[i], built);
    return built.back();
  });
  state.counters["attributes"] = double(recipe.steps.size());
  setThroughput(state, document);
}

template <Shape shape>
void BM_CreateDistinctAttributes(benchmark::State &state) {
  createDistinctAttributes(state, getDocument(shape, state.range(0)));
}

/// With `KORVI_JSON_DOCUMENT` naming a JSON file, the floor is also measured
/// on that document, as `BM_CreateDistinctAttributes/file`, so that
/// bench/json-peers.sh can set it beside its peers on the same text.
const int kFileBenchmarkRegistered = [] {
  const char *path = std::getenv("KORVI_JSON_DOCUMENT");
  if (!path)
    return 0;
  benchmark::RegisterBenchmark(
      "BM_CreateDistinctAttributes/file",
      [path = std::string(path)](benchmark::State &state) {
        llvm::ErrorOr<std::unique_ptr<llvm::MemoryBuffer>> file =
            llvm::MemoryBuffer::getFile(path);
        if (!file) {
          state.SkipWithError("cannot read KORVI_JSON_DOCUMENT");
          return;
        }
        createDistinctAttributes(state, (*file)->getBuffer().str());
      })
      ->Unit(benchmark::kMillisecond);
  return 0;
}();

/// Registers `benchmark` for both shapes of document, at 10 and 50 MB.
void registerForShapes(const std::string &name,
                       void (*design)(benchmark::State &),
                       void (*records)(benchmark::State &)) {
  for (auto [suffix, function] :
       {std::pair{"/design", design}, std::pair{"/records", records}})
    benchmark::RegisterBenchmark((name + suffix).c_str(), function)
        ->Arg(10)
        ->Arg(50)
        ->Unit(benchmark::kMillisecond);
}
const int kShapeBenchmarksRegistered =
    (registerForShapes("BM_ParseJSONToAttribute",
                       BM_ParseJSONToAttribute<Shape::Design>,
                       BM_ParseJSONToAttribute<Shape::Records>),
     registerForShapes("BM_CreateDistinctAttributes",
                       BM_CreateDistinctAttributes<Shape::Design>,
                       BM_CreateDistinctAttributes<Shape::Records>),
     0);

/// The conversion of an already parsed document alone.
void BM_ConvertJSONToAttribute(benchmark::State &state) {
  json::Value value = llvm::cantFail(json::parse(getDesignDocument()));
  runInFreshContexts(state, [&](mlir::MLIRContext *context) {
    json::Path::Root root;
    return convertJSONToAttribute(context, value, root);
  });
  setThroughput(state);
}
BENCHMARK(BM_ConvertJSONToAttribute)->Unit(benchmark::kMillisecond);

/// Attribute back to JSON text.
void BM_AttributeToJSONText(benchmark::State &state) {
  std::unique_ptr<mlir::MLIRContext> context = createContext();
  json::Value value = llvm::cantFail(json::parse(getDesignDocument()));
  json::Path::Root root;
  mlir::Attribute attr = convertJSONToAttribute(context.get(), value, root);
  size_t written = 0;
  for (auto _ : state) {
    std::string text;
    text.reserve(getDesignDocument().size());
    llvm::raw_string_ostream os(text);
    json::OStream out(os);
    if (mlir::failed(convertAttributeToJSON(out, attr)))
      state.SkipWithError("the document has no JSON form");
    written = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * written);
}
BENCHMARK(BM_AttributeToJSONText)->Unit(benchmark::kMillisecond);

} // namespace
