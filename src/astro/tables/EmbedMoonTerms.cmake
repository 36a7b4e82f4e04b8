# cmake -DLR=<lr.csv> -DB=<b.csv> -DOUT=<file.cpp> -P EmbedMoonTerms.cmake
# Writes the Moon's periodic terms as C++ arrays. The book's units (0.000001 degree,
# 0.001 km) become degrees and thousands of km by an exponent on the literal, so each
# coefficient is the decimal value itself, not a product rounded at run time.

function(read_rows file out_var)
  file(STRINGS ${file} lines)
  list(POP_FRONT lines) # header
  set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

read_rows(${LR} lr_rows)
read_rows(${B} b_rows)

set(body "// Generated from src/astro/tables/*.csv by EmbedMoonTerms.cmake; do not edit.\n")
string(APPEND body "#include \"astro/MoonTerms.h\"\n\nnamespace astro {\n\n")

list(LENGTH lr_rows lr_count)
string(APPEND body "const MoonTermLR kMoonTermsLR[${lr_count}] = {\n")
foreach(row IN LISTS lr_rows)
  string(REPLACE "," ";" f "${row}")
  list(LENGTH f n)
  if(NOT n EQUAL 6)
    message(FATAL_ERROR "Bad row in ${LR}: ${row}")
  endif()
  list(GET f 0 d)
  list(GET f 1 m)
  list(GET f 2 mp)
  list(GET f 3 ff)
  list(GET f 4 sl)
  list(GET f 5 sr)
  string(APPEND body "    {${d}, ${m}, ${mp}, ${ff}, ${sl}e-6, ${sr}e-6},\n")
endforeach()
string(APPEND body "};\n\n")

list(LENGTH b_rows b_count)
string(APPEND body "const MoonTermB kMoonTermsB[${b_count}] = {\n")
foreach(row IN LISTS b_rows)
  string(REPLACE "," ";" f "${row}")
  list(LENGTH f n)
  if(NOT n EQUAL 5)
    message(FATAL_ERROR "Bad row in ${B}: ${row}")
  endif()
  list(GET f 0 d)
  list(GET f 1 m)
  list(GET f 2 mp)
  list(GET f 3 ff)
  list(GET f 4 sb)
  string(APPEND body "    {${d}, ${m}, ${mp}, ${ff}, ${sb}e-6},\n")
endforeach()
string(APPEND body "};\n\n} // namespace astro\n")

file(WRITE ${OUT}.tmp "${body}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
