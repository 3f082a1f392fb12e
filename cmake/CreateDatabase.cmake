# Builds a Drawscope database file from the SQL scripts in SCRIPTS_DIR.
#   cmake -DISQL=/usr/bin/isql-fb -DSCRIPTS_DIR=db -DDATABASE=data/DRAWSCOPE.FDB
#         [-DSETTINGS=data/drawscope.conf]
#         [-DIMPORTER=drawscope-import -DIMPORTS="Lottery name=history.csv|..."]
#         -P CreateDatabase.cmake
# An existing database file is never touched. The file is built under a temporary name and
# renamed at the end, so an interrupted build leaves no half-made database behind.
foreach(var ISQL SCRIPTS_DIR DATABASE)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "CreateDatabase.cmake: ${var} is not set")
    endif()
endforeach()

get_filename_component(db_dir "${DATABASE}" DIRECTORY)
file(MAKE_DIRECTORY "${db_dir}")

if(DEFINED SETTINGS AND NOT EXISTS "${SETTINGS}")
    # Embedded access does not check the password, but the installation keeps one as a setting
    # so that a switch to a server needs no new build.
    file(WRITE "${SETTINGS}" "[database]\npassword=masterkey\n")
    file(CHMOD "${SETTINGS}" PERMISSIONS OWNER_READ OWNER_WRITE)
endif()

if(EXISTS "${DATABASE}")
    return()
endif()

set(partial "${DATABASE}.partial")
file(REMOVE "${partial}")
file(GLOB scripts "${SCRIPTS_DIR}/*.sql")
list(SORT scripts)
set(driver "${DATABASE}.create.sql")
# One database page is one page of the operating system: Linux may stop a write that spans
# several when the process is killed, and a page written in part is one that the engine can
# neither trust nor detect. A write of one page is whole or absent.
file(WRITE "${driver}" "SET SQL DIALECT 3;\nCREATE DATABASE '${partial}' USER 'SYSDBA' PAGE_SIZE 4096 DEFAULT CHARACTER SET UTF8;\n")
foreach(script IN LISTS scripts)
    file(APPEND "${driver}" "INPUT '${script}';\n")
endforeach()
file(APPEND "${driver}" "COMMIT;\nEXIT;\n")

execute_process(COMMAND "${ISQL}" -q -b -e -ch UTF8 -i "${driver}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE "${driver}")
if(NOT rc EQUAL 0 OR err MATCHES "Statement failed|SQLSTATE")
    file(REMOVE "${partial}")
    message(FATAL_ERROR "Creating ${DATABASE} failed:\n${out}\n${err}")
endif()
# Draw histories go in before the file gets its final name, so that a failed import leaves
# no database behind and the next build tries again.
if(DEFINED IMPORTS AND NOT IMPORTS STREQUAL "")
    string(REPLACE "|" ";" imports "${IMPORTS}")
    foreach(entry IN LISTS imports)
        string(FIND "${entry}" "=" eq)
        string(SUBSTRING "${entry}" 0 ${eq} lottery)
        math(EXPR start "${eq} + 1")
        string(SUBSTRING "${entry}" ${start} -1 csv)
        message(STATUS "Importing ${csv} into ${lottery}")
        execute_process(COMMAND "${IMPORTER}" --lottery "${lottery}" --database "${partial}" "${csv}"
                        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
        if(NOT rc EQUAL 0)
            file(REMOVE "${partial}")
            message(FATAL_ERROR "Importing ${csv} failed:\n${out}\n${err}")
        endif()
    endforeach()
endif()
file(RENAME "${partial}" "${DATABASE}")
