# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Static linking of the tools against LLVM's and MLIR's component libraries.
#
# Loading the shared libLLVM.so and libMLIR.so costs a tool tens of
# milliseconds before main; linked against the static component libraries, with
# unused sections dropped, it starts in a few. The installed library stays
# shared for its consumers. Both variants of the library are built from the
# same objects (lib/support/CMakeLists.txt).
#
# A target linked statically carries the property KORVI_STATIC_LLVM, and
# `korvi_link_support` lets a library of this project (the test dialect) link
# whichever variant the final executable uses. One process never holds both
# static LLVM and libLLVM.so.

# Every target is compiled so that the linker can drop what it does not use.
add_compile_options(-ffunction-sections -fdata-sections)

# MLIR's static component libraries name the shared libLLVM.so ("LLVM") as
# their LLVM dependency, because Debian builds LLVM with LLVM_LINK_LLVM_DYLIB.
# No target of this project links them otherwise, so they are redirected here
# to LLVM's static component libraries.
set(KORVI_STATIC_LLVM_COMPONENTS
  LLVMSupport LLVMDemangle LLVMTargetParser LLVMBitstreamReader LLVMRemarks)
get_property(_korvi_mlir_libs GLOBAL PROPERTY MLIR_ALL_LIBS)
foreach(_korvi_lib IN LISTS _korvi_mlir_libs)
  if(NOT TARGET ${_korvi_lib})
    continue()
  endif()
  get_target_property(_korvi_type ${_korvi_lib} TYPE)
  get_target_property(_korvi_deps ${_korvi_lib} INTERFACE_LINK_LIBRARIES)
  if(NOT _korvi_type STREQUAL "STATIC_LIBRARY" OR NOT _korvi_deps)
    continue()
  endif()
  list(TRANSFORM _korvi_deps REPLACE "^LLVM$" "${KORVI_STATIC_LLVM_COMPONENTS}")
  set_target_properties(${_korvi_lib} PROPERTIES
    INTERFACE_LINK_LIBRARIES "${_korvi_deps}")
endforeach()

# Links `target` (a library of this project) with the given scope against
# KORVISupportStatic and the MLIR components that follow when the executable
# it ends up in is linked statically, and against KORVISupport otherwise.
function(korvi_link_support target scope)
  set(static "$<BOOL:$<TARGET_PROPERTY:KORVI_STATIC_LLVM>>")
  target_link_libraries(${target} ${scope}
    "$<IF:${static},KORVISupportStatic,KORVISupport>"
    "$<${static}:${ARGN}>")
endfunction()

# Under sanitizers the tools link the shared libraries: the instrumented copies
# of inline LLVM code in our objects would otherwise replace the static
# libraries' own at link time, and the two disagree (the allocators' poisoning
# under AddressSanitizer, for one).
set(KORVI_LINK_TOOLS_STATICALLY OFF)
if(KORVI_STATIC_TOOLS AND KORVI_SANITIZE)
  message(STATUS "Linking the tools against the shared LLVM and MLIR under "
    "sanitizers")
elseif(KORVI_STATIC_TOOLS)
  set(KORVI_LINK_TOOLS_STATICALLY ON)
endif()

# Links the tool `target` against the library and the MLIR components that
# follow: statically, dropping unused sections, when KORVI_STATIC_TOOLS is on,
# and against the shared libraries otherwise.
function(korvi_link_tool target)
  if(KORVI_LINK_TOOLS_STATICALLY)
    set_target_properties(${target} PROPERTIES KORVI_STATIC_LLVM ON)
    target_link_libraries(${target} PRIVATE KORVISupportStatic ${ARGN})
    target_link_options(${target} PRIVATE -Wl,--gc-sections)
  else()
    target_link_libraries(${target} PRIVATE KORVISupport)
  endif()
endfunction()
