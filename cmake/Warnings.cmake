# Warnings for the project's own targets: vandrel_warnings(<target>).
function(vandrel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion)
  if(VANDREL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
