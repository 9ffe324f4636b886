# A sanitizer build instruments every target alike, libraries and tests.
if(VANDREL_SANITIZE)
  add_compile_options(-fsanitize=${VANDREL_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${VANDREL_SANITIZE})
endif()
