//===- Decompression.cpp - Compressed input read by its content -----------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "Decompression.h"

#include "llvm/ADT/Twine.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <climits>

using namespace korvi::tool;
using llvm::StringRef;

namespace {
/// The output grows by at least this much at a time.
constexpr size_t kChunkSize = 1 << 16;

/// Makes room for more output at the end of `output` and returns how much.
size_t growOutput(std::string &output, size_t used) {
  size_t room = std::max(kChunkSize, used / 2);
  // zlib counts its buffers in `unsigned int`.
  room = std::min<size_t>(room, UINT_MAX);
  output.resize(used + room);
  return room;
}

llvm::Expected<std::string> gunzip(StringRef data) {
  z_stream stream = {};
  // 16 + MAX_WBITS: gzip framing, with the largest window.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
    return llvm::createStringError("cannot start zlib");
  std::string output;
  size_t used = 0;
  auto input = reinterpret_cast<const Bytef *>(data.data());
  size_t remaining = data.size();
  int status = Z_OK;
  while (true) {
    size_t inChunk = std::min<size_t>(remaining, UINT_MAX);
    stream.next_in = const_cast<Bytef *>(input);
    stream.avail_in = inChunk;
    size_t room = growOutput(output, used);
    stream.next_out = reinterpret_cast<Bytef *>(&output[used]);
    stream.avail_out = room;
    status = inflate(&stream, Z_NO_FLUSH);
    size_t consumed = inChunk - stream.avail_in;
    input += consumed;
    remaining -= consumed;
    used += room - stream.avail_out;
    if (status == Z_STREAM_END) {
      // Another gzip member may follow.
      if (remaining == 0)
        break;
      inflateReset(&stream);
      continue;
    }
    // Z_BUF_ERROR: no progress, the input ended inside a member.
    if (status != Z_OK)
      break;
  }
  std::string message = stream.msg ? stream.msg : "";
  inflateEnd(&stream);
  output.resize(used);
  if (status == Z_STREAM_END)
    return output;
  if (status == Z_OK || status == Z_BUF_ERROR)
    return llvm::createStringError("truncated gzip data");
  if (status == Z_MEM_ERROR)
    return llvm::createStringError("out of memory decompressing gzip data");
  return llvm::createStringError(
      "corrupt gzip data" +
      (message.empty() ? llvm::Twine() : " (" + llvm::Twine(message) + ")"));
}

llvm::Expected<std::string> unxz(StringRef data) {
  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_stream_decoder(&stream, UINT64_MAX, LZMA_CONCATENATED) != LZMA_OK)
    return llvm::createStringError("cannot start liblzma");
  std::string output;
  size_t used = 0;
  stream.next_in = reinterpret_cast<const uint8_t *>(data.data());
  stream.avail_in = data.size();
  lzma_ret status;
  do {
    size_t room = growOutput(output, used);
    stream.next_out = reinterpret_cast<uint8_t *>(&output[used]);
    stream.avail_out = room;
    // All input is there, so the decoder may finish.
    status = lzma_code(&stream, LZMA_FINISH);
    used += room - stream.avail_out;
  } while (status == LZMA_OK);
  lzma_end(&stream);
  output.resize(used);
  switch (status) {
  case LZMA_STREAM_END:
    return output;
  case LZMA_BUF_ERROR:
    return llvm::createStringError("truncated xz data");
  case LZMA_MEM_ERROR:
    return llvm::createStringError("out of memory decompressing xz data");
  case LZMA_OPTIONS_ERROR:
    return llvm::createStringError("xz data with unsupported options");
  default:
    return llvm::createStringError("corrupt xz data");
  }
}
} // namespace

llvm::Expected<std::optional<std::string>>
korvi::tool::decompressByContent(StringRef data) {
  auto wrap = [](llvm::Expected<std::string> text)
      -> llvm::Expected<std::optional<std::string>> {
    if (!text)
      return text.takeError();
    return std::optional<std::string>(std::move(*text));
  };
  if (data.starts_with("\x1f\x8b"))
    return wrap(gunzip(data));
  if (data.starts_with(StringRef("\xfd"
                                 "7zXZ\0",
                                 6)))
    return wrap(unxz(data));
  return std::nullopt;
}
