//===- PrettyCommand.cpp - The 'pretty' subcommand ------------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// `korvi-tool pretty [--margin N] FILE` lays out the token language of
// PrettyTokenLanguage.h with the pretty printer and writes the text to stdout
// ("-" reads stdin), followed by the line and column of every mark. The
// default margin is 80; no line is indented past the margin.
//
//===----------------------------------------------------------------------===//

#include "CommandLine.h"
#include "Commands.h"
#include "InputReader.h"
#include "PrettyTokenLanguage.h"

#include "korvi/support/PrettyPrinter.h"

#include "llvm/ADT/SmallVector.h"
#include "llvm/Support/raw_ostream.h"

#include <cstring>
#include <limits>

using namespace korvi;
using namespace korvi::pretty;
using llvm::StringRef;

namespace {

/// position of a mark is known without keeping the output. (A
/// `formatted_raw_ostream` counts columns in characters and tab stops; marks
/// count bytes, as the printer does.)
class LineCountingStream : public llvm::raw_ostream {
public:
  explicit LineCountingStream(llvm::raw_ostream &out) : out(out) {
    SetBufferSize(1 << 16);
  }
  ~LineCountingStream() override { flush(); }

  /// The 1-based line and column at which the next byte goes.
  std::pair<uint64_t, uint64_t> getPosition() {
    flush();
    return {line, written - lineStart + 1};
  }

private:
  void write_impl(const char *data, size_t size) override {
    for (const char *at = data, *end = data + size;
         (at = static_cast<const char *>(std::memchr(at, '\n', end - at)));
         ++at) {
      ++line;
      lineStart = written + (at - data) + 1;
    }
    written += size;
    out.write(data, size);
  }
  uint64_t current_pos() const override { return written; }

  llvm::raw_ostream &out;
  uint64_t written = 0, line = 1, lineStart = 0;
};

/// Records where each mark lands.
class MarkRecorder : public PrettyPrinter::Listener {
public:
  explicit MarkRecorder(LineCountingStream &os) : os(os) {}
  void print() override { marks.push_back(os.getPosition()); }

  LineCountingStream &os;
  llvm::SmallVector<std::pair<uint64_t, uint64_t>> marks;
};

int runPrettyCommand(tool::SubcommandInvocation &invocation) {
  std::optional<uint64_t> margin;
  std::optional<StringRef> path;
  tool::ArgumentParser &parser = invocation.getParser();
  parser.addOption("margin", "N", "the margin, 80 by default", margin, 0,
                   std::numeric_limits<int32_t>::max());
  parser.addPositional("FILE", "the token file, '-' for standard input", path);
  if (std::optional<int> exitCode = invocation.parseArguments())
    return *exitCode;

  std::unique_ptr<tool::InputReader> input = tool::InputReader::open(*path);
  if (!input)
    return tool::kDataErrorExitCode;

  LineCountingStream os(invocation.getOutput());
  MarkRecorder recorder(os);
  unsigned width = margin.value_or(80);
  PrettyPrinter printer(os, width, /*baseIndent=*/0, /*startColumn=*/0,
                        /*maxIndent=*/width,
                        PrettyPrinter::PrintFrame::Mode::Consistent, &recorder);
  if (!tool::layOutTokenLanguage(*input, printer))
    return tool::kDataErrorExitCode;

  if (os.tell() != 0)
    os << "\n";
  os.flush();
  if (!recorder.marks.empty()) {
    llvm::raw_ostream &output = invocation.getOutput();
    output << "marks:";
    for (auto [line, column] : recorder.marks)
      output << " " << line << ":" << column;
    output << "\n";
  }
  return 0;
}

} // namespace

const tool::Subcommand korvi::tool::kPrettySubcommand = {
    "pretty", "lay out bracketed tokens within a margin",
    "Lays out a token language within a margin: '(' '[' '{' open groups that "
    "break\ninconsistently, consistently and never, '@' before one aligns its "
    "lines after\nthe bracket, blanks are breaks, '~' is a fixed space, '^' a "
    "kept blank, '#' a\nmark, '\\c' the character c as text.",
    runPrettyCommand};
