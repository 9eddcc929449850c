option(VEDAZEDURI_TESTS "Build the tests" OFF)
option(VEDAZEDURI_BENCH "Build the benchmarks" OFF)
option(VEDAZEDURI_FUZZERS "Build the libFuzzer targets (needs clang)" OFF)
set(VEDAZEDURI_SANITIZE "" CACHE STRING "Comma-separated list for -fsanitize=")

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)

# The product has no RTTI, so nothing that derives from its classes can have it either.
add_compile_options(-fno-rtti -Wall -Wextra -Werror -Wno-missing-field-initializers)

# Statuses record the file that raised them; keep the checkout's location out of that.
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)

find_program(MOLD mold)
if(MOLD AND NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  add_link_options(-fuse-ld=mold)
endif()

if(VEDAZEDURI_SANITIZE)
  add_compile_options(-fsanitize=${VEDAZEDURI_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${VEDAZEDURI_SANITIZE})
endif()
