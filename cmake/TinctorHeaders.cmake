# Which headers a library lets its users include. Every library's sources include headers by
# their folder ("gamecfg/linetable.h"), but no target sees the source tree itself: each library
# exports a folder of links to its public headers (and keeps one of its private ones), so a
# target can include only the headers of the libraries it links, and an include that goes across
# the layers the wrong way fails to build.
#
# tinctor_export_headers(<target> [PUBLIC <header>...] [PRIVATE <header>...]), each header named
# by its path in the source tree.
function(tinctor_export_headers target)
    cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
    get_target_property(type ${target} TYPE)
    foreach(scope PUBLIC PRIVATE)
        string(TOLOWER ${scope} kind)
        set(root ${CMAKE_BINARY_DIR}/headers/${target}/${kind})
        # Made anew at every configure, so a header taken out of a list is no longer seen.
        file(REMOVE_RECURSE ${root})
        if(NOT ARG_${scope})
            continue()
        endif()
        foreach(header IN LISTS ARG_${scope})
            set(source ${PROJECT_SOURCE_DIR}/${header})
            if(NOT EXISTS ${source})
                message(FATAL_ERROR "${target}: no header ${header}")
            endif()
            get_filename_component(folder ${root}/${header} DIRECTORY)
            file(MAKE_DIRECTORY ${folder})
            file(CREATE_LINK ${source} ${root}/${header} SYMBOLIC COPY_ON_ERROR)
            if(NOT IS_SYMLINK ${root}/${header})
                # A copy (no links on this file system) is made again when the header changes.
                set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
            endif()
        endforeach()
        if(type STREQUAL "INTERFACE_LIBRARY")
            target_include_directories(${target} INTERFACE ${root})
        else()
            target_include_directories(${target} ${scope} ${root})
        endif()
    endforeach()
endfunction()
