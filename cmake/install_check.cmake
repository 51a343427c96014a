# Installs the build into a fresh folder and checks that everything lands where it belongs
# and that the installed programs run.
set(prefix ${BUILD}/install-check)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
    OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed")
endif()
foreach(file bin/zorbix bin/recfield share/man/man1/zorbix.1.gz share/man/man1/recfield.1.gz
        share/doc/zorbix/changelog.gz share/doc/zorbix/copyright
        share/doc/zorbix/README.md share/doc/zorbix/SAMPLE.def)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
if(EXISTS ${prefix}/share/lintian)
    message(FATAL_ERROR "make install installs the package's lintian override")
endif()
foreach(program zorbix recfield)
    execute_process(COMMAND ${prefix}/bin/${program} --version OUTPUT_VARIABLE out
        RESULT_VARIABLE rc INPUT_FILE /dev/null)
    if(NOT rc EQUAL 0 OR NOT out STREQUAL "${program} ${VERSION}\n")
        message(FATAL_ERROR "${program} --version: ${rc} ${out}")
    endif()
endforeach()
file(REMOVE_RECURSE ${prefix})
