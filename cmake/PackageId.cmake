# vandrel_package_id(<var> <file>...): "vandrel-<version>-" and a build
# identifier of 22 letters and digits, derived from the contents of the given
# sources, so each edition has its own and it is fixed for a build. The
# package version has four components (0.1.0.0); missing ones are zero.
function(vandrel_package_id var)
  set(contents "")
  foreach(file IN LISTS ARGN)
    file(READ "${file}" text)
    # The path inside the project, so the identifier does not depend on
    # where the project is checked out.
    get_filename_component(path "${file}" ABSOLUTE)
    file(RELATIVE_PATH path "${PROJECT_SOURCE_DIR}" "${path}")
    string(APPEND contents "${path}\n${text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
  endforeach()
  string(SHA256 hash "${contents}")
  string(SUBSTRING "${hash}" 0 22 build_id)
  set(version "${PROJECT_VERSION}")
  string(REGEX MATCHALL "[0-9]+" components "${version}")
  list(LENGTH components count)
  while(count LESS 4)
    string(APPEND version ".0")
    math(EXPR count "${count} + 1")
  endwhile()
  set(${var} "${PROJECT_NAME}-${version}-${build_id}" PARENT_SCOPE)
endfunction()
