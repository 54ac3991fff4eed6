# Common compile settings and the two-target-per-subsystem helpers.

add_library(velto_common INTERFACE)
target_compile_features(velto_common INTERFACE cxx_std_20)
target_compile_options(velto_common INTERFACE
    -Wall -Wextra -Wshadow -Wold-style-cast -Wsuggest-override -Wnon-virtual-dtor)
if(VELTO_WERROR)
    target_compile_options(velto_common INTERFACE -Werror)
endif()
target_compile_definitions(velto_common INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CONTEXTLESS_CONNECT
    QT_USE_QSTRINGBUILDER
    QT_NO_KEYWORDS
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_DISABLE_DEPRECATED_BEFORE=0x060400
    QT_DISABLE_DEPRECATED_UP_TO=0x060400)
target_include_directories(velto_common INTERFACE ${PROJECT_SOURCE_DIR}/src)

set_property(GLOBAL PROPERTY VELTO_LOGIC_TARGETS "")

# velto_logic(<sub> SOURCES ... [DEPS ...]): the logic library of a subsystem.
# Logic may use Qt Core and never Widgets; velto_check_layering() enforces it.
function(velto_logic sub)
    cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
    add_library(velto_${sub} STATIC ${A_SOURCES})
    target_link_libraries(velto_${sub} PUBLIC velto_common Qt6::Core ${A_DEPS})
    set_property(GLOBAL APPEND PROPERTY VELTO_LOGIC_TARGETS velto_${sub})
endfunction()

# velto_ui(<sub> SOURCES ... [DEPS ...]): the windows of a subsystem.
function(velto_ui sub)
    cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
    add_library(velto_${sub}_ui STATIC ${A_SOURCES})
    target_link_libraries(velto_${sub}_ui PUBLIC velto_common velto_${sub} Qt6::Widgets ${A_DEPS})
endfunction()

function(_velto_reaches_widgets target out)
    set(seen "")
    set(queue ${target})
    set(found "")
    while(queue)
        list(POP_FRONT queue t)
        if(t IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${t})
        if(t MATCHES "Qt6::(Widgets|WebEngine|Gui)" OR t MATCHES "_ui$")
            set(found ${t})
            break()
        endif()
        if(TARGET ${t})
            get_target_property(type ${t} TYPE)
            get_target_property(deps ${t} INTERFACE_LINK_LIBRARIES)
            if(NOT type STREQUAL "INTERFACE_LIBRARY")
                get_target_property(deps2 ${t} LINK_LIBRARIES)
                if(deps2)
                    list(APPEND deps ${deps2})
                endif()
            endif()
            foreach(d ${deps})
                if(d AND NOT d MATCHES "NOTFOUND" AND NOT d MATCHES "^\\$<")
                    list(APPEND queue ${d})
                endif()
            endforeach()
        endif()
    endwhile()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/LayerCheck.cmake)

function(_velto_targets_below dir out)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    foreach(sub ${subdirs})
        _velto_targets_below("${sub}" more)
        list(APPEND targets ${more})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Fails the configure step on a link against the order of cmake/Layers.txt,
# and when a logic library reaches a GUI module.
function(velto_check_layering)
    _velto_targets_below("${PROJECT_SOURCE_DIR}/src" all)
    set(edges "")
    foreach(t ${all})
        get_target_property(deps ${t} LINK_LIBRARIES)
        foreach(d ${deps})
            if(d MATCHES "^velto_" AND NOT d STREQUAL "velto_common")
                list(APPEND edges "${t}>${d}")
            endif()
        endforeach()
    endforeach()
    velto_layer_violations("${PROJECT_SOURCE_DIR}/cmake/Layers.txt" "${edges}" bad)
    if(bad)
        message(FATAL_ERROR "Links against the order of cmake/Layers.txt: ${bad}")
    endif()

    get_property(targets GLOBAL PROPERTY VELTO_LOGIC_TARGETS)
    foreach(t ${targets})
        _velto_reaches_widgets(${t} hit)
        if(hit)
            message(FATAL_ERROR "Logic library ${t} links ${hit}; windows belong in its ui/ library.")
        endif()
    endforeach()
endfunction()
