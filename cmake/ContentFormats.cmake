# The game's readers of its content formats: pure code without the platform, which the game and
# the content tools share. Defined by whichever build includes this first (the content tools also
# build on their own, for the machine that runs the windows build).
if(NOT TARGET content_formats)
  set(game_root ${CMAKE_CURRENT_LIST_DIR}/..)
  add_library(content_formats STATIC
    ${game_root}/graphics/MeshFile.cpp
    ${game_root}/graphics/WholeFile.cpp
    ${game_root}/materials/EffectFile.cpp
    ${game_root}/materials/MaterialFile.cpp
    ${game_root}/materials/ShaderBytecode.cpp
    ${game_root}/materials/ShaderConstantTable.cpp
  )
  target_include_directories(content_formats PUBLIC ${game_root})
  target_compile_options(content_formats PRIVATE ${GAME_WARNINGS})
endif()
