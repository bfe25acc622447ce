# Makes the release in OUTPUT_DIR: ZIP_NAME, holding FILES in the order given
# ('|' between them, each "PATH=SOURCE", PATH its place in the ZIP) under
# the one folder FOLDER, and SHA256SUMS for the ZIP and each .exe among
# FILES, named by its path in the ZIP, so that the sums check them where
# the ZIP unpacks beside SHA256SUMS. The same commit gives the same bytes whoever builds it, wherever,
# whenever: every entry has the commit's time (or SOURCE_DATE_EPOCH's) and
# the same permissions, and the ZIP holds no owner, no other times and no
# entries of folders.
#
#   cmake -DSOURCE_DIR=... -DOUTPUT_DIR=... -DZIP_NAME=... -DFOLDER=... "-DFILES=a=...|b=..." -P release.cmake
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

string(REPLACE "|" ";" files "${FILES}")
set(stage ${OUTPUT_DIR}/release-files)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage}/${FOLDER})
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
    file(COPY ${source} DESTINATION ${stage}/${FOLDER}/${dir} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    list(APPEND names ${FOLDER}/${name})
endforeach()
execute_process(COMMAND touch -d @${epoch} ${names} WORKING_DIRECTORY ${stage} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "release: cannot set the files' time")
endif()

# zip adds to an archive that is there, so the old one goes first; -X
# leaves out owners and extra times, -D the entries of folders (whose times
# would vary), and TZ fixes the local time it stores.
set(zip ${OUTPUT_DIR}/${ZIP_NAME})
file(REMOVE ${zip})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP} -X -D -9 -q ${zip} ${names}
    WORKING_DIRECTORY ${stage} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "release: zip failed")
endif()

file(SHA256 ${zip} hash)
set(sums "${hash}  ${ZIP_NAME}\n")
foreach(name IN LISTS names)
    if(name MATCHES "\\.exe$")
        file(SHA256 ${stage}/${name} hash)
        string(APPEND sums "${hash}  ${name}\n")
    endif()
endforeach()
file(WRITE ${OUTPUT_DIR}/SHA256SUMS "${sums}")
file(REMOVE_RECURSE ${stage})
message(STATUS "release: ${zip} and ${OUTPUT_DIR}/SHA256SUMS")
