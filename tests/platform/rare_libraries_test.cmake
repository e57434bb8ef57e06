# Fails when the program names, among the libraries loaded at its start, one
# that platform/shared_library.h opens on first use instead.
find_program(READELF readelf REQUIRED)
execute_process(COMMAND ${READELF} -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT dynamic MATCHES "NEEDED")
  message(FATAL_ERROR "readelf could not list the libraries of ${PROGRAM}")
endif()
foreach(library poppler nss3 smime3 archive plist qrencode pam crypto)
  if(dynamic MATCHES "NEEDED[^\n]*\\[lib${library}[-.]")
    message(FATAL_ERROR "${PROGRAM} loads lib${library} at start")
  endif()
endforeach()
