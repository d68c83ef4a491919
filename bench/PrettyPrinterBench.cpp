//===- PrettyPrinterBench.cpp - Pretty printer throughput and footprint ---===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Lays out a stream of a million tokens shaped like printed IR (modules of
// operations with operand lists, attribute dictionaries and types, nested
// groups and breaks), each string with a text of its own, at margin 80: as it
// is, and with every string saved in a TokenStringSaver first. Both are
// compared with writing the same final text straight to a stream; the fixture
// checks that all three produce the same bytes, and each benchmark that every
// run wrote as many. Run them interleaved, as the machine may be busy:
//   PrettyPrinterBench --benchmark_filter='PrettyPrint|Direct'
//     --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
// A fourth benchmark follows the largest sizes of the lookahead buffer and
// the scan stack over ten million tokens.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/PrettyPrinter.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/Support/raw_ostream.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace korvi::pretty;

namespace {

constexpr uint32_t kMargin = 80;
constexpr size_t kStreamTokens = 1'000'000;

/// Builds the token stream. Every string token has a text of its own in
/// `arena`, as the strings of printed IR come from many places, rather than a
/// few shared literals that stay in the cache.
class IRStreamBuilder {
public:
  std::vector<Token> build(size_t minTokens) {
    while (tokens.size() < minTokens)
      addModule();
    return std::move(tokens);
  }

  /// Owns every text the tokens point to.
  std::vector<std::unique_ptr<std::string>> arena;

private:
  uint32_t random() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }

  llvm::StringRef text(std::string value) {
    arena.push_back(std::make_unique<std::string>(std::move(value)));
    return *arena.back();
  }

  void add(Token token) { tokens.push_back(token); }
  void str(llvm::StringRef value) { add(Token::makeString(text(value.str()))); }
  void space() { add(Token::makeBreak(1, 0, /*neverBreak=*/true)); }
  void brk(int32_t offset = 0) { add(Token::makeBreak(1, offset)); }
  void begin(int32_t offset, BreakStyle breaks,
             IndentBase base = IndentBase::Indentation) {
    add(Token::makeBegin(offset, breaks, base));
  }
  void end() { add(Token::makeEnd()); }

  std::string value(unsigned id) { return "%" + std::to_string(id); }

  void addModule() {
    static const char *const kTypes[] = {"i1", "i8", "i32", "i64",
                                         "!design.array<4xi8>"};
    unsigned numPorts = 2 + random() % 6;
    begin(2, BreakStyle::Consistent);
    str("design.module");
    space();
    str("@module" + std::to_string(numModules++) + "(");
    begin(0, BreakStyle::Inconsistent, IndentBase::Column);
    for (unsigned i = 0; i < numPorts; ++i) {
      if (i != 0)
        brk();
      str(i + 1 == numPorts ? "out" : "in");
      space();
      str("%port" + std::to_string(i) + ":");
      space();
      str(std::string(kTypes[random() % 5]) + (i + 1 == numPorts ? ")" : ","));
    }
    end();
    space();
    str("{");
    unsigned numOps = 20 + random() % 80;
    for (unsigned op = 0; op < numOps; ++op) {
      brk();
      addOperation(kTypes[random() % 5]);
    }
    brk(-2);
    str("}");
    end();
    brk();
  }

  void addOperation(const char *type) {
    static const char *const kOps[] = {
        "logic.add",   "logic.and",      "logic.mux",
        "logic.icmp",  "state.register", "design.struct_extract",
        "logic.concat"};
    begin(4, BreakStyle::Inconsistent);
    str(value(nextValue++));
    space();
    str("=");
    space();
    str(kOps[random() % 7]);
    space();
    begin(0, BreakStyle::Inconsistent, IndentBase::Column);
    unsigned numOperands = 1 + random() % 6;
    for (unsigned i = 0; i < numOperands; ++i) {
      if (i != 0) {
        str(",");
        brk();
      }
      str(value(random() % nextValue));
    }
    end();
    if (random() % 4 == 0) {
      space();
      begin(1, BreakStyle::Consistent, IndentBase::Column);
      str("{");
      str("name");
      space();
      str("=");
      space();
      str("\"n" + std::to_string(nextValue) + "\",");
      brk();
      str("sv.namehint");
      space();
      str("=");
      space();
      str("\"tmp\"}");
      end();
    }
    space();
    str(":");
    space();
    str(type);
    end();
  }

  std::vector<Token> tokens;
  uint32_t state = 12345;
  unsigned nextValue = 1;
  unsigned numModules = 0;
};

/// Counts the bytes written and discards them, through a buffer as a file
/// stream has one (`raw_null_ostream` is unbuffered: every write would be a
/// virtual call).
class DiscardingStream : public llvm::raw_ostream {
public:
  DiscardingStream() { SetBufferSize(1 << 16); }
  ~DiscardingStream() override { flush(); }

private:
  void write_impl(const char *, size_t size) override { position += size; }
  uint64_t current_pos() const override { return position; }
  uint64_t position = 0;
};

/// Lays out `tokens` at margin 80 into `os`, saving every string first if
/// `saver` is given.
void layOut(llvm::ArrayRef<Token> tokens, llvm::raw_ostream &os,
            TokenStringSaver *saver = nullptr) {
  PrettyPrinter printer(os, kMargin, 0, 0, PrettyPrinter::kUnboundedIndent,
                        PrettyPrinter::PrintFrame::Mode::Consistent, saver);
  for (const Token &token : tokens) {
    if (saver && token.kind == Token::Kind::String)
      printer.add(Token::makeString(saver->save(
          llvm::StringRef(token.string.text, token.string.length))));
    else
      printer.add(token);
  }
  printer.eof();
}

