# `format` rewrites every .h and .cpp under src/, tests/ and bench/ as
# .clang-format says; tools/check-format.sh checks the same files.
find_program(VELTO_CLANG_FORMAT clang-format)
if(VELTO_CLANG_FORMAT)
    add_custom_target(format
        COMMAND ${CMAKE_COMMAND} -E env CLANG_FORMAT=${VELTO_CLANG_FORMAT}
            ${PROJECT_SOURCE_DIR}/tools/check-format.sh --fix
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        COMMENT "Formatting src/, tests/ and bench/ with clang-format"
        VERBATIM)
endif()
