# Fails unless the dynamic symbols a library defines are exactly
# GetMETAR, GetShortTAF and GetTAF. Called with -DLIBRARY=... -DNM=...
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(names "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^.*[ \t]" "" name "${line}")
  list(APPEND names "${name}")
endforeach()
list(SORT names)
if(NOT names STREQUAL "GetMETAR;GetShortTAF;GetTAF")
  message(FATAL_ERROR "unexpected exports of ${LIBRARY}: ${names}")
endif()
message(STATUS "exports: ${names}")
