# cmake -DIN=FILE -DOUT=FILE.gz [-DVERSION=x.y.z] -P compress_doc.cmake
# Compresses a document as Debian installs them (gzip -9, no name or time stamp inside,
# so two builds give the same bytes). With VERSION, IN is a manual page whose title line
# names the package, "zq5270", and gets the build's version after it.
file(READ "${IN}" text)
if(DEFINED VERSION)
  string(REGEX MATCH "^\\.TH [^\n]*\"zq5270\"" title "${text}")
  if(NOT title)
    message(FATAL_ERROR "${IN}: the first line is not .TH NAME SECTION DATE \"zq5270\" ...")
  endif()
  string(REGEX REPLACE "^(\\.TH [^\n]*)\"zq5270\"" "\\1\"zq5270 ${VERSION}\"" text "${text}")
endif()
set(plain "${OUT}.tmp")
file(WRITE "${plain}" "${text}")
execute_process(COMMAND gzip -9 -n -c "${plain}" OUTPUT_FILE "${OUT}" RESULT_VARIABLE failed)
file(REMOVE "${plain}")
if(failed)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "gzip failed on ${IN}")
endif()
