# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Builds every C++ example of README.md and docs/*.md against the library, so
# that the pages cannot show code that no longer compiles. utils/check-docs.py
# writes each example into a source of its own at configure time, again
# whenever a page changes; an example with a main function becomes a program
# in ${KORVI_DOC_EXAMPLES_DIR}, which test/Tools/doc-examples.test runs and
# compares with the output its page shows, and one without is compiled alone.

set(KORVI_DOC_EXAMPLES_DIR "${KORVI_BINARY_DIR}/doc-examples")
file(GLOB _korvi_doc_pages CONFIGURE_DEPENDS "${KORVI_SOURCE_DIR}/docs/*.md")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${KORVI_SOURCE_DIR}/README.md" ${_korvi_doc_pages}
  "${KORVI_SOURCE_DIR}/utils/check-docs.py")

execute_process(
  COMMAND "${Python3_EXECUTABLE}" "${KORVI_SOURCE_DIR}/utils/check-docs.py"
    extract "${KORVI_SOURCE_DIR}" "${KORVI_DOC_EXAMPLES_DIR}/sources"
  OUTPUT_VARIABLE _korvi_doc_sources
  RESULT_VARIABLE _korvi_doc_result)
if(NOT _korvi_doc_result EQUAL 0)
  message(FATAL_ERROR "utils/check-docs.py could not extract the examples")
endif()
string(REPLACE "\n" ";" _korvi_doc_sources "${_korvi_doc_sources}")

set(KORVI_DOC_EXAMPLES)
foreach(source IN LISTS _korvi_doc_sources)
  if(NOT source)
    continue()
  endif()
  # NAME.program.cpp or NAME.fragment.cpp
  get_filename_component(name "${source}" NAME)
  string(REGEX REPLACE "\\.(program|fragment)\\.cpp$" "" name "${name}")
  set(target korvi-doc-example-${name})
  if(source MATCHES "\\.program\\.cpp$")
    add_executable(${target} "${source}")
    set_target_properties(${target} PROPERTIES
      OUTPUT_NAME ${name}
      RUNTIME_OUTPUT_DIRECTORY "${KORVI_DOC_EXAMPLES_DIR}")
  else()
    add_library(${target} OBJECT "${source}")
  endif()
  target_link_libraries(${target} PRIVATE KORVISupport)
  list(APPEND KORVI_DOC_EXAMPLES ${target})
endforeach()
