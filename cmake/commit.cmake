# The commit the programs are built from, for their version: git's, in a
# checkout (CMake configures again when the checkout moves to another
# commit); in the source archive, the one git wrote into cmake/commit; else
# none. Sets SWITCHLIST_COMMIT (40 hexadecimal digits, or empty) and
# SWITCHLIST_BUILD_VERSION: the project's version and, after a "+", the
# commit's first 12 digits (1.6.0+0123456789ab), or the version alone.
set(SWITCHLIST_COMMIT "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse HEAD
        OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result ERROR_QUIET)
    if(result EQUAL 0)
        set(SWITCHLIST_COMMIT ${commit})
    endif()
    # HEAD, the branch it names, and the packed refs: where git writes a
    # commit made or checked out.
    set(git_paths HEAD packed-refs)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} symbolic-ref -q HEAD
        OUTPUT_VARIABLE ref OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result ERROR_QUIET)
    if(result EQUAL 0)
        list(APPEND git_paths ${ref})
    endif()
    foreach(git_path ${git_paths})
        execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --git-path ${git_path}
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        get_filename_component(path "${path}" ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
        if(EXISTS ${path})
            set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
        endif()
    endforeach()
elseif(EXISTS ${PROJECT_SOURCE_DIR}/cmake/commit)
    file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/commit commit LIMIT_COUNT 1)
    if(commit MATCHES "^[0-9a-f]+$")
        set(SWITCHLIST_COMMIT ${commit})
    endif()
endif()
if(SWITCHLIST_COMMIT MATCHES "^[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]")
    string(SUBSTRING ${SWITCHLIST_COMMIT} 0 12 commit_short)
    set(SWITCHLIST_BUILD_VERSION "${PROJECT_VERSION}+${commit_short}")
else()
    set(SWITCHLIST_COMMIT "")
    set(SWITCHLIST_BUILD_VERSION "${PROJECT_VERSION}")
endif()
