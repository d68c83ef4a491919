# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Checks the installed package as a downstream project meets it:
#
# - the version file meets the requests it promises to (any 1.y with y at most
#   the installed minor) and no others;
# - the build tree installs into one prefix that is then moved, and the moved
#   package's CMake files name no path of the build: not the prefix, the build
#   or source tree, nor LLVM's or MLIR's directories, which the consumer finds
#   itself;
# - examples/downstream configures and builds against the moved copy, finding
#   MLIR through the MLIR_DIR it is given; its driver prints
#   expected-output.txt for input.mlir and, through the instance graph over
#   the example's own dialect, expected-hierarchy.txt for hierarchy.mlir, and
#   its SAT program finds the solvers the package announces;
# - its IPASIR application in C builds against the moved libKORVIIPASIR with
#   the C compiler and -I, -L and -l alone too, and runs.
#
# Expects KORVI_BINARY_DIR, KORVI_SOURCE_DIR, KORVI_VERSION, MLIR_DIR,
# KORVI_LLVM_INCLUDE_DIRS (comma-separated), CMAKE_GENERATOR, CMAKE_C_COMPILER
# and CMAKE_CXX_COMPILER to be set, and KORVI_SANITIZE to name the sanitizers
# the installed library was built with, if any, separated by commas: the
# example is built with them too.

set(work "${KORVI_BINARY_DIR}/downstream-test")
file(REMOVE_RECURSE "${work}")
set(prefix "${work}/prefix")
set(moved "${work}/moved")

function(run_step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Failed (${result}): ${ARGN}")
  endif()
endfunction()

run_step("${CMAKE_COMMAND}" --install "${KORVI_BINARY_DIR}" --prefix "${prefix}")
file(RENAME "${prefix}" "${moved}")
set(package_dir "${moved}/lib/cmake/korvi")

# Versions requested of the package, and whether each must be accepted.
function(check_version_request request expected)
  set(PACKAGE_FIND_VERSION "${request}")
  string(REGEX MATCH "^[0-9]+" PACKAGE_FIND_VERSION_MAJOR "${request}")
  include("${package_dir}/KORVIConfigVersion.cmake")
  if((PACKAGE_VERSION_COMPATIBLE AND NOT expected) OR
     (NOT PACKAGE_VERSION_COMPATIBLE AND expected))
    message(FATAL_ERROR "find_package(KORVI ${request}) of the installed "
      "${PACKAGE_VERSION} gives compatible=${PACKAGE_VERSION_COMPATIBLE}")
  endif()
endfunction()
string(REPLACE "." ";" version_parts "${KORVI_VERSION}")
list(GET version_parts 0 major)
list(GET version_parts 1 minor)
math(EXPR next_minor "${minor} + 1")
math(EXPR next_major "${major} + 1")
math(EXPR previous_major "${major} - 1")
check_version_request("${major}" TRUE)
check_version_request("${major}.0" TRUE)
check_version_request("${major}.${minor}" TRUE)
check_version_request("${KORVI_VERSION}" TRUE)
check_version_request("${major}.${next_minor}" FALSE)
check_version_request("${next_major}" FALSE)
check_version_request("${previous_major}.${minor}" FALSE)

string(REPLACE "," ";" llvm_include_dirs "${KORVI_LLVM_INCLUDE_DIRS}")
file(GLOB package_files "${package_dir}/*.cmake")
foreach(file IN LISTS package_files)
  file(READ "${file}" text)
  foreach(path IN LISTS llvm_include_dirs ITEMS "${MLIR_DIR}" "${prefix}"
      "${KORVI_BINARY_DIR}" "${KORVI_SOURCE_DIR}")
    string(FIND "${text}" "${path}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${file} names the build's path ${path}")
    endif()
  endforeach()
endforeach()

set(sanitizer_flags "")
if(KORVI_SANITIZE)
  set(sanitizer_flags "-fsanitize=${KORVI_SANITIZE}")
endif()
run_step("${CMAKE_COMMAND}" -S "${KORVI_SOURCE_DIR}/examples/downstream"
  -B "${work}/build" -G "${CMAKE_GENERATOR}"
  -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
  -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
  -DCMAKE_C_FLAGS=${sanitizer_flags}
  -DCMAKE_CXX_FLAGS=${sanitizer_flags}
  -DCMAKE_PREFIX_PATH=${moved}
  -DMLIR_DIR=${MLIR_DIR})
run_step("${CMAKE_COMMAND}" --build "${work}/build")
set(example "${KORVI_SOURCE_DIR}/examples/downstream")
# Runs korvi-downstream-opt over `input` with the given options and checks that
# it prints the file `expected`.
function(check_output input expected)
  execute_process(
    COMMAND "${work}/build/korvi-downstream-opt" "${example}/${input}" ${ARGN}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output)
  file(READ "${example}/${expected}" expected_text)
  if(NOT result EQUAL 0 OR NOT output STREQUAL expected_text)
    message(FATAL_ERROR "korvi-downstream-opt ${input} ${ARGN} exited with "
      "${result} and printed:\n${output}\ninstead of:\n${expected_text}")
  endif()
endfunction()
check_output(input.mlir expected-output.txt
  -allow-unregistered-dialect -korvi-simple-canonicalize
  -downstream-print-symbols)
check_output(hierarchy.mlir expected-hierarchy.txt
  -downstream-print-hierarchy -o /dev/null)
run_step("${work}/build/korvi-downstream-sat")
run_step("${work}/build/korvi-downstream-ipasir")

# The same IPASIR application builds with the C compiler and -I, -L and -l
# alone, as against any IPASIR library, and runs with the library found on
# LD_LIBRARY_PATH.
run_step("${CMAKE_C_COMPILER}" ${sanitizer_flags}
  "-I${moved}/include/korvi/ipasir" "${example}/korvi-downstream-ipasir.c"
  "-L${moved}/lib" -lKORVIIPASIR -o "${work}/ipasir-application")
run_step("${CMAKE_COMMAND}" -E env "LD_LIBRARY_PATH=${moved}/lib"
  "${work}/ipasir-application")
