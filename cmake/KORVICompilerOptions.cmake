# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Warning, exception, RTTI, assertion and sanitizer flags of the project's own
# targets. None of them is exported: a consumer of the installed package gets
# include directories and libraries, nothing else.

add_compile_options(-Wall -Wextra -Wno-unused-parameter -fno-exceptions)
if(KORVI_WERROR)
  add_compile_options(-Werror)
endif()

# Follow the RTTI setting of the LLVM we build against, as LLVM's own
# HandleLLVMOptions does: classes derived from LLVM's and MLIR's polymorphic
# classes then find their bases' type information. C sources (the IPASIR
# tests) have no RTTI to turn off.
if(NOT LLVM_ENABLE_RTTI)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fno-rtti>)
endif()

# Assertions are independent of LLVM's setting: llvm/Config/abi-breaking.h, not
# NDEBUG, pins the layout of LLVM's and MLIR's classes.
if(KORVI_ENABLE_ASSERTIONS)
  # Release-like build types define NDEBUG in their default flags.
  add_compile_options(-UNDEBUG)
else()
  add_compile_definitions(NDEBUG)
endif()

if(KORVI_SANITIZE)
  list(JOIN KORVI_SANITIZE "," _korvi_sanitizers)
  set(_korvi_sanitize_flags -fsanitize=${_korvi_sanitizers})
  # The vptr check needs RTTI.
  if(NOT LLVM_ENABLE_RTTI)
    list(APPEND _korvi_sanitize_flags -fno-sanitize=vptr)
  endif()
  add_compile_options(${_korvi_sanitize_flags} -fno-omit-frame-pointer
    -fno-sanitize-recover=all)
  add_link_options(${_korvi_sanitize_flags})
  message(STATUS "Building with sanitizers: ${_korvi_sanitizers}")
endif()

if(KORVI_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR
      "KORVI_BUILD_FUZZERS needs clang (for example -DCMAKE_CXX_COMPILER="
      "clang++-22 with Debian's clang-22 and libclang-rt-22-dev).")
  endif()
  # Coverage feedback for libFuzzer in every target; only the fuzzers link its
  # driver.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
