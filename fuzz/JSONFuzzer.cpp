//===- JSONFuzzer.cpp - Fuzz the conversion between JSON and attributes ---===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Reads arbitrary text as JSON both ways: straight into an attribute, and
// into an `llvm::json::Value` that is then converted. The two must agree on
// the error or on the attribute. The attribute is converted back: the JSON
// written is always well-formed, even when an attribute (a JSON null) has no
// JSON form, and where the conversion back succeeds, reading its JSON again
// gives the same attribute.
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
  // A context per input: the attributes of every input would otherwise pile
  // up in one.
  MLIRContext contextStorage(MLIRContext::Threading::DISABLED);
  MLIRContext *context = &contextStorage;

  llvm::StringRef input(reinterpret_cast<const char *>(data), size);
  llvm::Expected<Attribute> direct =
      korvi::parseJSONToAttribute(context, input);
  llvm::Expected<llvm::json::Value> value =
      korvi::parseJSONWithNestingLimit(input);
  if (!direct || !value) {
    std::string directError =
        direct ? "(accepted)" : llvm::toString(direct.takeError());
    std::string treeError =
        value ? "(accepted)" : llvm::toString(value.takeError());
    if (directError != treeError)
      llvm::report_fatal_error(llvm::Twine("the readers disagree: ") +
                               directError + " versus " + treeError);
    return 0;
  }
  llvm::json::Path::Root root;
  Attribute attr = korvi::convertJSONToAttribute(context, *value, root);
  if (!attr)
    llvm::report_fatal_error("JSON value converted to no attribute");
  if (*direct != attr)
    llvm::report_fatal_error("the direct reader built another attribute");

  std::string text;
  bool hasJSONForm = writeJSON(attr, text);
  llvm::Expected<Attribute> written =
      korvi::parseJSONToAttribute(context, text);
  if (!written)
    llvm::report_fatal_error(
        llvm::Twine("converted attribute wrote malformed JSON: ") +
        llvm::toString(written.takeError()));
  if (hasJSONForm && *written != attr)
    llvm::report_fatal_error("JSON of the attribute converts to another one");
  return 0;
}
