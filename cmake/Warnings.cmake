# Every target of ours calls edgecart_target(name) to get the same warnings and sanitizer settings.
add_library(edgecart_options INTERFACE)
target_compile_options(edgecart_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
                                                  -Wno-missing-field-initializers)
# GCC 12 reports false -Wrestrict overlaps inside std::string concatenation at -O3 (GCC bug 105329), which
# would fail every Release build with warnings as errors.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(edgecart_options INTERFACE -Wno-restrict)
endif()
if(EDGECART_WERROR)
  target_compile_options(edgecart_options INTERFACE -Werror)
endif()
if(EDGECART_SANITIZE)
  # Any undefined behaviour fails the test that meets it instead of only printing a line.
  target_compile_options(edgecart_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
                                                    -fno-omit-frame-pointer)
  target_link_options(edgecart_options INTERFACE -fsanitize=address,undefined)
endif()

function(edgecart_target name)
  target_link_libraries(${name} PRIVATE edgecart_options)
endfunction()
