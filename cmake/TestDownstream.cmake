# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Installs the build tree into a temporary prefix, then configures, builds and
# runs examples/downstream against that installation: its driver runs the
# library's pass and its own over input.mlir and must print
# expected-output.txt, and its SAT program must find the solvers the package
# announces.
#
# Expects KORVI_BINARY_DIR, KORVI_SOURCE_DIR, CMAKE_GENERATOR and
# CMAKE_CXX_COMPILER to be set, and KORVI_SANITIZE to name the sanitizers the
# installed library was built with, if any, separated by commas: the example is
# built with them too.

set(work "${KORVI_BINARY_DIR}/downstream-test")
file(REMOVE_RECURSE "${work}")
set(prefix "${work}/prefix")

function(run_step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Failed (${result}): ${ARGN}")
  endif()
endfunction()

run_step("${CMAKE_COMMAND}" --install "${KORVI_BINARY_DIR}" --prefix "${prefix}")
set(sanitizer_flags "")
if(KORVI_SANITIZE)
  set(sanitizer_flags "-fsanitize=${KORVI_SANITIZE}")
endif()
run_step("${CMAKE_COMMAND}" -S "${KORVI_SOURCE_DIR}/examples/downstream"
  -B "${work}/build" -G "${CMAKE_GENERATOR}"
  -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
  -DCMAKE_CXX_FLAGS=${sanitizer_flags}
  -DCMAKE_PREFIX_PATH=${prefix})
run_step("${CMAKE_COMMAND}" --build "${work}/build")
set(example "${KORVI_SOURCE_DIR}/examples/downstream")
execute_process(
  COMMAND "${work}/build/korvi-downstream-opt" "${example}/input.mlir"
    -allow-unregistered-dialect -korvi-simple-canonicalize
    -downstream-print-symbols
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output)
file(READ "${example}/expected-output.txt" expected)
if(NOT result EQUAL 0 OR NOT output STREQUAL expected)
  message(FATAL_ERROR "korvi-downstream-opt exited with ${result} and "
    "printed:\n${output}\ninstead of:\n${expected}")
endif()
run_step("${work}/build/korvi-downstream-sat")
