//===- StandardStreams.cpp - Standard streams of the tools ----------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "StandardStreams.h"

#include "llvm/Support/Errno.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool korvi::tool::reserveStandardStreams() {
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
