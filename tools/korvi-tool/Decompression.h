//===- Decompression.h - Compressed input read by its content ---*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Recognises gzip and xz data by their magic bytes, whatever the file is
// called, and decompresses them: gzip through zlib, xz through liblzma.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_TOOL_DECOMPRESSION_H
#define KORVI_TOOL_DECOMPRESSION_H

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Error.h"

#include <optional>
#include <string>

namespace korvi::tool {

/// Returns the decompressed contents of `data` if it starts like gzip or xz
/// data, and no value if it does not. Concatenated streams decompress to the
/// concatenation of their contents. Corrupt or truncated data is an error
/// saying what is wrong, such as "truncated gzip data".
llvm::Expected<std::optional<std::string>>
decompressByContent(llvm::StringRef data);

} // namespace korvi::tool

#endif // KORVI_TOOL_DECOMPRESSION_H
