# Warnings for every target of the project. With VRK_WARNINGS_AS_ERRORS (the
# default, and what CI builds) a warning in our code fails the build.
# Third-party headers (Qt, GoogleTest, Google Benchmark) come in through
# imported targets, whose include folders are system folders, so their own
# warnings stay out of it.

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
if(VRK_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 14)
  # GCC 12 and 13 report bogus overlapping copies inside libstdc++'s
  # std::string (GCC bugs 105329 and 105651): `"E" + std::to_string(n)` and
  # short inserts warn "__builtin_memcpy ... may overlap up to
  # 9223372036854775813 bytes" (-Wrestrict). Nothing in our code can avoid
  # it. With -O2 and up the same copy is reported once more under
  # -Wstringop-overflow, -Wstringop-overread and -Warray-bounds ("specified bound ... exceeds
  # maximum object size", "pointer overflow between offset ..."); those two
  # only work with the optimiser's value ranges, so the optimised builds
  # leave them out and the Debug build (what CI builds) keeps them.
  add_compile_options(-Wno-restrict)
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overflow;-Wno-stringop-overread;-Wno-array-bounds>")
  if(VRK_SANITIZE OR VRK_TSAN)
    # The sanitizers' instrumentation makes GCC 12's flow analysis report
    # values "maybe used uninitialized" deep inside libstdc++ (std::regex's
    # state copies, GCC bug 105562). The build without sanitizers keeps the
    # check for our code.
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
endif()
