# Assembles the launcher beside gf, where gf looks for it: a copy of loader/ that ships sample/.

# Sets `variable` to the files under a folder of the sources, and to a list of them that changes
# when one is removed.
function(gf_project_files variable folder)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*)
  set(list ${PROJECT_BINARY_DIR}/CMakeFiles/${folder}_files.txt)
  file(CONFIGURE OUTPUT ${list} CONTENT "${files}")
  set(${variable} ${files} ${list} PARENT_SCOPE)
endfunction()

gf_project_files(loader_files loader)
gf_project_files(sample_files sample)

set(launcher ${PROJECT_BINARY_DIR}/loader)
set(tools ${PROJECT_SOURCE_DIR}/tools)
add_custom_command(OUTPUT ${launcher}/image/0001.mcf
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${launcher}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/loader ${launcher}
  COMMAND ${tools}/pack-sample.sh ${PROJECT_BINARY_DIR}/sample.git ${launcher}/image/0001.mcf
  DEPENDS ${loader_files} ${sample_files} ${tools}/pack-sample.sh ${tools}/pack-game.sh
  COMMENT "Packing the sample game into the launcher"
  VERBATIM)
add_custom_target(launcher_project DEPENDS ${launcher}/image/0001.mcf)
add_dependencies(gf launcher_project)
