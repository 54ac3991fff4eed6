# Precompiled headers: the Qt, standard and GoogleTest headers that nearly
# every file includes are parsed once per build directory, not once per file.
#
# Each set is compiled once, by a small maker target of its own, and every
# other target reuses it (REUSE_FROM). GCC takes a reused header only when
# each macro defined for its maker is defined the same way for the user, and
# no macro the header tests is defined for the user alone; so a maker links
# exactly what all its users link. When the flags do not fit, GCC says so
# (-Winvalid-pch) and reads the headers one by one: slower, never wrong.
#
# Only headers from outside the project belong here: a project header in a
# precompiled set would rebuild everything whenever it changes.
option(VELTO_PCH "Precompile the Qt, standard and GoogleTest headers" ON)

# Qt Core and the standard library: every target.
set(VELTO_PCH_CORE
    <algorithm> <array> <cstdint> <functional> <memory> <optional> <stdexcept> <utility> <vector>
    <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDebug> <QDir> <QFile> <QFileInfo> <QList>
    <QObject> <QPointer> <QString> <QStringList> <QUrl> <QVariant>)

# Windows: the libraries in ui/ and the program.
set(VELTO_PCH_UI ${VELTO_PCH_CORE}
    <QApplication> <QCheckBox> <QCloseEvent> <QComboBox> <QDialog> <QFrame> <QGridLayout>
    <QGuiApplication> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QMouseEvent>
    <QPushButton> <QScreen> <QToolButton> <QVBoxLayout> <QWidget>)

# Tests: GoogleTest on top, with the printers that show Qt's texts in a failing
# comparison (found through the tests' include folder, so the header set names
# no checkout's path); screen tests also QtTest.
set(VELTO_PCH_TEST ${VELTO_PCH_CORE} <gtest/gtest.h> [["support/QtPrinters.h"]])
set(VELTO_PCH_UI_TEST ${VELTO_PCH_UI} <gtest/gtest.h> <QSignalSpy> <QTest> [["support/QtPrinters.h"]])

if(VELTO_PCH)
    # A mismatch costs time, not correctness: keep it a warning under -Werror.
    target_compile_options(velto_common INTERFACE -Wno-error=invalid-pch)
endif()

# velto_pch_maker(<kind> <headers> <libraries...>): the target that compiles
# the header set <kind> with the usage requirements of <libraries>.
function(velto_pch_maker kind headers)
    if(NOT VELTO_PCH)
        return()
    endif()
    set(src ${CMAKE_BINARY_DIR}/pch/${kind}.cpp)
    file(CONFIGURE OUTPUT ${src} CONTENT "// Makes the precompiled headers that other targets reuse.\n")
    add_library(velto_pch_${kind} OBJECT ${src})
    target_link_libraries(velto_pch_${kind} PRIVATE velto_common ${ARGN})
    set_target_properties(velto_pch_${kind} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_precompile_headers(velto_pch_${kind} PRIVATE ${${headers}})
endfunction()

# velto_use_pch(<target> <kind>): <target> reuses the header set <kind>.
function(velto_use_pch target kind)
    if(NOT VELTO_PCH)
        return()
    endif()
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(NOT own AND NOT reused)
        target_precompile_headers(${target} REUSE_FROM velto_pch_${kind})
    endif()
endfunction()

# Gives every compiled target below <dir> that has no header set yet the one
# that fits it: the window set when it reaches a GUI module, else the core set.
# Run once all targets exist, so targets made without velto_logic/velto_ui
# (the program, the benchmarks) are covered too.
function(velto_use_pch_below dir)
    if(NOT VELTO_PCH)
        return()
    endif()
    _velto_targets_below("${dir}" targets)
    foreach(t ${targets})
        get_target_property(type ${t} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            continue()
        endif()
        _velto_reaches_widgets(${t} gui)
        if(gui)
            velto_use_pch(${t} ui)
        else()
            velto_use_pch(${t} core)
        endif()
    endforeach()
endfunction()
