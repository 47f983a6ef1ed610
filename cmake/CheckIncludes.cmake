# Every include of the tree's own headers names the header by its folder ("gamecfg/war2ini.h"),
# so that only the exported header folders can find it. The compiler would also find a header
# beside the including file ("session.h") or one reached through "..", and so let an include go
# across the layers the wrong way: such an include is refused here.
#
# cmake -DSOURCES_FILE=<file listing the sources, one a line> [-DSTAMP=<file>] -P CheckIncludes.cmake
file(STRINGS ${SOURCES_FILE} SOURCES)
set(bad "")
foreach(source IN LISTS SOURCES)
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
        # The generated headers are found through the build's own folders.
        if(header MATCHES "^(product\\.h|.*\\.moc|moc_.*\\.cpp|ui_.*\\.h)$")
            continue()
        endif()
        if(NOT header MATCHES "^[A-Za-z0-9_]+/" OR header MATCHES "(^|/)\\.\\.?/")
            string(APPEND bad "  ${source}: #include \"${header}\"\n")
        endif()
    endforeach()
endforeach()
if(bad)
    message(FATAL_ERROR "Includes must name the header by its folder, without . or ..:\n${bad}")
endif()
if(STAMP)
    file(TOUCH ${STAMP})
endif()
