# Installs libvandrel.so with its headers and a package config, so that
# another program can find_package(vandrel) and link vandrel::vandrel.
include(CMakePackageConfigHelpers)

install(TARGETS vandrel EXPORT vandrelTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/include/ ${PROJECT_SOURCE_DIR}/prelude/include/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(TARGET vandrel-stubs)
  install(TARGETS vandrel-stubs LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  # The stub edition's module header, beside the shared ones: a program
  # compiles against it with include/vandrel-stubs before include.
  install(FILES ${PROJECT_SOURCE_DIR}/stubs/include/vandrel/vandrel.hpp
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vandrel-stubs/vandrel)
endif()

install(EXPORT vandrelTargets NAMESPACE vandrel:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/vandrel)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/vandrelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/vandrelConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/vandrel)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/vandrelConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vandrelConfig.cmake ${PROJECT_BINARY_DIR}/vandrelConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/vandrel)
