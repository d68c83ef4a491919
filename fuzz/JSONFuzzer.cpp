//===- JSONFuzzer.cpp - Fuzz the conversion between JSON and attributes ---===//
//
// Parses arbitrary text as JSON, converts it to an attribute and back. Neither
// direction may crash; the JSON written is always well-formed, even when an
// attribute (a JSON null) has no JSON form; and where the conversion back
// succeeds, converting its JSON again gives the same attribute.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/JSON.h"

#include "mlir/IR/MLIRContext.h"
#include "llvm/Support/ErrorHandling.h"
#include "llvm/Support/raw_ostream.h"

#include <cstddef>
#include <cstdint>

using namespace mlir;

namespace {
/// Writes `attr` as JSON text; returns whether it had a JSON form.
bool writeJSON(Attribute attr, std::string &text) {
  llvm::raw_string_ostream os(text);
  llvm::json::OStream json(os);
  return succeeded(korvi::convertAttributeToJSON(json, attr));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static MLIRContext *context =
      new MLIRContext(MLIRContext::Threading::DISABLED);

  llvm::Expected<llvm::json::Value> value = korvi::parseJSONWithNestingLimit(
      llvm::StringRef(reinterpret_cast<const char *>(data), size));
  if (!value) {
    llvm::consumeError(value.takeError());
    return 0;
  }
  llvm::json::Path::Root root;
  Attribute attr = korvi::convertJSONToAttribute(context, *value, root);
  if (!attr)
    llvm::report_fatal_error("JSON value converted to no attribute");

  std::string text;
  bool hasJSONForm = writeJSON(attr, text);
  llvm::Expected<llvm::json::Value> written = llvm::json::parse(text);
  if (!written)
    llvm::report_fatal_error(
        llvm::Twine("converted attribute wrote malformed JSON: ") +
        llvm::toString(written.takeError()));
  if (!hasJSONForm)
    return 0;

  llvm::json::Path::Root again;
  if (korvi::convertJSONToAttribute(context, *written, again) != attr)
    llvm::report_fatal_error("JSON of the attribute converts to another one");
  return 0;
}
