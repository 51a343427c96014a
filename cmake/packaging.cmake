# The Debian package of zorbix and recfield, as cpack builds it (make package, which then runs
# lintian on it): dependencies worked out from what the programs link, the changelog and
# copyright a package carries, compressed manual pages, no build notes in the binaries.

# Whoever builds the package is its maintainer, named as Debian's tools name them; without
# DEBFULLNAME and DEBEMAIL it is the developers, who have no public address.
set(ZORBIX_DEFAULT_MAINTAINER "The ZORBIX developers <zorbix@localhost>")
if(DEFINED ENV{DEBEMAIL} AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
    if(DEFINED ENV{DEBFULLNAME} AND NOT "$ENV{DEBFULLNAME}" STREQUAL "")
        set(ZORBIX_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
    else()
        set(ZORBIX_MAINTAINER "$ENV{DEBEMAIL}")
    endif()
else()
    set(ZORBIX_MAINTAINER "${ZORBIX_DEFAULT_MAINTAINER}")
endif()

set(package_docs ${PROJECT_BINARY_DIR}/package)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${package_docs}/changelog @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright ${package_docs}/copyright COPYONLY)
if(ZORBIX_MAINTAINER STREQUAL ZORBIX_DEFAULT_MAINTAINER)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/lintian-overrides.in ${package_docs}/lintian/zorbix
        @ONLY)
else()
    file(REMOVE ${package_docs}/lintian/zorbix)
endif()
# gzip -9n, as Debian wants it: the same bytes on every build.
add_custom_command(OUTPUT ${package_docs}/changelog.gz
    COMMAND gzip -9 -n -k -f ${package_docs}/changelog
    DEPENDS ${package_docs}/changelog VERBATIM)
add_custom_target(zorbix_changelog ALL DEPENDS ${package_docs}/changelog.gz)
install(FILES ${package_docs}/changelog.gz ${package_docs}/copyright
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The override goes into the package only: make install has no use for it.
if(EXISTS ${package_docs}/lintian/zorbix)
    install(FILES ${package_docs}/lintian/zorbix DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        COMPONENT package EXCLUDE_FROM_ALL)
endif()

# A stripped install (the package's) keeps no compiler notes: the .comment section only says
# which compiler built the program.
foreach(program zorbix recfield)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
            RESULT_VARIABLE rc)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR \"objcopy could not drop the .comment section of ${program}\")
        endif()
    endif()")
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorbix)
set(CPACK_PACKAGE_VENDOR "The ZORBIX developers")
set(CPACK_PACKAGE_CONTACT "${ZORBIX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "ZORBIX paints the 80 x 25 data-entry screens of RecField database programs:
text, boxes and lines in PC box-drawing characters and field placeholders
bound to the field records. It saves them as .SCR screen files, writes the
BASIC SUB source that redraws them, and renders them as text, ANSI art, HTML
or PNG. recfield makes, lists, checks and repairs RecField databases.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# Depends: what zorbix and recfield link, nothing more.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# PNG pictures open libansilove at run time; everything else works without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libansilove1, man-db")
set(CPACK_STRIP_FILES ON)
# One package of everything, the lintian override included.
set(CPACK_COMPONENTS_ALL Unspecified package)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
# cpack installs what is built; it need not build the tests first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
include(CPack)

# What is installed beside the programs is made with them, so that make install and make
# package (which build only the programs) find it.
add_dependencies(zorbix zorbix_man_pages zorbix_changelog)
