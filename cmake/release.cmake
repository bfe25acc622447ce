# Makes the release in OUTPUT_DIR: ZIP_NAME, holding FILES in the order given
# ('|' between them, each "PATH=SOURCE", PATH its place in the ZIP) under
# the one folder FOLDER; the test kit KIT_ZIP_NAME, holding KIT_FILES so
# under KIT_FOLDER; the source of the commit checked out, SOURCE_NAME, a
# .tar.gz of the files git holds under the folder FOLDER; and SHA256SUMS
# for the ZIPs, the source and each program (.exe) and script (.cmd) of
# either ZIP, named by its path in the ZIP, so that the sums check them
# where the ZIPs unpack beside SHA256SUMS. The same commit gives the same
# bytes whoever builds it, wherever, whenever: every entry has the commit's
# time (or SOURCE_DATE_EPOCH's) and the same permissions, and a ZIP holds
# no owner, no other times and no entries of folders.
#
# A tree unpacked from the source archive is no git checkout: the commit's
# time comes from cmake/commit-time, which git wrote into the archive, and
# there is no source archive to make, since the tree is one.
#
#   cmake -DSOURCE_DIR=... -DOUTPUT_DIR=... -DZIP_NAME=... -DFOLDER=... "-DFILES=a=...|b=..."
#         -DKIT_ZIP_NAME=... -DKIT_FOLDER=... "-DKIT_FILES=..." -DSOURCE_NAME=... -P release.cmake
cmake_minimum_required(VERSION 3.21)

execute_process(COMMAND git -C ${SOURCE_DIR} rev-parse --show-toplevel
    OUTPUT_VARIABLE toplevel OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result ERROR_QUIET)
get_filename_component(source_real ${SOURCE_DIR} REALPATH)
set(checkout FALSE)
if(result EQUAL 0)
    get_filename_component(toplevel ${toplevel} REALPATH)
    if(toplevel STREQUAL source_real)
        set(checkout TRUE)
    endif()
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch $ENV{SOURCE_DATE_EPOCH})
elseif(checkout)
    execute_process(COMMAND git -C ${SOURCE_DIR} log -1 --format=%ct
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE)
elseif(EXISTS ${SOURCE_DIR}/cmake/commit-time)
    file(STRINGS ${SOURCE_DIR}/cmake/commit-time epoch LIMIT_COUNT 1)
else()
    message(FATAL_ERROR "release: ${SOURCE_DIR} is no git checkout; set SOURCE_DATE_EPOCH to the time of its commit")
endif()
if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "release: '${epoch}' is no time in seconds since 1970; set SOURCE_DATE_EPOCH to the time of the commit")
endif()
# A ZIP cannot hold a time before 1980.
if(epoch LESS 315532800)
    set(epoch 315532800)
endif()

find_program(ZIP zip)
if(NOT ZIP)
    message(FATAL_ERROR "release: zip is not installed (Debian: apt-get install zip)")
endif()

# Makes OUTPUT_DIR/zip_name of the files ('|' between them) under the
# folder; the paths of its entries in names_var.
function(make_zip zip_name folder files names_var)
    string(REPLACE "|" ";" files "${files}")
    set(stage ${OUTPUT_DIR}/release-files)
    file(REMOVE_RECURSE ${stage})
    file(MAKE_DIRECTORY ${stage}/${folder})
    set(names)
    foreach(file IN LISTS files)
        string(REGEX REPLACE "=.*" "" name "${file}")
        string(REGEX REPLACE "^[^=]*=" "" source "${file}")
        get_filename_component(dir ${name} DIRECTORY)
        get_filename_component(source_name ${source} NAME)
        get_filename_component(name_only ${name} NAME)
        if(NOT source_name STREQUAL name_only)
            message(FATAL_ERROR "release: ${source} cannot be ${name} in the ZIP")
        endif()
        file(COPY ${source} DESTINATION ${stage}/${folder}/${dir} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
        list(APPEND names ${folder}/${name})
    endforeach()
    execute_process(COMMAND touch -d @${epoch} ${names} WORKING_DIRECTORY ${stage} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "release: cannot set the files' time")
    endif()

    # zip adds to an archive that is there, so the old one goes first; -X
    # leaves out owners and extra times, -D the entries of folders (whose
    # times would vary), and TZ fixes the local time it stores.
    set(zip ${OUTPUT_DIR}/${zip_name})
    file(REMOVE ${zip})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP} -X -D -9 -q ${zip} ${names}
        WORKING_DIRECTORY ${stage} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "release: zip failed")
    endif()
    set(${names_var} ${names} PARENT_SCOPE)
endfunction()

# The sums of the programs and scripts of a ZIP, as they lie unpacked.
function(append_sums names sums_var)
    set(sums ${${sums_var}})
    foreach(name IN LISTS names)
        if(name MATCHES "\\.(exe|cmd)$")
            file(SHA256 ${OUTPUT_DIR}/release-files/${name} hash)
            string(APPEND sums "${hash}  ${name}\n")
        endif()
    endforeach()
    set(${sums_var} "${sums}" PARENT_SCOPE)
endfunction()

make_zip(${ZIP_NAME} ${FOLDER} "${FILES}" names)
file(SHA256 ${OUTPUT_DIR}/${ZIP_NAME} hash)
set(sums "${hash}  ${ZIP_NAME}\n")
append_sums("${names}" sums)
make_zip(${KIT_ZIP_NAME} ${KIT_FOLDER} "${KIT_FILES}" kit_names)
file(SHA256 ${OUTPUT_DIR}/${KIT_ZIP_NAME} hash)
string(APPEND sums "${hash}  ${KIT_ZIP_NAME}\n")
append_sums("${kit_names}" sums)
file(REMOVE_RECURSE ${OUTPUT_DIR}/release-files)

# The source: git's own archive of the commit, whose entries have its time
# and fixed modes, compressed with no name and no time of its own.
set(source ${OUTPUT_DIR}/${SOURCE_NAME})
file(REMOVE ${source})
if(checkout)
    execute_process(COMMAND git -C ${SOURCE_DIR} -c core.autocrlf=false archive --format=tar --prefix=${FOLDER}/ HEAD
        COMMAND gzip -n -9
        OUTPUT_FILE ${source} RESULTS_VARIABLE results)
    if(NOT results STREQUAL "0;0")
        message(FATAL_ERROR "release: git archive failed")
    endif()
    file(SHA256 ${source} hash)
    string(APPEND sums "${hash}  ${SOURCE_NAME}\n")
    message(STATUS "release: ${OUTPUT_DIR}/${ZIP_NAME}, ${KIT_ZIP_NAME}, ${SOURCE_NAME} and SHA256SUMS")
else()
    message(STATUS "release: ${OUTPUT_DIR}/${ZIP_NAME}, ${KIT_ZIP_NAME} and SHA256SUMS; "
        "no ${SOURCE_NAME}, since ${SOURCE_DIR} is no git checkout but such a source")
endif()
file(WRITE ${OUTPUT_DIR}/SHA256SUMS "${sums}")
