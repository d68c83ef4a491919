/*===- ipasir-ccadical-glue.c - IPASIR over CaDiCaL's C API -------*- C -*-===*\
|*                                                                            *|
|* Part of the KORVI project, under the Apache License v2.0 with LLVM         *|
|* Exceptions. See LICENSE.TXT for license information.                       *|
|* SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception                    *|
|*                                                                            *|
|*===----------------------------------------------------------------------===*|
|*                                                                            *|
|* The least an IPASIR library over CaDiCaL can do: each function forwards    *|
|* to its counterpart in ccadical.h (Debian's libcadical-dev). It is the      *|
|* peer that bench/ipasir-vs-ccadical.py times libKORVIIPASIR against; it is  *|
|* not part of the library.                                                   *|
|*                                                                            *|
\*===----------------------------------------------------------------------===*/

#include "ipasir.h"

#include <ccadical.h>

const char *ipasir_signature() { return ccadical_signature(); }

void *ipasir_init() { return ccadical_init(); }

void ipasir_release(void *solver) { ccadical_release(solver); }

void ipasir_add(void *solver, int32_t lit_or_zero) {
  ccadical_add(solver, lit_or_zero);
}

void ipasir_assume(void *solver, int32_t lit) { ccadical_assume(solver, lit); }

int ipasir_solve(void *solver) { return ccadical_solve(solver); }

int32_t ipasir_val(void *solver, int32_t lit) {
  return ccadical_val(solver, lit);
}

int ipasir_failed(void *solver, int32_t lit) {
  return ccadical_failed(solver, lit);
}

void ipasir_set_terminate(void *solver, void *data,
                          int (*terminate)(void *data)) {
  ccadical_set_terminate(solver, data, terminate);
}

void ipasir_set_learn(void *solver, void *data, int max_length,
                      void (*learn)(void *data, int32_t *clause)) {
  ccadical_set_learn(solver, data, max_length, learn);
}
