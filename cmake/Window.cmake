# The desktop program: the main window on Qt 6 Widgets, with libjpeg for the information page.
# The window is a static library so that the tests drive the very window the program shows.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
if(WIMMELFELD_TESTS)
    find_package(Qt6 REQUIRED COMPONENTS Test)
endif()
find_package(JPEG REQUIRED)
include(GNUInstallDirs)

add_library(wimmelfeld-window STATIC
    HistoryWindow.cpp
    HistoryWindow.h
    HistoryWindow.ui
    Unit1.cpp
    Unit1.h
    Unit1.ui
    resources/resources.qrc
    widgets/CursorTable.cpp
    widgets/CursorTable.h
    widgets/FieldView.cpp
    widgets/FieldView.h
    widgets/JpegDecoder.cpp
    widgets/JpegDecoder.h
    widgets/Shape.cpp
    widgets/Shape.h
)
set_target_properties(wimmelfeld-window PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
# Unit1.h and widgets/ are included from the project root, as the window's definition does.
target_include_directories(wimmelfeld-window PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(wimmelfeld-window
    PUBLIC wimmelfeld::world wimmelfeld::charts Qt6::Widgets
    PRIVATE wimmelfeld::files JPEG::JPEG
)

add_executable(wimmelfeld main.cpp WindowArguments.cpp WindowArguments.h)
target_link_libraries(wimmelfeld PRIVATE wimmelfeld-window wimmelfeld::files)
install(TARGETS wimmelfeld RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
