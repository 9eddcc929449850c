# Collects the sources below a folder.
function(glob_sources result folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

# What it takes for code to be fit for a kernel.
add_library(kernel_fit INTERFACE)
target_compile_options(kernel_fit INTERFACE
  -fno-exceptions -fno-semantic-interposition -fno-stack-protector -ffunction-sections -fdata-sections)

# One folder of src/: a static library that sees the layer below it, and through that all lower ones.
function(add_layer name below)
  glob_sources(sources ${PROJECT_SOURCE_DIR}/src/${name})
  list(FILTER sources EXCLUDE REGEX "/src/entry/runtime/")
  add_library(${name} STATIC ${sources} ${PROJECT_BINARY_DIR}/empty.cpp)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${below} PRIVATE kernel_fit)
endfunction()

# CMake wants a source in every library, even in one that consists of headers.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/empty.cpp CONTENT "")
