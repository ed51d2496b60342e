# Runs check_layers.cmake on small source trees of one include each and fails when its
# verdict is not the expected one. Run as: cmake -DCHECK=<check_layers.cmake> -DWORK=<folder> -P layering_cases.cmake
cmake_minimum_required(VERSION 3.20)

# file | included header | holds
set(cases
  "core/A.cpp|engine/Node.h|TRUE"
  "core/A.cpp|play/QKGamePanel.h|FALSE"
  "core/A.cpp|services/AdmobInterface.h|FALSE"
  "core/A.h|navigation/QKZhangJieStrart.h|FALSE"
  "play/A.cpp|core/UIGameManager.h|TRUE"
  "play/A.cpp|play/PanelParts.h|TRUE"
  "play/A.cpp|services/AdmobInterface.h|FALSE"
  "navigation/A.cpp|services/ReviewPanel.h|FALSE"
  "services/A.h|play/QKYouXiImage.h|FALSE"
  "services/A.cpp|navigation/Controls.h|FALSE"
  "services/A.cpp|app/Game.h|FALSE"
  "engine/A.cpp|core/UIGameManager.h|FALSE"
  "app/A.cpp|play/QKGamePanel.h|TRUE")

set(wrong "")
set(n 0)
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 file)
  list(GET parts 1 header)
  list(GET parts 2 holds)
  set(tree "${WORK}/case${n}")
  math(EXPR n "${n} + 1")
  file(REMOVE_RECURSE "${tree}")
  file(WRITE "${tree}/${file}" "#include \"${header}\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${tree} -P ${CHECK} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    set(held TRUE)
  else()
    set(held FALSE)
  endif()
  if(NOT held STREQUAL holds)
    list(APPEND wrong "${file} including ${header}: expected holds=${holds}")
  endif()
endforeach()
if(wrong)
  list(JOIN wrong "\n  " text)
  message(FATAL_ERROR "the layering check gave the wrong verdict:\n  ${text}")
endif()
message(STATUS "the layering check gave the expected verdict in ${n} cases")
