//===- LoweringOptionsFuzzer.cpp - Fuzz the option-string parser ----------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Parses arbitrary text as a lowering-option string. Parsing must not crash,
// must report at most one message per item (exactly as many as the items give
// when parsed one by one), and the canonical string of the result must parse
// back, without messages, to options with the same canonical string. The
// canonical string prints every field that differs from its default, so equal
// strings mean equal options.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/LoweringOptions.h"

#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/ADT/Twine.h"
#include "llvm/Support/ErrorHandling.h"

#include <cstddef>
#include <cstdint>

using korvi::LoweringOptions;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  llvm::StringRef text(reinterpret_cast<const char *>(data), size);

  unsigned messages = 0;
  LoweringOptions options(text, [&](llvm::Twine) { ++messages; });

  llvm::SmallVector<llvm::StringRef> items;
  text.split(items, ',');
  unsigned itemMessages = 0;
  for (llvm::StringRef item : items) {
    unsigned thisItem = 0;
    LoweringOptions scratch(item, [&](llvm::Twine) { ++thisItem; });
    if (thisItem > 1)
      llvm::report_fatal_error("one item gave several messages");
    itemMessages += thisItem;
  }
  if (messages != itemMessages)
    llvm::report_fatal_error("message count differs from the items' count");

  std::string canonical = options.toString();
  LoweringOptions reparsed(canonical, [&](llvm::Twine message) {
    llvm::report_fatal_error("canonical string gives a message: " + message);
  });
  if (reparsed.toString() != canonical)
    llvm::report_fatal_error("canonical string does not parse back to itself");
  return 0;
}
