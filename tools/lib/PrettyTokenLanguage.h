//===- PrettyTokenLanguage.h - The token language of 'pretty' --*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// The small token language that `korvi-tool pretty` lays out with the pretty
// printer, read straight into the printer as the input comes:
//
//   (  [  {    print the bracket and open a group, indented by 2 when broken:
//              '(' breaks only where the text up to the next break does not
//              fit, '[' breaks at every break once the group does not fit,
//              '{' never breaks
//   @( @[ @{   the same, but broken lines align with the column after the
//              bracket
//   )  ]  }    close the group opened by the matching bracket and print it
//   blanks     a run of whitespace, newlines included, is a break of one space;
//              outside every group each break starts a new line; blanks at
//              the start and end of the input are ignored
//   ~          a space that is never broken (dropped at the end of a line)
//   ^          a blank that is text: kept even at the end of a line
//   #          a mark: a `Callback` token, whose position `pretty` prints
//   \c         the character c as text, without its meaning above
//   other      a run of other characters is text
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_TOOL_PRETTYTOKENLANGUAGE_H
#define KORVI_TOOL_PRETTYTOKENLANGUAGE_H

namespace korvi::pretty {
class PrettyPrinter;
} // namespace korvi::pretty

namespace korvi::tool {

class InputReader;

/// Reads the token language from `input` and adds its tokens to `printer` as
/// it reads, ending with the printer's `eof()`; each `#` is a `Callback`
/// token. It holds the texts the printer has not printed yet (in a
/// `TokenTextStore`), the open brackets, and for error messages a bounded
/// excerpt of the current line and of the lines of open brackets, but not the
/// input as a whole nor a whole line, so its memory grows neither with the
/// input nor with the length of a line. Unbalanced or mismatched brackets and
/// a `\` or `@` with nothing to apply to are reported with their position and
/// an excerpt of their line (`reportErrorInLine`) and stop the layout, as
/// does a read error (reported by `input`); false then, and what was laid out
/// before the fault has been written.
bool layOutTokenLanguage(InputReader &input, pretty::PrettyPrinter &printer);

} // namespace korvi::tool

#endif // KORVI_TOOL_PRETTYTOKENLANGUAGE_H
