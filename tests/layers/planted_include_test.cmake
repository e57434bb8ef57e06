# Plants wrong-way includes in a scratch copy of the checkout's README
# and sources, and sees check-layers refuse each of them.
file(REMOVE_RECURSE ${WORK})
file(COPY ${ROOT}/src DESTINATION ${WORK})
file(COPY ${ROOT}/README.md DESTINATION ${WORK})

function(expect_fault what needle)
  execute_process(COMMAND ${CHECK} ${WORK} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(code EQUAL 0)
    message(FATAL_ERROR "check-layers passed ${what}:\n${out}")
  endif()
  string(FIND "${out}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "check-layers failed ${what} without naming it (${needle}):\n${out}")
  endif()
endfunction()

execute_process(COMMAND ${CHECK} ${WORK} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "check-layers fails on the untouched copy:\n${out}")
endif()

# The core reaching up to the window.
file(READ ${WORK}/src/core/text.cpp text)
file(WRITE ${WORK}/src/core/text.cpp "#include \"window/main_window.h\"\n${text}")
expect_fault("an include of the window from the core" "src/core/text.cpp:1: includes window/main_window.h: goes up a layer")
file(WRITE ${WORK}/src/core/text.cpp "${text}")

# A folder that the drawing does not place.
file(WRITE ${WORK}/src/stray/stray.cpp "#include \"core/text.h\"\n")
expect_fault("a folder the README does not name" "src/stray/")
