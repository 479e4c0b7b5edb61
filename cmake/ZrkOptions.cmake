# Every target gets the same warnings and, in the sanitizer build, the same
# instrumentation.
function(zrk_set_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
  if(ZRK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(ZRK_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# Tests and benchmarks build strings as `"literal" + std::to_string(n)`.
# GCC 12 at -O2 and above misreads the insert inside that operator as an
# overlapping copy (GCC bug 105329). The program's own sources are written so
# that the warning has no cause there; only test and benchmark code turns it off.
function(zrk_set_test_options target)
  zrk_set_options(${target})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
