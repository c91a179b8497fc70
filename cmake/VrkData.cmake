# vrk_ship_database(<destination> SCRIPTS <sql files...> [PASSWORD <password> | NOPASSWORD])
# Builds a database of the program folder from schema and data scripts at build
# time: <destination> is relative to ${VRK_PROGRAM_DIR} ("Dst/Bunrui.tb"), the
# scripts relative to the calling folder and run in the order given. The file
# opens with the shared database password unless PASSWORD names another or
# NOPASSWORD makes it open without one, and is
# rebuilt whenever a script or the tool changes.
function(vrk_ship_database destination)
  cmake_parse_arguments(ARG "NOPASSWORD" "PASSWORD" "SCRIPTS" ${ARGN})
  if(NOT ARG_SCRIPTS)
    message(FATAL_ERROR "vrk_ship_database(${destination}): no SCRIPTS given")
  endif()
  if(ARG_NOPASSWORD)
    set(ARG_PASSWORD "--no-password")
  elseif(NOT DEFINED ARG_PASSWORD)
    set(ARG_PASSWORD "dozoruz")
  endif()
  set(scripts)
  foreach(script IN LISTS ARG_SCRIPTS)
    get_filename_component(absolute "${script}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND scripts "${absolute}")
  endforeach()
  set(output "${VRK_PROGRAM_DIR}/${destination}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND vrkdbtool "${output}" "${ARG_PASSWORD}" ${scripts}
    DEPENDS vrkdbtool ${scripts}
    COMMENT "Building ${destination}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "ship_${destination}" target)
  add_custom_target(${target} ALL DEPENDS "${output}")
endfunction()
