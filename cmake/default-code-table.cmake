# The default code table (resources/code-table.csv), built into the programs
# byte for byte: generated/linework/default_code_table.inc under the build
# folder, the bytes as character literals, written again only when they change.
set(pqv120_code_table ${CMAKE_CURRENT_LIST_DIR}/../resources/code-table.csv)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${pqv120_code_table})
file(READ ${pqv120_code_table} pqv120_code_table_hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," pqv120_code_table_bytes "${pqv120_code_table_hex}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/linework/default_code_table.inc
     CONTENT "@pqv120_code_table_bytes@\n" @ONLY)
