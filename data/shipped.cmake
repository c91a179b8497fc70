# vrk_ship_files(<destination> FROM <folder>)
# Copies every file of <folder> (relative to the calling folder; its
# CMakeLists.txt excepted) byte for byte into ${VRK_PROGRAM_DIR}/<destination>
# at every build, "." shipping into the program folder itself. Only a file
# that differs from its source is copied, so what depends on it is made again
# only then, and an image file that something wrote holds the shipped one
# again.
function(vrk_ship_files destination)
  cmake_parse_arguments(ARG "" "FROM" "" ${ARGN})
  get_filename_component(source "${ARG_FROM}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  file(GLOB files CONFIGURE_DEPENDS LIST_DIRECTORIES false "${source}/*")
  list(FILTER files EXCLUDE REGEX "/CMakeLists\\.txt$")
  set(folder "${VRK_PROGRAM_DIR}/${destination}")
  set(outputs)
  foreach(file IN LISTS files)
    get_filename_component(name "${file}" NAME)
    list(APPEND outputs "${folder}/${name}")
  endforeach()
  string(MAKE_C_IDENTIFIER "ship_files_${destination}" target)
  add_custom_target(${target} ALL
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different ${files} "${folder}"
    BYPRODUCTS ${outputs}
    VERBATIM)
endfunction()
