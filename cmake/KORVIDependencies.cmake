# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Locates LLVM and MLIR 22 and the SAT solver backends: Z3 through LLVM's SMT
# interface and CaDiCaL. At least one backend must be built.

# MLIR's package version file accepts only requests that name its minor version
# too, so the major version is checked below instead of being requested here.
find_package(MLIR CONFIG
  HINTS /usr/lib/llvm-22/lib/cmake/mlir)
if(NOT MLIR_FOUND)
  message(FATAL_ERROR
    "MLIR 22 was not found. Install the Debian packages llvm-22-dev, "
    "libmlir-22-dev, mlir-22-tools and llvm-22-tools (utils/setup.sh does), "
    "or point MLIR_DIR at <prefix>/lib/cmake/mlir.")
endif()
if(NOT LLVM_VERSION_MAJOR EQUAL 22)
  message(FATAL_ERROR
    "LLVM ${LLVM_PACKAGE_VERSION} was found next to MLIR; LLVM 22 is required.")
endif()
if(NOT TARGET MLIR OR NOT TARGET LLVM)
  message(FATAL_ERROR
    "The shared libraries libMLIR.so and libLLVM.so were not found in the "
    "MLIR/LLVM CMake packages.")
endif()
message(STATUS "Using MLIR in ${MLIR_DIR}")
message(STATUS "Using LLVM ${LLVM_PACKAGE_VERSION} in ${LLVM_DIR}")

# The Z3 backend reaches Z3 through llvm::CreateZ3Solver(), which an LLVM built
# with LLVM_WITH_Z3 has. The option defaults to on there; turned off, or
# without it, `createZ3SATSolver` returns an empty pointer.
if(LLVM_WITH_Z3)
  set(_korvi_z3_found ON)
else()
  set(_korvi_z3_found OFF)
endif()
option(KORVI_ENABLE_Z3 "Build the Z3 SAT solver backend" ${_korvi_z3_found})
if(KORVI_ENABLE_Z3 AND NOT _korvi_z3_found)
  message(FATAL_ERROR
    "KORVI_ENABLE_Z3 is on but LLVM at ${LLVM_DIR} was built without its Z3 "
    "backend (LLVM_WITH_Z3 is off): configure with -DKORVI_ENABLE_Z3=OFF to "
    "build with CaDiCaL alone.")
endif()
# What korvi/support/Config.h and the CMake package tell about the backend.
if(KORVI_ENABLE_Z3)
  message(STATUS "Using Z3 through LLVM's SMT interface")
  set(KORVI_HAVE_Z3 ON)
else()
  message(STATUS "Building without the Z3 SAT solver backend")
  set(KORVI_HAVE_Z3 OFF)
endif()

# The Z3 backend's name, with the version of Z3 when its header tells it.
find_file(KORVI_Z3_VERSION_HEADER z3_version.h)
set(KORVI_Z3_BACKEND_NAME "Z3")
if(KORVI_Z3_VERSION_HEADER)
  file(STRINGS "${KORVI_Z3_VERSION_HEADER}" _korvi_z3_full_version
    REGEX "^#define Z3_FULL_VERSION")
  string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" _korvi_z3_version
    "${_korvi_z3_full_version}")
  if(_korvi_z3_version)
    string(APPEND KORVI_Z3_BACKEND_NAME " ${_korvi_z3_version}")
  endif()
endif()

list(APPEND CMAKE_MODULE_PATH "${MLIR_CMAKE_DIR}" "${LLVM_CMAKE_DIR}")
include(TableGen)
include(AddLLVM)
include(AddMLIR)

# Tools from the LLVM installation that the lit suite runs.
set(KORVI_LLVM_TOOLS_DIR "${LLVM_TOOLS_BINARY_DIR}")
find_program(KORVI_LIT NAMES lit lit.py llvm-lit
  HINTS "${LLVM_TOOLS_BINARY_DIR}" "${LLVM_BINARY_DIR}/bin")

# CaDiCaL (Debian's libcadical-dev) for the CaDiCaL SAT solver backend. The
# option defaults to on when the library is found; turned off, or without the
# library, `createCadicalSATSolver` returns an empty pointer.
find_path(KORVI_CADICAL_INCLUDE_DIR cadical.hpp)
find_library(KORVI_CADICAL_LIBRARY cadical)
if(KORVI_CADICAL_INCLUDE_DIR AND KORVI_CADICAL_LIBRARY)
  set(_korvi_cadical_found ON)
else()
  set(_korvi_cadical_found OFF)
endif()
option(KORVI_ENABLE_CADICAL "Build the CaDiCaL SAT solver backend"
  ${_korvi_cadical_found})
if(KORVI_ENABLE_CADICAL AND NOT _korvi_cadical_found)
  message(FATAL_ERROR
    "KORVI_ENABLE_CADICAL is on but CaDiCaL was not found: install "
    "libcadical-dev (utils/setup.sh does), or configure with "
    "-DKORVI_ENABLE_CADICAL=OFF.")
endif()
# KORVI_HAVE_CADICAL is what korvi/support/Config.h and the CMake package tell
# the library's users.
if(KORVI_ENABLE_CADICAL)
  message(STATUS "Using CaDiCaL in ${KORVI_CADICAL_LIBRARY}")
  set(KORVI_HAVE_CADICAL ON)
else()
  message(STATUS "Building without the CaDiCaL SAT solver backend")
  set(KORVI_HAVE_CADICAL OFF)
endif()
if(NOT KORVI_HAVE_Z3 AND NOT KORVI_HAVE_CADICAL)
  if(_korvi_z3_found)
    set(_korvi_no_z3 "KORVI_ENABLE_Z3 is off")
  else()
    set(_korvi_no_z3
      "LLVM at ${LLVM_DIR} was built without its Z3 backend (LLVM_WITH_Z3 is "
      "off)")
  endif()
  message(FATAL_ERROR
    "No SAT solver backend would be built: ${_korvi_no_z3}, and CaDiCaL is "
    "not in (KORVI_ENABLE_CADICAL is off or libcadical-dev is missing). Build "
    "with at least one of them; utils/setup.sh installs libcadical-dev.")
endif()

# zlib and liblzma, with which korvi-tool reads gzip and xz input.
find_package(ZLIB)
find_package(LibLZMA)
if(NOT ZLIB_FOUND OR NOT LIBLZMA_FOUND)
  message(FATAL_ERROR
    "zlib and liblzma were not both found: install zlib1g-dev and liblzma-dev "
    "(utils/setup.sh does).")
endif()
