# Warning, exception, RTTI and sanitizer flags shared by every target.

add_compile_options(-Wall -Wextra -Wno-unused-parameter -fno-exceptions
  -fno-rtti)
# Some LLVM and MLIR headers lay out classes differently under NDEBUG; follow
# the setting the installed libraries were built with, whatever the build type.
if(NOT LLVM_ENABLE_ASSERTIONS)
  add_compile_definitions(NDEBUG)
endif()

if(KORVI_SANITIZE)
  list(JOIN KORVI_SANITIZE "," _korvi_sanitizers)
  # The vptr check needs RTTI, which this project is built without.
  add_compile_options(-fsanitize=${_korvi_sanitizers} -fno-sanitize=vptr
    -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${_korvi_sanitizers} -fno-sanitize=vptr)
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
