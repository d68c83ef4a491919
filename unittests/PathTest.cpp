//===- PathTest.cpp - Output path and output file tests -------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/Path.h"

#include "IRTestSupport.h"

#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/Location.h"
#include "mlir/IR/MLIRContext.h"
#include "llvm/Support/FileSystem.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/Path.h"

#include "gtest/gtest.h"

using namespace korvi;

namespace {

// An absolute suffix replaces the base instead of being joined to it, an empty base adds no
// leading separator, and a base that already ends in one gets no second.
TEST(PathTest, AppendPossiblyAbsolutePath) {
  struct Case {
    const char *base, *suffix, *expected;
  } cases[] = {
      {"out", "a/b.sv", "out/a/b.sv"},
      {"out", "/tmp/x.sv", "/tmp/x.sv"},
      {"", "f.sv", "f.sv"},
      {"out/", "f.sv", "out/f.sv"},
  };
  for (const Case &c : cases) {
    llvm::SmallString<64> base(c.base);
    appendPossiblyAbsolutePath(base, c.suffix);
    EXPECT_EQ(base.str(), c.expected) << c.base << " + " << c.suffix;
  }
}

/// Runs each test in a fresh temporary directory and collects the diagnostics
/// that `createOutputFile` reports.
class OutputFileTest : public testing::Test {
protected:
  // A false error code means success. A fatal failure here makes gtest skip the test body, so no
  // test runs without its directory.
  void SetUp() override {
    ASSERT_FALSE(llvm::sys::fs::createUniqueDirectory("korvi-path", root));
  }
  void TearDown() override { llvm::sys::fs::remove_directories(root); }

  std::string path(llvm::StringRef relative) {
    llvm::SmallString<128> result(root);
    llvm::sys::path::append(result, relative);
    return std::string(result);
  }

  std::unique_ptr<llvm::ToolOutputFile> create(llvm::StringRef fileName,
                                               llvm::StringRef dirName) {
    // The callback supplies a diagnostic with no text of its own, so the wording the tests compare
    // comes from `createOutputFile`. Emitting it through `context` is what lets `diagnostics` see
    // it.
    return createOutputFile(fileName, dirName, [&] {
      return mlir::emitError(mlir::UnknownLoc::get(&context));
    });
  }

  llvm::SmallString<128> root;
  mlir::MLIRContext context;
  // Must stay declared after `context`, whose address it takes: members are built in order and
  // destroyed in reverse, so the context outlives the collector.
  korvi::test::DiagnosticCollector diagnostics{&context};
};

TEST_F(OutputFileTest, CreatesMissingDirectories) {
  auto file = create("sub/dir/f.sv", path("out"));
  ASSERT_TRUE(file);
  EXPECT_TRUE(diagnostics.empty());
  EXPECT_TRUE(llvm::sys::fs::is_directory(path("out/sub/dir")));
  file->os() << "module top;\n";
  // A `ToolOutputFile` deletes its file on destruction unless `keep` was called. The reset then
  // closes the stream, so the text is on disk before it is read back.
  file->keep();
  file.reset();
  auto buffer = llvm::MemoryBuffer::getFile(path("out/sub/dir/f.sv"));
  ASSERT_TRUE(buffer);
  EXPECT_EQ((*buffer)->getBuffer(), "module top;\n");

  llvm::sys::fs::file_status status;
  ASSERT_FALSE(llvm::sys::fs::status(path("out/sub"), status));
  // Created with 0770: nothing for others, whatever the umask.
  EXPECT_EQ(static_cast<unsigned>(status.permissions()) & 0007u, 0u);
}

TEST_F(OutputFileTest, AbsoluteFileNameIgnoresDirectory) {
  auto file = create(path("abs/f.sv"), path("unused"));
  ASSERT_TRUE(file);
  EXPECT_TRUE(llvm::sys::fs::exists(path("abs")));
  EXPECT_FALSE(llvm::sys::fs::exists(path("unused")));
}

TEST_F(OutputFileTest, ExistingDirectoryIsNotAnError) {
  ASSERT_FALSE(llvm::sys::fs::create_directory(path("out")));
  // The temporary result dies with this statement and, not being kept, takes the file with it.
  EXPECT_TRUE(create("f.sv", path("out")));
  EXPECT_TRUE(diagnostics.empty());
}

TEST_F(OutputFileTest, FileInThePathGivesOneDiagnostic) {
  {
    // Leaves an empty regular file where the next call needs a directory; the scope closes it
    // first.
    std::error_code error;
    llvm::raw_fd_ostream blocker(path("blocker"), error);
    ASSERT_FALSE(error);
  }
  EXPECT_FALSE(create("sub/f.sv", path("blocker")));
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0].message,
            "cannot create output directory \"" + path("blocker/sub") + "\": " +
                std::make_error_code(std::errc::not_a_directory).message());
  EXPECT_FALSE(llvm::sys::fs::exists(path("blocker/sub/f.sv")));
}

TEST_F(OutputFileTest, UnopenableFileGivesOneDiagnostic) {
  // A directory takes the output file's own name, so creating `out` succeeds and the failure comes
  // from opening the file.
  ASSERT_FALSE(llvm::sys::fs::create_directories(path("out/f.sv")));
  EXPECT_FALSE(create("f.sv", path("out")));
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_NE(diagnostics[0].message.find("f.sv"), std::string::npos)
      << diagnostics[0].message;
}

} // namespace
