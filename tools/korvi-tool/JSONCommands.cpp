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
// korvi/support/AttributeParsing.h), and `json-to-attr` documents, and
// attributes that strings holding JSON unwrap to, nested deeper than
// `korvi::kMaxJSONNestingDepth` levels, with an error instead of running out
// of stack.
//
//===----------------------------------------------------------------------===//

#include "Commands.h"
#include "korvi/support/AttributeParsing.h"
#include "korvi/support/JSON.h"

#include "mlir/IR/AsmState.h"
#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/OperationSupport.h"
#include "llvm/Support/raw_ostream.h"

#include <optional>
#include <string>

using namespace korvi;
using namespace korvi::tool;
namespace json = llvm::json;

namespace {
int runJSONToAttrCommand(SubcommandInvocation &invocation) {
  std::optional<llvm::StringRef> path;
  ArgumentParser &parser = invocation.getParser();
  parser.addPositional("FILE", "the JSON file, '-' for standard input", path);
  if (std::optional<int> exitCode = invocation.parseArguments())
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
  attr.print(invocation.getOutput());
  invocation.getOutput() << "\n";
  return 0;
}

int runAttrToJSONCommand(SubcommandInvocation &invocation) {
  std::optional<llvm::StringRef> text, path;
  ArgumentParser &parser = invocation.getParser();
  parser.addPositional("ATTRIBUTE", "the attribute in MLIR's syntax", text,
                       /*required=*/false);
  parser.addOption("file", "FILE",
                   "read the attribute from FILE, '-' for standard input",
                   path);
  if (std::optional<int> exitCode = invocation.parseArguments())
    return *exitCode;
  if (text.has_value() == path.has_value())
    return parser.usageError("needs either an attribute or '--file FILE'");

  std::unique_ptr<InputFile> input =
      path ? InputFile::open(*path)
           : std::make_unique<InputFile>(*text, "<attribute>");
  if (!input)
    return kDataErrorExitCode;

  mlir::MLIRContext context(mlir::MLIRContext::Threading::DISABLED);
  llvm::Expected<mlir::Attribute> parsed =
      parseAttributeWithNestingLimits(&context, input->getBuffer());
  if (!parsed) {
    input->report(parsed.takeError());
    return kDataErrorExitCode;
  }
  mlir::Attribute attr = *parsed;

  mlir::LogicalResult converted = [&] {
    json::OStream stream(invocation.getOutput(), /*IndentSize=*/2);
    return convertAttributeToJSON(stream, attr);
  }();
  invocation.getOutput() << "\n";
  if (succeeded(converted))
    return 0;

  std::string name;
  llvm::raw_string_ostream os(name);
  mlir::AsmState state(&context,
                       mlir::OpPrintingFlags().elideLargeElementsAttrs());
  findAttributeWithoutJSONForm(attr).print(os, state);
  invocation.getOutput().flush();
  reportError("no JSON form for the attribute " + name);
  return kDataErrorExitCode;
}
} // namespace

const Subcommand korvi::tool::kJSONToAttrSubcommand = {
    "json-to-attr", "print the attribute of a JSON document",
    "Prints the attribute a JSON document converts to.", runJSONToAttrCommand};

const Subcommand korvi::tool::kAttrToJSONSubcommand = {
    "attr-to-json", "print the JSON form of an attribute",
    "Prints the JSON form of an attribute given as the argument or in a file.",
    runAttrToJSONCommand};
