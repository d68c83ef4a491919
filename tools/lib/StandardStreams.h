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

namespace korvi::tool {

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
bool reserveStandardStreams();

} // namespace korvi::tool

#endif // KORVI_TOOLS_STANDARDSTREAMS_H