/// A string of the final text and what separates it from the one before.
struct Piece {
  llvm::StringRef text;
  uint32_t blanksBefore;
  bool newlineBefore;
};

/// Writes the final text straight to `os`, string by string, with the line
/// breaks and blanks already known.
void writeDirectly(llvm::ArrayRef<Piece> pieces, llvm::raw_ostream &os) {
  for (const Piece &piece : pieces) {
    if (piece.newlineBefore)
      os << '\n';
    if (piece.blanksBefore != 0)
      os.indent(piece.blanksBefore);
    os.write(piece.text.data(), piece.text.size());
  }
}

/// The stream, its layout at margin 80, and the same text as the pieces a
/// direct writer would emit.
struct Fixture {

  IRStreamBuilder builder;
  std::vector<Token> tokens;
  std::string layout;
  std::vector<Piece> pieces;

  Fixture() {
    tokens = builder.build(kStreamTokens);
    llvm::raw_string_ostream os(layout);
    layOut(tokens, os);
    std::string saved;
    llvm::raw_string_ostream savedOS(saved);
    TokenStringSaver saver;
    layOut(tokens, savedOS, &saver);
    if (saved != layout) {
      llvm::errs() << "saving the strings changed the layout\n";
      std::abort();
    }

    // No text starts with a blank, so the separators between the strings of
    // the layout are exactly the breaks' newlines and blanks; an empty piece
    // ends the text with what follows the last string.
    std::vector<llvm::StringRef> texts;
    for (const Token &token : tokens)
      if (token.kind == Token::Kind::String)
        texts.push_back({token.string.text, token.string.length});
    texts.push_back({});
    size_t pos = 0;
    for (llvm::StringRef text : texts) {
      Piece piece{text, 0, false};
      for (; layout[pos] == ' ' || layout[pos] == '\n'; ++pos) {
        if (layout[pos] == '\n') {
          piece.newlineBefore = true;
          piece.blanksBefore = 0;
        } else {
          ++piece.blanksBefore;
        }
      }
      if (llvm::StringRef(layout).substr(pos, text.size()) != text) {
        llvm::errs() << "layout does not match the stream at " << pos << "\n";
        std::abort();
      }
      pos += text.size();
      pieces.push_back(piece);
    }
    std::string direct;
    llvm::raw_string_ostream directOS(direct);
    writeDirectly(pieces, directOS);
    if (direct != layout) {
      llvm::errs() << "writing the pieces directly gives another text\n";
      std::abort();
    }
  }
};

const Fixture &getFixture() {
  static const Fixture fixture;
  return fixture;
}

/// Reports the throughput, and an error unless each run wrote the bytes of
/// the layout.
void reportThroughput(benchmark::State &state, const Fixture &fixture,
                      llvm::raw_ostream &os) {
  if (os.tell() != state.iterations() * fixture.layout.size())
    state.SkipWithError("a run wrote another number of bytes");
  state.SetItemsProcessed(int64_t(state.iterations()) * fixture.tokens.size());
  state.SetBytesProcessed(int64_t(state.iterations()) * fixture.layout.size());
  state.counters["tokens"] = double(fixture.tokens.size());
  state.counters["outputBytes"] = double(fixture.layout.size());
}

void BM_PrettyPrint(benchmark::State &state) {
  const Fixture &fixture = getFixture();
  DiscardingStream os;
  for (auto _ : state) {
    layOut(fixture.tokens, os);
    os.flush();
  }
  reportThroughput(state, fixture, os);
}
BENCHMARK(BM_PrettyPrint)->Unit(benchmark::kMillisecond);

// The same printing with a saver as listener, as callers with temporary
// strings use it (every string is saved here).
void BM_PrettyPrintSavingStrings(benchmark::State &state) {
  const Fixture &fixture = getFixture();
  DiscardingStream os;
  for (auto _ : state) {
    TokenStringSaver saver;
    layOut(fixture.tokens, os, &saver);
    os.flush();
  }
  reportThroughput(state, fixture, os);
}
BENCHMARK(BM_PrettyPrintSavingStrings)->Unit(benchmark::kMillisecond);

// Writing the final text straight to the stream.
void BM_DirectWrite(benchmark::State &state) {
  const Fixture &fixture = getFixture();
  DiscardingStream os;
  for (auto _ : state) {
    writeDirectly(fixture.pieces, os);
    os.flush();
  }
  reportThroughput(state, fixture, os);
}
BENCHMARK(BM_DirectWrite)->Unit(benchmark::kMillisecond);

// Ten million tokens: the largest lookahead buffer and scan stack seen.
void BM_BufferHighWater(benchmark::State &state) {
  const Fixture &fixture = getFixture();
  constexpr size_t kRounds = 10;
  DiscardingStream os;
  size_t maxTokens = 0, maxScanStack = 0;
  for (auto _ : state) {
    PrettyPrinter printer(os, kMargin, 0, 0, PrettyPrinter::kUnboundedIndent,
                          PrettyPrinter::PrintFrame::Mode::Consistent);
    for (size_t round = 0; round < kRounds; ++round) {
      for (Token token : fixture.tokens) {
        printer.add(token);
        maxTokens = std::max(maxTokens, printer.getNumBufferedTokens());
        maxScanStack = std::max(maxScanStack, printer.getNumPendingTokens());
      }
    }
    printer.eof();
    os.flush();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kRounds *
                          fixture.tokens.size());
  state.counters["streamTokens"] = double(kRounds * fixture.tokens.size());
  state.counters["maxTokens"] = double(maxTokens);
  state.counters["maxScanStack"] = double(maxScanStack);
}
BENCHMARK(BM_BufferHighWater)->Unit(benchmark::kMillisecond);

} // namespace
