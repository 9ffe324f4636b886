# GMP and utf8proc are linked as shared libraries, except into a program whose
# property VANDREL_STATIC_DEPENDENCIES is on: it links their archives, found
# beside the shared libraries, and so maps and relocates neither of them (nor
# the C++ runtime that gmpxx needs) when it starts.
function(vandrel_static_alternative target)
  get_target_property(shared ${target} INTERFACE_LINK_LIBRARIES)
  set(archives "")
  foreach(library IN LISTS ARGN)
    find_library(VANDREL_ARCHIVE_${library} NAMES lib${library}.a REQUIRED)
    list(APPEND archives ${VANDREL_ARCHIVE_${library}})
  endforeach()
  string(REPLACE ";" "$<SEMICOLON>" shared "${shared}")
  string(REPLACE ";" "$<SEMICOLON>" archives "${archives}")
  set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES
    "$<IF:$<BOOL:$<TARGET_PROPERTY:VANDREL_STATIC_DEPENDENCIES>>,${archives},${shared}>")
endfunction()

vandrel_static_alternative(PkgConfig::GMPXX gmpxx gmp)
vandrel_static_alternative(PkgConfig::UTF8PROC utf8proc)
