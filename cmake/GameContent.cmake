# Builds data/ from content/ with our content tool. Each output is written by the tool to a
# temporary file and renamed, so a failed step leaves no half-written file behind.

# The windows build cross-compiles, so the tool is built for the machine that runs the build.
function(add_game_content_tools_for_host)
  include(ExternalProject)
  set(tool_dir ${CMAKE_BINARY_DIR}/host-tools)
  set(tool ${tool_dir}/bin/gamecontent${CMAKE_HOST_EXECUTABLE_SUFFIX})
  ExternalProject_Add(host_content_tools
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/tools
    BINARY_DIR ${tool_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=${tool_dir}/bin
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${tool_dir} --config Release
    INSTALL_COMMAND ""
    BUILD_ALWAYS TRUE
    BUILD_BYPRODUCTS ${tool})
  set(GAME_CONTENT_TOOL ${tool} PARENT_SCOPE)
  set(GAME_CONTENT_TOOL_TARGET host_content_tools PARENT_SCOPE)
endfunction()

function(game_content_command output source verb)
  get_filename_component(output_dir ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${GAME_CONTENT_TOOL} ${verb} ${source} ${output}
    DEPENDS ${source} ${GAME_CONTENT_TOOL} ${GAME_CONTENT_TOOL_TARGET}
    COMMENT "Building ${output}"
    VERBATIM)
endfunction()

# Every source under content/ becomes one file under `data_dir`.
function(add_game_content target data_dir)
  set(content ${CMAKE_SOURCE_DIR}/content)
  set(outputs)
  file(GLOB shapes CONFIGURE_DEPENDS ${content}/meshes/*.shape)
  foreach(source ${shapes})
    get_filename_component(name ${source} NAME_WE)
    game_content_command(${data_dir}/${name}.mesh ${source} mesh)
    list(APPEND outputs ${data_dir}/${name}.mesh)
  endforeach()
  file(GLOB materials CONFIGURE_DEPENDS ${content}/materials/*.material.txt)
  foreach(source ${materials})
    get_filename_component(name ${source} NAME_WE)
    game_content_command(${data_dir}/${name}.material ${source} material)
    list(APPEND outputs ${data_dir}/${name}.material)
  endforeach()
  file(GLOB effects CONFIGURE_DEPENDS ${content}/effects/*.effect.txt)
  foreach(source ${effects})
    get_filename_component(name ${source} NAME_WE)
    game_content_command(${data_dir}/effects/${name}.effect ${source} effect)
    list(APPEND outputs ${data_dir}/effects/${name}.effect)
  endforeach()
  file(GLOB vertex_shaders CONFIGURE_DEPENDS ${content}/shaders/*.vs.asm)
  foreach(source ${vertex_shaders})
    get_filename_component(name ${source} NAME_WE)
    game_content_command(${data_dir}/shaders/${name}.vso ${source} assemble)
    list(APPEND outputs ${data_dir}/shaders/${name}.vso)
  endforeach()
  file(GLOB pixel_shaders CONFIGURE_DEPENDS ${content}/shaders/*.ps.asm)
  foreach(source ${pixel_shaders})
    get_filename_component(name ${source} NAME_WE)
    game_content_command(${data_dir}/shaders/${name}.pso ${source} assemble)
    list(APPEND outputs ${data_dir}/shaders/${name}.pso)
  endforeach()
  file(GLOB textures CONFIGURE_DEPENDS ${content}/textures/*.texture.txt)
  foreach(source ${textures})
    get_filename_component(name ${source} NAME_WE)
    game_content_command(${data_dir}/textures/${name}.dds ${source} texture)
    list(APPEND outputs ${data_dir}/textures/${name}.dds)
  endforeach()
  # Everything the scene reaches is checked the way the game will read it.
  get_filename_component(game_folder ${data_dir} DIRECTORY)
  set(stamp ${CMAKE_BINARY_DIR}/content-checked.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${GAME_CONTENT_TOOL} check ${game_folder}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${outputs} ${GAME_CONTENT_TOOL} ${GAME_CONTENT_TOOL_TARGET}
    COMMENT "Checking the content in ${data_dir}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${outputs} ${stamp})
endfunction()

function(add_game_icon output)
  game_content_command(${output} ${CMAKE_SOURCE_DIR}/content/icon/game.icon.txt icon)
  add_custom_target(game_icon DEPENDS ${output})
endfunction()
