//===- JSONCommands.cpp - json-to-attr and attr-to-json subcommands -------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// `korvi-tool json-to-attr FILE` reads a JSON document and prints the
// attribute it converts to; `korvi-tool attr-to-json ATTRIBUTE` (or
// `--file FILE`) parses an attribute and prints its JSON form.
//
// MLIR's attribute parser and printer recurse once per level of nesting, so
// `attr-to-json` refuses attribute text that nests too deep (see
// AttributeTextGuard.h), and `json-to-attr` documents, and attributes that
// strings holding JSON unwrap to, nested deeper than
// `korvi::kMaxJSONNestingDepth` levels, with an error instead of running out
// of stack.
//
//===----------------------------------------------------------------------===//

#include "AttributeTextGuard.h"
#include "Commands.h"
#include "korvi/support/JSON.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/IR/AsmState.h"
#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/Location.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/OperationSupport.h"
#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/Support/raw_ostream.h"

#include <optional>
#include <string>

using namespace korvi;
using namespace korvi::tool;
namespace json = llvm::json;

namespace {

/// Returns how many arrays and dictionaries nest in `root` (0 for any other
/// attribute), without recursion and visiting each distinct attribute once.
unsigned getContainerNestingDepth(mlir::Attribute root) {
  auto getElements = [](mlir::Attribute attr) {
    llvm::SmallVector<mlir::Attribute> elements;
    if (auto array = llvm::dyn_cast<mlir::ArrayAttr>(attr))
      elements.append(array.begin(), array.end());
    else if (auto dict = llvm::dyn_cast<mlir::DictionaryAttr>(attr))
      for (mlir::NamedAttribute entry : dict)
        elements.push_back(entry.getValue());
    return elements;
  };
  auto isContainer = [](mlir::Attribute attr) {
    return llvm::isa<mlir::ArrayAttr, mlir::DictionaryAttr>(attr);
  };
  if (!isContainer(root))
    return 0;

  // Each container is pushed, its unvisited containers pushed above it, and
  // its depth fixed when it is on top again with all of them known.
  llvm::DenseMap<mlir::Attribute, unsigned> depths;
  llvm::SmallVector<mlir::Attribute> worklist = {root};
  while (!worklist.empty()) {
    mlir::Attribute attr = worklist.back();
    if (depths.count(attr)) {
      worklist.pop_back();
      continue;
    }
    unsigned deepest = 0;
    bool complete = true;
    for (mlir::Attribute element : getElements(attr)) {
      if (!isContainer(element))
        continue;
      auto known = depths.find(element);
      if (known == depths.end()) {
        worklist.push_back(element);
        complete = false;
      } else {
        deepest = std::max(deepest, known->second);
      }
    }
    if (complete) {
      depths[attr] = deepest + 1;
      worklist.pop_back();
    }
  }
  return depths.lookup(root);
}

/// Parses the attribute held by `input`, reporting the parser's first error
/// with its position on failure.
mlir::Attribute parseAttributeText(mlir::MLIRContext &context,
                                   const InputFile &input) {
  llvm::StringRef text = input.getBuffer();
  if (std::optional<ExcessiveInput> excessive = findExcessiveInput(text)) {
    input.reportError(excessive->offset, excessive->problem);
    return {};
  }

  bool reported = false;
  mlir::ScopedDiagnosticHandler handler(
      &context, [&](mlir::Diagnostic &diagnostic) {
        if (reported ||
            diagnostic.getSeverity() != mlir::DiagnosticSeverity::Error)
          return mlir::success();
        reported = true;
        // The parser names its buffer after the text itself; only the
        // position is of use.
        if (auto loc =
                llvm::dyn_cast<mlir::FileLineColLoc>(diagnostic.getLocation()))
          input.reportError(loc.getLine(), loc.getColumn(), diagnostic.str());
        else
          reportError(input.getName() + ": " + diagnostic.str());
        return mlir::success();
      });
  // Both the argument and a file's buffer end in a nul, so the parser need
  // not copy the text.
  mlir::Attribute attr =
      mlir::parseAttribute(text, &context, mlir::Type(), /*numRead=*/nullptr,
                           /*isKnownNullTerminated=*/true);
  if (!attr && !reported)
    reportError(input.getName() + ": invalid attribute");
  return attr;
}
} // namespace

int korvi::tool::runJSONToAttrCommand(llvm::ArrayRef<llvm::StringRef> args) {
  std::optional<llvm::StringRef> path;
  ArgumentParser parser("json-to-attr",
                        "Prints the attribute a JSON document converts to.");
  parser.addPositional("FILE", "the JSON file, '-' for standard input", path);
  if (std::optional<int> exitCode = parser.parse(args))
    return *exitCode;
  std::unique_ptr<InputFile> input = InputFile::open(*path);
  if (!input)
    return kDataErrorExitCode;
  llvm::StringRef fileName = input->getName();

  mlir::MLIRContext context(mlir::MLIRContext::Threading::DISABLED);
  llvm::Expected<mlir::Attribute> read =
      parseJSONToAttribute(&context, input->getBuffer());
  if (!read) {
    input->report(read.takeError());
    return kDataErrorExitCode;
  }
  mlir::Attribute attr = *read;
  // Strings holding JSON may nest the attribute deeper than the document.
  if (getContainerNestingDepth(attr) > kMaxJSONNestingDepth) {
    reportError(fileName + ": the attribute nests deeper than " +
                llvm::Twine(kMaxJSONNestingDepth) + " levels");
    return kDataErrorExitCode;
  }
  attr.print(llvm::outs());
  llvm::outs() << "\n";
  return 0;
}

int korvi::tool::runAttrToJSONCommand(llvm::ArrayRef<llvm::StringRef> args) {
  std::optional<llvm::StringRef> text, path;
  ArgumentParser parser("attr-to-json",
                        "Prints the JSON form of an attribute given as the "
                        "argument or in a file.");
  parser.addPositional("ATTRIBUTE", "the attribute in MLIR's syntax", text,
                       /*required=*/false);
  parser.addOption("file", "FILE",
                   "read the attribute from FILE, '-' for standard input",
                   path);
  if (std::optional<int> exitCode = parser.parse(args))
    return *exitCode;
  if (text.has_value() == path.has_value())
    return parser.usageError("needs either an attribute or '--file FILE'");

  std::unique_ptr<InputFile> input =
      path ? InputFile::open(*path)
           : std::make_unique<InputFile>(*text, "<attribute>");
  if (!input)
    return kDataErrorExitCode;

  mlir::MLIRContext context(mlir::MLIRContext::Threading::DISABLED);
  mlir::Attribute attr = parseAttributeText(context, *input);
  if (!attr)
    return kDataErrorExitCode;

  mlir::LogicalResult converted = [&] {
    json::OStream stream(llvm::outs(), /*IndentSize=*/2);
    return convertAttributeToJSON(stream, attr);
  }();
  llvm::outs() << "\n";
  if (succeeded(converted))
    return 0;

  std::string name;
  llvm::raw_string_ostream os(name);
  mlir::AsmState state(&context,
                       mlir::OpPrintingFlags().elideLargeElementsAttrs());
  findAttributeWithoutJSONForm(attr).print(os, state);
  llvm::outs().flush();
  reportError("no JSON form for the attribute " + name);
  return kDataErrorExitCode;
}
