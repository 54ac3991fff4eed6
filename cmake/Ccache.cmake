# ccache keyed on paths relative to the checkout, so a fresh clone in another
# folder (as CI makes) reuses what an earlier build compiled. Precompiled
# headers need the pch_defines and time_macros sloppiness; each one is a few
# hundred megabytes that every compile using it would hash again, unless the
# inode cache remembers its hash.
find_program(VELTO_CCACHE ccache)
if(VELTO_CCACHE)
    set(_launcher ${CMAKE_COMMAND} -E env
        CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
        CCACHE_NOHASHDIR=true
        CCACHE_INODECACHE=true
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${VELTO_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()
