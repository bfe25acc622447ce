# Makes the release in OUTPUT_DIR: ZIP_NAME, holding FILES in the order given
# ('|' between them, each "PATH=SOURCE", PATH its place in the ZIP) under
# the one folder FOLDER; the test kit KIT_ZIP_NAME, holding KIT_FILES so
# under KIT_FOLDER; and SHA256SUMS for the two ZIPs and each .exe among
# FILES, named by its path in the ZIP, so that the sums check them where
# the ZIP unpacks beside SHA256SUMS. The same commit gives the same bytes
# whoever builds it, wherever, whenever: every entry has the commit's time
# (or SOURCE_DATE_EPOCH's) and the same permissions, and a ZIP holds no
# owner, no other times and no entries of folders.
#
#   cmake -DSOURCE_DIR=... -DOUTPUT_DIR=... -DZIP_NAME=... -DFOLDER=... "-DFILES=a=...|b=..."
#         -DKIT_ZIP_NAME=... -DKIT_FOLDER=... "-DKIT_FILES=..." -P release.cmake
cmake_minimum_required(VERSION 3.21)

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
    execute_process(COMMAND git -C ${SOURCE_DIR} log -1 --format=%ct
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result ERROR_QUIET)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "release: ${SOURCE_DIR} is no git checkout; set SOURCE_DATE_EPOCH to the time of its commit")
    endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "release: '${epoch}' is no time in seconds since 1970")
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

make_zip(${ZIP_NAME} ${FOLDER} "${FILES}" names)
file(SHA256 ${OUTPUT_DIR}/${ZIP_NAME} hash)
set(sums "${hash}  ${ZIP_NAME}\n")
foreach(name IN LISTS names)
    if(name MATCHES "\\.exe$")
        file(SHA256 ${OUTPUT_DIR}/release-files/${name} hash)
        string(APPEND sums "${hash}  ${name}\n")
    endif()
endforeach()
make_zip(${KIT_ZIP_NAME} ${KIT_FOLDER} "${KIT_FILES}" kit_names)
file(SHA256 ${OUTPUT_DIR}/${KIT_ZIP_NAME} hash)
string(APPEND sums "${hash}  ${KIT_ZIP_NAME}\n")
file(WRITE ${OUTPUT_DIR}/SHA256SUMS "${sums}")
file(REMOVE_RECURSE ${OUTPUT_DIR}/release-files)
message(STATUS "release: ${OUTPUT_DIR}/${ZIP_NAME}, ${KIT_ZIP_NAME} and SHA256SUMS")
