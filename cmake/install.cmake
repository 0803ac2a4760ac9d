# Install rules: the headers, the library, a CMake package
# (find_package(travex 0.1) gives travex::travex) and travex.pc.
include(CMakePackageConfigHelpers)

set(TRAVEX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/travex)
set(TRAVEX_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(FILES ${PROJECT_SOURCE_DIR}/include/travex.h ${PROJECT_SOURCE_DIR}/include/travex.hpp
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS travex EXPORT travexTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT travexTargets NAMESPACE travex:: DESTINATION ${TRAVEX_CMAKE_DIR})

# 0.x releases promise nothing across minor versions: 0.1 takes any 0.1.z.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/travexConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
file(WRITE ${PROJECT_BINARY_DIR}/travexConfig.cmake
     "include(\"\${CMAKE_CURRENT_LIST_DIR}/travexTargets.cmake\")\n")
install(FILES ${PROJECT_BINARY_DIR}/travexConfig.cmake
              ${PROJECT_BINARY_DIR}/travexConfigVersion.cmake
        DESTINATION ${TRAVEX_CMAKE_DIR})

# travex.pc finds the prefix from its own place, so the tree may be
# installed with --prefix or moved.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(TRAVEX_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  set(TRAVEX_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(TRAVEX_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(TRAVEX_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
if(IS_ABSOLUTE "${TRAVEX_PKGCONFIG_DIR}")
  set(TRAVEX_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH up /${TRAVEX_PKGCONFIG_DIR} /)
  string(REGEX REPLACE "/$" "" up "${up}")
  set(TRAVEX_PC_PREFIX "\${pcfiledir}/${up}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/travex.pc.in ${PROJECT_BINARY_DIR}/travex.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/travex.pc DESTINATION ${TRAVEX_PKGCONFIG_DIR})

# The tool, when it is built; it finds the library beside its own folder
# wherever the tree is installed.
if(TARGET travex_cli)
  if(NOT APPLE AND NOT IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}"
     AND NOT IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    file(RELATIVE_PATH bin_to_lib /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
    set_target_properties(travex_cli PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")
  endif()
  install(TARGETS travex_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
