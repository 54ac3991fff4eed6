# The layering rule over cmake/Layers.txt, usable from a configure step and as
# a script (cmake -DVELTO_LAYERS=<table> -DVELTO_EDGES=<file> -P LayerCheck.cmake),
# so that a test can feed it a dependency list with a back edge.

# velto_layer_rank(<table> <library> <out-rank> <out-ui>): the row of the
# library's folder (-1 when the library is not one of ours) and whether it is
# a ui/ library. Libraries are named velto_<folder> and velto_<folder>_ui; the
# program and the composition root count as "app".
function(velto_layer_rank table lib out_rank out_ui)
    file(STRINGS "${table}" rows REGEX "^[a-z]")
    set(name "${lib}")
    set(ui FALSE)
    if(name STREQUAL "veltocms")
        set(name "velto_app")
        set(ui TRUE)
    endif()
    if(name MATCHES "^velto_(.+)_ui$")
        set(name "${CMAKE_MATCH_1}")
        set(ui TRUE)
    elseif(name MATCHES "^velto_(.+)$")
        set(name "${CMAKE_MATCH_1}")
    else()
        set(name "")
    endif()
    if(name STREQUAL "app")
        set(ui TRUE)
    endif()
    list(FIND rows "${name}" rank)
    set(${out_rank} ${rank} PARENT_SCOPE)
    set(${out_ui} ${ui} PARENT_SCOPE)
endfunction()

# velto_layer_violations(<table> <edges> <out>): edges are "from>to" pairs of
# library names; out lists the pairs that break the rule.
function(velto_layer_violations table edges out)
    set(bad "")
    foreach(edge ${edges})
        string(REPLACE ">" ";" pair "${edge}")
        list(GET pair 0 from)
        list(GET pair 1 to)
        velto_layer_rank("${table}" "${from}" from_rank from_ui)
        velto_layer_rank("${table}" "${to}" to_rank to_ui)
        if(from_rank LESS 0 OR to_rank LESS 0)
            continue()
        endif()
        if(to_ui AND NOT from_ui)
            list(APPEND bad "${edge}")
        elseif(to_rank GREATER from_rank)
            list(APPEND bad "${edge}")
        elseif(to_rank EQUAL from_rank AND (to_ui OR NOT from_ui) AND NOT from STREQUAL "veltocms")
            # Within one folder only its ui/ library may reach its logic library.
            list(APPEND bad "${edge}")
        endif()
    endforeach()
    set(${out} "${bad}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND VELTO_EDGES)
    file(STRINGS "${VELTO_EDGES}" edges REGEX ">")
    velto_layer_violations("${VELTO_LAYERS}" "${edges}" bad)
    if(bad)
        message(FATAL_ERROR "Back edges against ${VELTO_LAYERS}: ${bad}")
    endif()
    message(STATUS "layers ok")
endif()
