# The sheet command tests run the tool itself and read its HTML back with
# libxml2's HTML parser.
find_package(LibXml2 REQUIRED)
add_dependencies(test_cli_sheet wfdesigner_cli)
target_compile_definitions(test_cli_sheet PRIVATE WF_CLI="$<TARGET_FILE:wfdesigner_cli>")
target_link_libraries(test_cli_sheet PRIVATE LibXml2::LibXml2)
