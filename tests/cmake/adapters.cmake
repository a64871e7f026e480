# The route notation shared by the adapter and command-line tests; the
# command-line tests run the built tool.
foreach(t test_data_adapter_load test_data_adapter_rules test_data_adapter_walks
    test_data_adapter_save test_route_commands test_designer_documents test_edit_view test_route_check)
  if(TARGET ${t})
    target_sources(${t} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/RouteFixture.cpp)
  endif()
endforeach()
if(TARGET test_route_commands)
  add_dependencies(test_route_commands wfdesigner_cli)
  target_compile_definitions(test_route_commands PRIVATE
    WF_CLI_PATH="$<TARGET_FILE:wfdesigner_cli>")
endif()
