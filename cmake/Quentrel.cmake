# How every folder of src/ becomes a library and every folder of tests/ a test program.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
# Declarations name only the members they need, so missing initialisers are no mistake here.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers -fPIC)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
    add_compile_options($<$<CXX_COMPILER_ID:GNU>:-fpch-preprocess>
                        "$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")
endif()
find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

function(quentrel_precompiled name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINK;HEADERS")
    add_library(${name} OBJECT EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/precompiled.cpp)
    target_link_libraries(${name} PRIVATE ${arg_LINK})
    target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
endfunction()

set(QUENTREL_CORE_HEADERS <algorithm> <functional> <map> <memory> <optional> <set> <variant> <vector>
    <QCoreApplication> <QDateTime> <QDir> <QHash> <QPointer> <QStringList> <QVariant>)
set(QUENTREL_WIDGET_HEADERS ${QUENTREL_CORE_HEADERS}
    <QApplication> <QBoxLayout> <QDialog> <QKeyEvent> <QLabel> <QLineEdit> <QPainter> <QPushButton> <QTableView>)
quentrel_precompiled(pch_core LINK Qt6::Core HEADERS ${QUENTREL_CORE_HEADERS})
quentrel_precompiled(pch_widgets LINK Qt6::Widgets HEADERS ${QUENTREL_WIDGET_HEADERS})

# Adds every folder below `root` that has a CMakeLists.txt.
function(quentrel_add_folders root)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${root}/CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory(${folder})
    endforeach()
endfunction()

# quentrel_library(name [WIDGETS] [MOC] DEPENDS public... USES private...)
# The sources of this folder and those below it, except a main.cpp. MOC is for a folder that declares a Q_OBJECT.
function(quentrel_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "WIDGETS;MOC" "" "DEPENDS;USES")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp *.h)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC Qt6::Core ${arg_DEPENDS} PRIVATE ${arg_USES})
    set_target_properties(${name} PROPERTIES AUTOMOC ${arg_MOC} AUTOGEN_ORIGIN_DEPENDS OFF)
    if(arg_WIDGETS)
        target_link_libraries(${name} PUBLIC Qt6::Widgets)
        target_precompile_headers(${name} REUSE_FROM pch_widgets)
    else()
        target_precompile_headers(${name} REUSE_FROM pch_core)
    endif()
endfunction()

# quentrel_tests(name [BOTH_ENGINES] DEPENDS ...)
# The program test_<name>, from this folder's sources. With BOTH_ENGINES every test runs again on PostgreSQL.
function(quentrel_tests name)
    if(NOT QUENTREL_TESTS)
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 1 arg "BOTH_ENGINES" "" "DEPENDS")
    file(GLOB sources CONFIGURE_DEPENDS *.cpp)
    add_executable(test_${name} ${sources})
    target_link_libraries(test_${name} PRIVATE test_main ${arg_DEPENDS})
    target_precompile_headers(test_${name} REUSE_FROM pch_tests)
    set(discovery WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
    gtest_discover_tests(test_${name} TEST_PREFIX ${name}. ${discovery})
    if(arg_BOTH_ENGINES)
        gtest_discover_tests(test_${name} TEST_PREFIX postgres.${name}. ${discovery}
                             PROPERTIES ENVIRONMENT QUENTREL_TEST_ENGINE=postgres)
    endif()
endfunction()
