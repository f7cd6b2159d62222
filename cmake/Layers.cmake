# The layers, bottom first. Each sees only itself and the layers below it.
set(POTWISE_LAYERS engine platform framework game)

# potwise_layer(NAME DEPS...): one static library from every .cpp under the folder NAME.
#
# Its include root is a folder of its own in the build tree holding links to NAME and the layers below
# it only, so an #include of a higher layer fails to compile (templates and inline calls included),
# not only to link. Code above the layers (app, tools, tests, benchmarks) adds the source root itself.
function(potwise_layer name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  set(root ${CMAKE_BINARY_DIR}/layer-include/${name})
  file(MAKE_DIRECTORY ${root})
  foreach(layer ${POTWISE_LAYERS})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${layer} ${root}/${layer} SYMBOLIC)
    if(layer STREQUAL name)
      break()
    endif()
  endforeach()
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${ARGN})
  if(POTWISE_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Coverage counters in the libraries themselves, so the fuzz targets see the code they drive and
    # not only their own harness. Programs without libFuzzer take the runtime's default hooks.
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# potwise_above_layers(TARGET): a target above the layers sees the whole source tree.
function(potwise_above_layers target)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()
