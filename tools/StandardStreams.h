//===- StandardStreams.h - Standard streams of the tools --------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// What the tools' main functions do first, before they open any file.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_TOOLS_STANDARDSTREAMS_H
#define KORVI_TOOLS_STANDARDSTREAMS_H

#include "llvm/Support/Errno.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace korvi {

/// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so
/// that a file the tool opens later (its `-o` file) never becomes a standard
/// stream. Returns false if a descriptor cannot be filled.
///
/// llvm::sys::Process::FixupStandardFileDescriptors does the same but opens
/// /dev/null for reading and writing: a closed standard input would read as
/// empty and output to a closed standard output would vanish, the tool exiting
/// 0. Here /dev/null is opened for the other direction only, so reading a
/// closed standard input and writing a closed standard output still fail with
/// "Bad file descriptor", and the tool reports that and exits non-zero.
inline bool reserveStandardStreams() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
      continue;
    // The descriptors below `fd` are open, so `open` returns `fd`.
    int opened = llvm::sys::RetryAfterSignal(
        -1, ::open, "/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (opened != fd) {
      if (opened >= 0)
        close(opened);
      return false;
    }
  }
  return true;
}

} // namespace korvi

#endif // KORVI_TOOLS_STANDARDSTREAMS_H
