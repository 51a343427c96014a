# Fails when the formatter says anything at all about PAGE.
if(TOOL STREQUAL "MANDOC")
    execute_process(COMMAND ${PROGRAM} -T lint -W style ${PAGE}
        OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
else()
    execute_process(COMMAND ${PROGRAM} -ww -z -man ${PAGE}
        OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
endif()
if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
    message(FATAL_ERROR "${PAGE}:\n${out}${err}")
endif()
