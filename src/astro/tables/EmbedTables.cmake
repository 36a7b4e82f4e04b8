# Compiles coefficient tables (CSV with one header line) into C++ arrays, so the engine
# reads no data file at run time.
#
# Included from a CMakeLists.txt it defines
#   tiksu_embed_tables(<out.cpp> INCLUDE <header> TABLES <table> ...)
# which adds the command that writes <out.cpp>. Each <table> reads
#   "<Type> <array>|<file.csv>|<column>,<column>,..."
# and becomes `const <Type> <array>[<rows>] = {...};`, one brace per row with the named
# columns in the order given (the header declares the type and the row count, so a table
# that grows or shrinks is a compile error). A column is written as the CSV has it (an empty
# cell is 0); "name*e-6" appends an exponent, so a coefficient in the book's units becomes
# its decimal value in ours without a product rounded at run time; "name$" is a text column,
# written as a string literal (an empty cell is "").
#
# Run with -P (by that command) it does the writing:
#   cmake -DOUT=<out.cpp> -DINCLUDE=<header> -DTABLE_COUNT=<n> -DTABLE_0=<table> ... -P EmbedTables.cmake
cmake_policy(VERSION 3.25) # keep empty list elements: empty CSV cells

if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(TIKSU_EMBED_TABLES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
  function(tiksu_embed_tables out)
    cmake_parse_arguments(ARG "" "INCLUDE" "TABLES" ${ARGN})
    set(defs "")
    set(deps ${TIKSU_EMBED_TABLES_SCRIPT})
    set(n 0)
    foreach(table IN LISTS ARG_TABLES)
      string(REPLACE "|" ";" parts "${table}")
      list(GET parts 1 csv)
      set(csv ${CMAKE_CURRENT_SOURCE_DIR}/tables/${csv})
      list(APPEND deps ${csv})
      list(GET parts 0 decl)
      list(GET parts 2 columns)
      list(APPEND defs "-DTABLE_${n}=${decl}|${csv}|${columns}")
      math(EXPR n "${n} + 1")
    endforeach()
    get_filename_component(name ${out} NAME)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DINCLUDE=${ARG_INCLUDE} -DTABLE_COUNT=${n} ${defs}
              -P ${TIKSU_EMBED_TABLES_SCRIPT}
      DEPENDS ${deps}
      COMMENT "Embedding the coefficient tables of ${name}"
      VERBATIM)
  endfunction()
  return()
endif()

set(body "// Generated from src/astro/tables/*.csv by EmbedTables.cmake; do not edit.\n")
string(APPEND body "#include \"${INCLUDE}\"\n\nnamespace astro {\n")

math(EXPR last "${TABLE_COUNT} - 1")
foreach(t RANGE ${last})
  string(REPLACE "|" ";" parts "${TABLE_${t}}")
  list(GET parts 0 decl)
  list(GET parts 1 csv)
  list(GET parts 2 columns)
  string(REPLACE "," ";" columns "${columns}")

  # Read whole, not by file(STRINGS): a ";" in a text cell (a list of sources) would split
  # its line into two list elements.
  file(READ ${csv} content)
  string(REPLACE ";" "/" content "${content}")
  string(REPLACE "\r" "" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  list(REMOVE_ITEM lines "")
  list(POP_FRONT lines header)
  string(REPLACE "," ";" header "${header}")
  list(LENGTH header width)

  # Where each wanted column stands in the file, and how it is written.
  set(picks "")
  foreach(col IN LISTS columns)
    set(kind number)
    set(suffix "")
    if(col MATCHES "^(.+)\\$$")
      set(kind text)
      set(col ${CMAKE_MATCH_1})
    elseif(col MATCHES "^(.+)\\*(e-?[0-9]+)$")
      set(col ${CMAKE_MATCH_1})
      set(suffix ${CMAKE_MATCH_2})
    endif()
    list(FIND header ${col} index)
    if(index LESS 0)
      message(FATAL_ERROR "${csv} has no column ${col}")
    endif()
    list(APPEND picks "${index}:${kind}:${suffix}")
  endforeach()

  list(LENGTH lines rows)
  string(APPEND body "\nconst ${decl}[${rows}] = {\n")
  foreach(line IN LISTS lines)
    string(REPLACE "," ";" cells "${line}")
    list(LENGTH cells n)
    if(NOT n EQUAL width)
      message(FATAL_ERROR "Bad row in ${csv}: ${line}")
    endif()
    set(row "")
    foreach(pick IN LISTS picks)
      string(REPLACE ":" ";" pick "${pick}")
      list(GET pick 0 index)
      list(GET pick 1 kind)
      list(LENGTH pick plen)
      set(suffix "")
      if(plen GREATER 2)
        list(GET pick 2 suffix)
      endif()
      list(GET cells ${index} cell)
      if(kind STREQUAL "text")
        list(APPEND row "\"${cell}\"")
      elseif(cell STREQUAL "")
        list(APPEND row "0")
      elseif(NOT cell MATCHES "^-?[0-9]+(\\.[0-9]+)?$")
        message(FATAL_ERROR "Not a number in ${csv}: ${cell}")
      else()
        list(APPEND row "${cell}${suffix}")
      endif()
    endforeach()
    list(JOIN row ", " row)
    string(APPEND body "    {${row}},\n")
  endforeach()
  string(APPEND body "};\n")
endforeach()
string(APPEND body "\n} // namespace astro\n")

file(WRITE ${OUT}.tmp "${body}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
