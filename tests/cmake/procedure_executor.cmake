# The executor tests load the real route tools plug-in and a module whose
# procedures let exceptions escape.
add_library(wftest_throwing_procedures MODULE ${CMAKE_CURRENT_SOURCE_DIR}/modules/ThrowingProcedures.cpp)
set_target_properties(wftest_throwing_procedures PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/modules)
target_link_libraries(wftest_throwing_procedures PRIVATE libwfdesigner)
add_dependencies(test_procedure_executor wfroutetools wftest_throwing_procedures)
target_compile_definitions(test_procedure_executor PRIVATE
  WF_ROUTETOOLS_FILE="$<TARGET_FILE:wfroutetools>"
  WF_THROWING_FILE="$<TARGET_FILE:wftest_throwing_procedures>")
