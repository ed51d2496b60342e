# velmora_compare_made(<out> WORK <folder> SHIPPED <folder> FILES <names relative to WORK>):
# sets <out> to the names among FILES that SHIPPED lacks ("name (not shipped)") or holds with
# other bytes, for the checks that a generated asset is shipped as its tool makes it.
function(velmora_compare_made out)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "WORK;SHIPPED" "FILES")
  set(differ "")
  foreach(f IN LISTS arg_FILES)
    if(NOT EXISTS "${arg_SHIPPED}/${f}")
      list(APPEND differ "${f} (not shipped)")
      continue()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${arg_WORK}/${f}" "${arg_SHIPPED}/${f}"
                    RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
      list(APPEND differ "${f}")
    endif()
  endforeach()
  set(${out} "${differ}" PARENT_SCOPE)
endfunction()
