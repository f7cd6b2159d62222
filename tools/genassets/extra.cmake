# Runs the generator at build time: the game's pictures and sounds land in build/assets, where the
# engine looks for generated content. A stamp file stands for the whole set; a rebuilt tool reruns it.
set(genassets_stamp ${CMAKE_BINARY_DIR}/assets/.genassets.stamp)
add_custom_command(
  OUTPUT ${genassets_stamp}
  COMMAND potwise-genassets --quiet --out ${CMAKE_BINARY_DIR}/assets
  COMMAND ${CMAKE_COMMAND} -E touch ${genassets_stamp}
  DEPENDS potwise-genassets
  COMMENT "Generating textures, UI shapes, sprites and sounds into ${CMAKE_BINARY_DIR}/assets"
  VERBATIM)
add_custom_target(generated-assets ALL DEPENDS ${genassets_stamp})
