# The context-menu tests run the bundled route tools and a module of small
# procedures whose answers the tests choose.
add_library(wftest_menu_procedures MODULE ${CMAKE_CURRENT_SOURCE_DIR}/modules/MenuProcedures.cpp)
set_target_properties(wftest_menu_procedures PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/modules)
target_link_libraries(wftest_menu_procedures PRIVATE libwfdesigner)
add_dependencies(test_context_menus wfroutetools wftest_menu_procedures)
target_compile_definitions(test_context_menus PRIVATE
  WF_MENU_PROCEDURES_FILE="$<TARGET_FILE:wftest_menu_procedures>")
add_dependencies(test_replay_menus wftest_menu_procedures)
target_compile_definitions(test_replay_menus PRIVATE
  WF_MENU_PROCEDURES_FILE="$<TARGET_FILE:wftest_menu_procedures>")
