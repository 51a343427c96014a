# Installs the build into a fresh folder and checks that everything lands where it belongs
# and that the installed programs run.
set(prefix ${BUILD}/install-check)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
    OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed")
endif()
foreach(file bin/zorbix bin/recfield share/man/man1/zorbix.1 share/man/man1/recfield.1
        share/doc/zorbix/README.md share/doc/zorbix/SAMPLE.def)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
foreach(program zorbix recfield)
    execute_process(COMMAND ${prefix}/bin/${program} --version OUTPUT_VARIABLE out
        RESULT_VARIABLE rc INPUT_FILE /dev/null)
    if(NOT rc EQUAL 0 OR NOT out STREQUAL "${program} ${VERSION}\n")
        message(FATAL_ERROR "${program} --version: ${rc} ${out}")
    endif()
endforeach()
file(REMOVE_RECURSE ${prefix})
