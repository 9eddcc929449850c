find_package(Python3 3.11 REQUIRED COMPONENTS Interpreter)

set(REGMAPGEN_PYTHON ${CMAKE_COMMAND} -E env PYTHONPATH=${PROJECT_SOURCE_DIR}/tools ${Python3_EXECUTABLE} -B)

# Generates a header and a source file for every description in root/folder and adds them to a target; they are
# included as "folder/name.h". The generator rewrites only files whose text changes, so editing one description
# recompiles only the users of that map.
function(add_register_maps target root folder)
  set(output ${PROJECT_BINARY_DIR}/generated/${target})
  file(GLOB_RECURSE descriptions CONFIGURE_DEPENDS RELATIVE ${root} ${root}/${folder}/*.toml)
  file(GLOB_RECURSE generator CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/regmapgen/*.py)

  list(TRANSFORM descriptions REPLACE "^(.*)\\.toml$" "${output}/\\1.h" OUTPUT_VARIABLE headers)
  list(TRANSFORM descriptions REPLACE "^(.*)\\.toml$" "${output}/\\1.cpp" OUTPUT_VARIABLE sources)
  list(TRANSFORM descriptions PREPEND ${root}/)

  add_custom_command(
    OUTPUT ${output}.stamp
    BYPRODUCTS ${headers} ${sources} ${output}/regmaps/all_object_maps.h ${output}/regmaps/all_id_maps.h
    COMMAND ${REGMAPGEN_PYTHON} -m regmapgen --root ${root} --output ${output} ${descriptions}
    COMMAND ${CMAKE_COMMAND} -E touch ${output}.stamp
    DEPENDS ${descriptions} ${generator}
    COMMENT "Generating the register maps of ${target}"
    VERBATIM)
  add_custom_target(${target}_generated DEPENDS ${output}.stamp)
  add_dependencies(${target} ${target}_generated)
  target_sources(${target} PRIVATE ${sources})
  target_include_directories(${target} PUBLIC ${output})
endfunction()
