# The folders keep their floor order: no include runs from a lower folder to
# a higher one (scripts/check-layers.sh says what each folder may include).
add_test(NAME Layers.IncludesKeepTheirFloor
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-layers.sh ${CMAKE_SOURCE_DIR})
