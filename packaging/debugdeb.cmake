# Run by CPack after it has made the packages. CPack's debug package lists its file in md5sums
# under the build folder's path instead of its path in the package, has no documentation folder,
# and keeps the program's mode on the debug file; this rebuilds it with the right sums, a debug
# file that is data (mode 0644) and, as Debian's own debug packages have, its documentation folder
# as a link to the program's. dpkg-deb gives it the release's time, as CPack does
# (SOURCE_DATE_EPOCH, from cpackproject.cmake.in).
foreach(ddeb IN LISTS CPACK_PACKAGE_FILES)
    if(NOT ddeb MATCHES "-dbgsym_[^/]*\\.ddeb$")
        continue()
    endif()
    get_filename_component(work "${ddeb}" DIRECTORY)
    set(work "${work}/_mend_dbgsym")
    file(REMOVE_RECURSE "${work}")
    execute_process(COMMAND dpkg-deb --raw-extract "${ddeb}" "${work}" COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB_RECURSE debug_files "${work}/usr/lib/debug/*.debug")
    if(debug_files)
        file(CHMOD ${debug_files} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
    file(GLOB_RECURSE files RELATIVE "${work}" "${work}/usr/*")
    list(SORT files)
    set(sums "")
    foreach(f IN LISTS files)
        if(NOT IS_SYMLINK "${work}/${f}")
            file(MD5 "${work}/${f}" sum)
            string(APPEND sums "${sum}  ${f}\n")
        endif()
    endforeach()
    file(WRITE "${work}/DEBIAN/md5sums" "${sums}")
    file(MAKE_DIRECTORY "${work}/usr/share/doc")
    file(CREATE_LINK tinctor "${work}/usr/share/doc/tinctor-dbgsym" SYMBOLIC)
    execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build "${work}" "${ddeb}"
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${work}")
endforeach()
