# Bakes the level templates into the build tree whenever a recipe or the baker changes.
file(GLOB bake_recipes CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/bake/recipes/*.tag)
set(bake_out ${CMAKE_BINARY_DIR}/assets/Levels)
set(bake_stamp ${CMAKE_CURRENT_BINARY_DIR}/bake-levels.stamp)
add_custom_command(
  OUTPUT ${bake_stamp}
  COMMAND potwise-bake --out ${bake_out} --recipes ${CMAKE_SOURCE_DIR}/tools/bake/recipes
          --materials ${CMAKE_BINARY_DIR}/assets --props ${CMAKE_BINARY_DIR}/assets/Models
          --thumbnails
  COMMAND ${CMAKE_COMMAND} -E touch ${bake_stamp}
  DEPENDS potwise-bake ${bake_recipes}
  COMMENT "Baking level templates into ${bake_out}"
  VERBATIM)
add_custom_target(bake-levels ALL DEPENDS ${bake_stamp})
