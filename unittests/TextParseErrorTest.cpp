//===- TextParseErrorTest.cpp - Errors at a position of a text input ------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/TextParseError.h"
#include "korvi/support/JSON.h"

#include "gtest/gtest.h"

using namespace korvi;

namespace {

TEST(TextParseErrorTest, OffsetMessageAndLog) {
  llvm::StringRef text = "abc";
  llvm::Error error = makeTextParseError(text, text.end(), "ends too early");
  llvm::handleAllErrors(std::move(error), [](const TextParseError &parseError) {
    EXPECT_EQ(parseError.getOffset(), 3u);
    EXPECT_EQ(parseError.getMessage(), "ends too early");
    EXPECT_EQ(parseError.message(), "offset 3: ends too early");
  });
}

TEST(TextParseErrorTest, JSONErrorsAreTextParseErrors) {
  llvm::Expected<llvm::json::Value> value =
      parseJSONWithNestingLimit("[1,\n 2,]");
  ASSERT_FALSE(static_cast<bool>(value));
  bool handled = false;
  llvm::handleAllErrors(value.takeError(), [&](const TextParseError &error) {
    handled = true;
    EXPECT_EQ(error.getOffset(), 7u);
    EXPECT_TRUE(error.isA(JSONParseError::classID()));
    // The JSON form of the message keeps its line and column.
    EXPECT_EQ(error.message().rfind("[2:4, byte=7]: ", 0), 0u)
        << error.message();
  });
  EXPECT_TRUE(handled);
}

} // namespace
