# Builds data/ from content/ with our content tool. Each output is written by the tool to a
# temporary file and renamed, so a failed step leaves no half-written file behind.

# The windows build cross-compiles, so the tool is built for the machine that runs the build.
function(add_game_content_tools_for_host)
  include(ExternalProject)
  set(tool_dir ${CMAKE_BINARY_DIR}/host-tools)
  set(tool ${tool_dir}/bin/gamecontent${CMAKE_HOST_EXECUTABLE_SUFFIX})
  # Where the importers' headers are, when named on this build's command line.
  set(library_folders)
  foreach(variable TINYOBJLOADER_INCLUDE_DIR STB_INCLUDE_DIR)
    if(${variable})
      list(APPEND library_folders -D${variable}=${${variable}})
    endif()
  endforeach()
  ExternalProject_Add(host_content_tools
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/tools
    BINARY_DIR ${tool_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=${tool_dir}/bin ${library_folders}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${tool_dir} --config Release
    INSTALL_COMMAND ""
    BUILD_ALWAYS TRUE
    BUILD_BYPRODUCTS ${tool})
  set(GAME_CONTENT_TOOL ${tool} PARENT_SCOPE)
  set(GAME_CONTENT_TOOL_TARGET host_content_tools PARENT_SCOPE)
endfunction()

# Extra DEPENDS: files the source reads in turn (a mesh source's models).
function(game_content_command output source verb)
  get_filename_component(output_dir ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${GAME_CONTENT_TOOL} ${verb} ${source} ${output}
    DEPENDS ${source} ${GAME_CONTENT_TOOL} ${GAME_CONTENT_TOOL_TARGET} ${ARGN}
    COMMENT "Building ${output}"
    VERBATIM)
endfunction()

# The files of `files_var` whose lowercased names match `regex`.
function(keep_names_matching files_var regex)
  set(kept)
  foreach(file ${${files_var}})
    get_filename_component(name ${file} NAME)
    string(TOLOWER ${name} name)
    if(name MATCHES "${regex}")
      list(APPEND kept ${file})
    endif()
  endforeach()
  set(${files_var} ${kept} PARENT_SCOPE)
endfunction()

# Every source of one kind, content/PATTERN, becomes OUTPUT_DIR/NAME.EXTENSION through the
# tool's VERB; the outputs are added to the list named `outputs_var`. Two sources that would make
# one file (a picture beside a procedural texture of the same name) stop the configuration.
# MATCHING: a regular expression the lowercased file name must match as well.
# READS FOLDER REGEX: the files under content/FOLDER, at any depth, whose lowercased names match
# REGEX, which these sources may read (models): a change to one rebuilds them.
function(build_content_files outputs_var pattern output_dir extension verb)
  cmake_parse_arguments(CONTENT "" "MATCHING" "READS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/${pattern})
  if(CONTENT_MATCHING)
    keep_names_matching(sources "${CONTENT_MATCHING}")
  endif()
  set(read_files)
  if(CONTENT_READS)
    list(GET CONTENT_READS 0 read_folder)
    list(GET CONTENT_READS 1 read_regex)
    file(GLOB_RECURSE read_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/${read_folder}/*)
    keep_names_matching(read_files "${read_regex}")
  endif()
  set(outputs ${${outputs_var}})
  # Compared without case, as Windows and macOS name files.
  string(TOLOWER "${outputs}" lowercase_outputs)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    set(output ${output_dir}/${name}.${extension})
    string(TOLOWER ${output} lowercase_output)
    if(lowercase_output IN_LIST lowercase_outputs)
      message(FATAL_ERROR "Two sources in content/ build ${output}; keep one (${source} is the second).")
    endif()
    list(APPEND lowercase_outputs ${lowercase_output})
    game_content_command(${output} ${source} ${verb} ${read_files})
    list(APPEND outputs ${output})
  endforeach()
  set(${outputs_var} ${outputs} PARENT_SCOPE)
endfunction()

# Every source under content/ becomes one file under `data_dir`.
function(add_game_content target data_dir)
  set(outputs)
  build_content_files(outputs meshes/*.shape ${data_dir} mesh mesh READS meshes "\\.obj$")
  build_content_files(outputs materials/*.material.txt ${data_dir} material material)
  build_content_files(outputs effects/*.effect.txt ${data_dir}/effects effect effect)
  build_content_files(outputs shaders/*.vs.asm ${data_dir}/shaders vso assemble)
  build_content_files(outputs shaders/*.ps.asm ${data_dir}/shaders pso assemble)
  build_content_files(outputs textures/*.texture.txt ${data_dir}/textures dds texture)
  # Pictures as painters save them; the file's extension, in any case, tells the tool.
  build_content_files(outputs textures/* ${data_dir}/textures dds texture MATCHING "\\.(png|jpe?g|tga|bmp)$")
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
