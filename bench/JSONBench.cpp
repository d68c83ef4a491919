//===- JSONBench.cpp - JSON and attribute conversion benchmarks -----------===//
//
// Converts a generated 10 MB JSON document describing a design (modules with
// ports, parameters and annotations) to an attribute and back: straight from
// the text with the one-pass reader, and through an `llvm::json::Value` tree,
// next to `llvm::json::parse` and this library's reader into a tree alone on
// the same text. Throughput is reported in bytes of JSON text per second.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/JSON.h"

#include "mlir/IR/MLIRContext.h"
#include "llvm/Support/FormatVariadic.h"
#include "llvm/Support/raw_ostream.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace korvi;
namespace json = llvm::json;

namespace {

constexpr size_t kDocumentSize = 10 * 1000 * 1000;

/// Returns a deterministic JSON document of at least `kDocumentSize` bytes:
/// an array of module descriptions with nested objects, arrays, integers,
/// floats, booleans, plain strings and a few strings that hold JSON.
const std::string &getDocument() {
  static const std::string document = [] {
    std::string text;
    llvm::raw_string_ostream os(text);
    json::OStream out(os);
    out.arrayBegin();
    for (unsigned module = 0; text.size() < kDocumentSize; ++module) {
      out.objectBegin();
      out.attribute("name", llvm::formatv("module_{0}", module).str());
      out.attribute("top", module % 97 == 0);
      out.attributeArray("ports", [&] {
        for (unsigned port = 0; port < 8; ++port)
          out.object([&] {
            out.attribute("name",
                          llvm::formatv("p{0}_{1}", module, port).str());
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
  }();
  return document;
}

/// Returns a fresh context; conversions into a context that already holds
/// the attributes would only look them up.
std::unique_ptr<mlir::MLIRContext> createContext() {
  return std::make_unique<mlir::MLIRContext>(
      mlir::MLIRContext::Threading::DISABLED);
}

void setThroughput(benchmark::State &state) {
  state.SetBytesProcessed(int64_t(state.iterations()) * getDocument().size());
}

/// Parsing the document into a tree alone, with `parse` (`llvm::json::parse`
/// or this library's strict reader).
template <llvm::Expected<json::Value> (*parse)(llvm::StringRef)>
void BM_Parse(benchmark::State &state) {
  const std::string &document = getDocument();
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
  const std::string &document = getDocument();
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<mlir::MLIRContext> context = createContext();
    state.ResumeTiming();
    json::Value value = llvm::cantFail(parseJSONWithNestingLimit(document));
    json::Path::Root root;
    mlir::Attribute attr = convertJSONToAttribute(context.get(), value, root);
    benchmark::DoNotOptimize(attr);
    state.PauseTiming();
    value = json::Value(nullptr);
    context.reset();
    state.ResumeTiming();
  }
  setThroughput(state);
}
BENCHMARK(BM_JSONTextToAttribute)->Unit(benchmark::kMillisecond);

/// JSON text straight to attribute, without a tree in between.
void BM_ParseJSONToAttribute(benchmark::State &state) {
  const std::string &document = getDocument();
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<mlir::MLIRContext> context = createContext();
    state.ResumeTiming();
    mlir::Attribute attr =
        llvm::cantFail(parseJSONToAttribute(context.get(), document));
    benchmark::DoNotOptimize(attr);
    state.PauseTiming();
    context.reset();
    state.ResumeTiming();
  }
  setThroughput(state);
}
BENCHMARK(BM_ParseJSONToAttribute)->Unit(benchmark::kMillisecond);

/// The conversion of an already parsed document alone.
void BM_ConvertJSONToAttribute(benchmark::State &state) {
  json::Value value = llvm::cantFail(json::parse(getDocument()));
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<mlir::MLIRContext> context = createContext();
    state.ResumeTiming();
    json::Path::Root root;
    mlir::Attribute attr = convertJSONToAttribute(context.get(), value, root);
    benchmark::DoNotOptimize(attr);
    state.PauseTiming();
    context.reset();
    state.ResumeTiming();
  }
  setThroughput(state);
}
BENCHMARK(BM_ConvertJSONToAttribute)->Unit(benchmark::kMillisecond);

/// Attribute back to JSON text.
void BM_AttributeToJSONText(benchmark::State &state) {
  std::unique_ptr<mlir::MLIRContext> context = createContext();
  json::Value value = llvm::cantFail(json::parse(getDocument()));
  json::Path::Root root;
  mlir::Attribute attr = convertJSONToAttribute(context.get(), value, root);
  size_t written = 0;
  for (auto _ : state) {
    std::string text;
    text.reserve(getDocument().size());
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
