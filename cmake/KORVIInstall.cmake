# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Installs the headers, the library, the tools and the KORVI CMake package.

include(CMakePackageConfigHelpers)

set(KORVI_INSTALL_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/korvi")

install(DIRECTORY include/korvi
  DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
  FILES_MATCHING PATTERN "*.h" PATTERN "*.td")
install(DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/include/korvi"
  DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
  FILES_MATCHING PATTERN "*.inc" PATTERN "*.h" PATTERN "CMakeFiles" EXCLUDE)

install(TARGETS KORVISupport KORVIIPASIR
  EXPORT KORVITargets
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
# Linked statically, the tools need no run path; linked against the shared
# libraries, they find libKORVISupport next to them.
set_target_properties(korvi-opt korvi-tool PROPERTIES
  INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}"
  INSTALL_RPATH_USE_LINK_PATH ON)
install(TARGETS korvi-opt korvi-tool
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

install(EXPORT KORVITargets
  NAMESPACE KORVI::
  DESTINATION "${KORVI_INSTALL_CMAKE_DIR}")

# The library follows LLVM's RTTI setting (cmake/KORVICompilerOptions.cmake).
if(LLVM_ENABLE_RTTI)
  set(KORVI_HAVE_RTTI ON)
else()
  set(KORVI_HAVE_RTTI OFF)
endif()
configure_package_config_file(cmake/KORVIConfig.cmake.in
  "${CMAKE_CURRENT_BINARY_DIR}/KORVIConfig.cmake"
  INSTALL_DESTINATION "${KORVI_INSTALL_CMAKE_DIR}"
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR)
# A 1.x release keeps the API of every earlier 1.x: any request for 1.y with y
# at most the installed minor version is met.
write_basic_package_version_file(
  "${CMAKE_CURRENT_BINARY_DIR}/KORVIConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES
  "${CMAKE_CURRENT_BINARY_DIR}/KORVIConfig.cmake"
  "${CMAKE_CURRENT_BINARY_DIR}/KORVIConfigVersion.cmake"
  DESTINATION "${KORVI_INSTALL_CMAKE_DIR}")
