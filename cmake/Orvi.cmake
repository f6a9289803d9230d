# Funções comuns dos alvos do projeto.
#
# orvi_library(<nome> [WIDGETS] [PUBLIC ...] [PRIVATE ...])
#   Biblioteca estática orvi_<nome> (alias orvi::<nome>) com todos os .cpp/.h/.ui/.qrc
#   da pasta atual (não recursivo). A raiz do projeto é o caminho de inclusão.
function(orvi_library name)
    cmake_parse_arguments(A "WIDGETS" "" "PUBLIC;PRIVATE" ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    list(FILTER srcs INCLUDE REGEX "\\.cpp$|\\.h$|\\.ui$|\\.qrc$")
    set(cpps ${srcs})
    list(FILTER cpps INCLUDE REGEX "\\.cpp$")
    if(NOT cpps)
        # Ainda sem código: biblioteca só de cabeçalhos.
        add_library(orvi_${name} INTERFACE)
        add_library(orvi::${name} ALIAS orvi_${name})
        target_include_directories(orvi_${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(orvi_${name} INTERFACE Qt6::Core ${A_PUBLIC})
        return()
    endif()
    add_library(orvi_${name} STATIC ${srcs})
    add_library(orvi::${name} ALIAS orvi_${name})
    target_include_directories(orvi_${name} PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
    set_target_properties(orvi_${name} PROPERTIES AUTOMOC ON AUTORCC ON AUTOUIC ON)
    target_link_libraries(orvi_${name} PUBLIC Qt6::Core ${A_PUBLIC} PRIVATE ${A_PRIVATE})
    if(A_WIDGETS)
        target_link_libraries(orvi_${name} PUBLIC Qt6::Widgets)
        target_precompile_headers(orvi_${name} PRIVATE <QtWidgets> <QtCore>)
    endif()
endfunction()

# orvi_test(<nome> DIRS <pastas> LIBS <bibliotecas>)
#   Um executável GoogleTest por biblioteca, com os .cpp das pastas dadas.
function(orvi_test name)
    cmake_parse_arguments(A "" "" "DIRS;LIBS" ${ARGN})
    set(srcs)
    foreach(d ${A_DIRS})
        file(GLOB s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.qrc)
        list(APPEND srcs ${s})
    endforeach()
    if(NOT srcs)
        return()
    endif()
    add_executable(orvi_tests_${name} ${srcs})
    set_target_properties(orvi_tests_${name} PROPERTIES AUTOMOC ON AUTORCC ON)
    target_link_libraries(orvi_tests_${name} PRIVATE ${A_LIBS} orvi::test_support GTest::gtest
        GTest::gtest_main)
    # Os testes incluem quase todos o gtest e o QtCore: um cabeçalho pré-compilado por executável,
    # que só compensa a partir de alguns arquivos. Os das telas também o QtWidgets.
    list(LENGTH srcs n)
    if(n LESS 8)
    elseif(A_LIBS MATCHES "_forms|platform_ui|Widgets")
        target_precompile_headers(orvi_tests_${name} PRIVATE <gtest/gtest.h> <QtCore> <QtWidgets>)
    else()
        target_precompile_headers(orvi_tests_${name} PRIVATE <gtest/gtest.h> <QtCore>)
    endif()
    gtest_discover_tests(orvi_tests_${name} DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${name})
endfunction()

# orvi_bench(<arquivo sem .cpp> LIBS <bibliotecas>): um programa Google Benchmark.
function(orvi_bench name)
    cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
    add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    target_link_libraries(${name} PRIVATE ${A_LIBS} orvi::test_support benchmark::benchmark)
endfunction()
