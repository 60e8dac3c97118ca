# The Qt-free cores: shared by the program build and the sanitizer build of the fuzz targets.
add_library(lintavo_frame_core STATIC
  ${LINTAVO_SRC}/frame/ErrorCode.cpp
  ${LINTAVO_SRC}/frame/MessageLevel.cpp
  ${LINTAVO_SRC}/frame/LogEntry.cpp
)
target_include_directories(lintavo_frame_core PUBLIC ${LINTAVO_SRC})

add_library(lintavo_numeric STATIC
  ${LINTAVO_SRC}/numeric/OutputFormat.cpp
  ${LINTAVO_SRC}/numeric/Utf.cpp
  ${LINTAVO_SRC}/numeric/ParserMsg.cpp
  ${LINTAVO_SRC}/numeric/FunctionRegistry.cpp
  ${LINTAVO_SRC}/numeric/DParser.cpp
  ${LINTAVO_SRC}/numeric/VectorMath.cpp
  ${LINTAVO_SRC}/numeric/Functions.cpp
  ${LINTAVO_SRC}/numeric/FunctionsArithmetic.cpp
  ${LINTAVO_SRC}/numeric/FunctionsStatistics.cpp
  ${LINTAVO_SRC}/numeric/FunctionsChess.cpp
)
target_include_directories(lintavo_numeric PUBLIC ${LINTAVO_SRC})
target_link_libraries(lintavo_numeric PUBLIC lintavo_frame_core)

# The clock and the numbers made from its ticks, a library of its own: what reads the time needs
# neither the port's backends nor the bench.
add_library(lintavo_clock STATIC
  ${LINTAVO_SRC}/port/Clock.cpp
  ${LINTAVO_SRC}/port/TickNumbers.cpp
)
target_include_directories(lintavo_clock PUBLIC ${LINTAVO_SRC})

add_library(lintavo_port STATIC
  ${LINTAVO_SRC}/port/RS232.cpp
  ${LINTAVO_SRC}/port/SleepSpin.cpp
  ${LINTAVO_SRC}/port/RealTime.cpp
  ${LINTAVO_SRC}/port/PortIo.cpp
  ${LINTAVO_SRC}/port/PortErrors.cpp
  ${LINTAVO_SRC}/port/DirectPortIo.cpp
  ${LINTAVO_SRC}/port/TtyPortIo.cpp
  ${LINTAVO_SRC}/port/AdapterSpeed.cpp
  ${LINTAVO_SRC}/port/TtyHolder.cpp
  ${LINTAVO_SRC}/port/SimBench.cpp
  ${LINTAVO_SRC}/port/BenchCircuits.cpp
  ${LINTAVO_SRC}/port/PortDevices.cpp
)
target_include_directories(lintavo_port PUBLIC ${LINTAVO_SRC})
target_link_libraries(lintavo_port PUBLIC lintavo_frame_core lintavo_clock)


add_library(lintavo_instruments STATIC
  ${LINTAVO_SRC}/instruments/BusyLoop.cpp
  ${LINTAVO_SRC}/instruments/Probe.cpp
  ${LINTAVO_SRC}/instruments/Generator.cpp
  ${LINTAVO_SRC}/instruments/Morse.cpp
  ${LINTAVO_SRC}/instruments/Measurements.cpp
  ${LINTAVO_SRC}/instruments/ProbeFile.cpp
  ${LINTAVO_SRC}/instruments/ProbeVcd.cpp
  ${LINTAVO_SRC}/instruments/ProbeView.cpp
)
target_include_directories(lintavo_instruments PUBLIC ${LINTAVO_SRC})
target_link_libraries(lintavo_instruments PUBLIC lintavo_port lintavo_numeric lintavo_files)

# Reports and their history, and the text escapes of the log and the options file; the dialog
# itself is a window of the frame library.
add_library(lintavo_messages STATIC
  ${LINTAVO_SRC}/frame/Msg.cpp
  ${LINTAVO_SRC}/frame/MessageSounds.cpp
  ${LINTAVO_SRC}/frame/TextEscape.cpp
)
target_include_directories(lintavo_messages PUBLIC ${LINTAVO_SRC})
target_link_libraries(lintavo_messages PUBLIC lintavo_frame_core lintavo_numeric)

# The file layer: the program's folders, the file routines and TFile; the log written through it;
# and the command-line parameters, which look for the files they are given.
set(LINTAVO_COMPANY "Morbek" CACHE STRING "The maker's name in the version record and the user folder")
set(LINTAVO_INTERNAL_NAME "Lintavo")
set(LINTAVO_RELEASE "" CACHE STRING "Release name shown in the about box")
set(LINTAVO_WEB "" CACHE STRING "The product's web folder, ending with /")
# The update check fetches from it and sends the user's browser there: HTTPS only, except a
# server on this machine for trying a build.
if(LINTAVO_WEB AND NOT LINTAVO_WEB MATCHES "^(https://|http://127\\.0\\.0\\.1[:/]|http://localhost[:/])")
  message(FATAL_ERROR "LINTAVO_WEB must be an https:// address (plain http only for 127.0.0.1 or localhost): ${LINTAVO_WEB}")
endif()
if(LINTAVO_WEB AND NOT LINTAVO_WEB MATCHES "/$")
  set(LINTAVO_WEB "${LINTAVO_WEB}/")
endif()
configure_file(${LINTAVO_SRC}/frame/ProjectConstants.h.in ${CMAKE_BINARY_DIR}/generated/frame/ProjectConstants.h @ONLY)
add_library(lintavo_files STATIC
  ${LINTAVO_SRC}/frame/ProjectInfo.cpp
  ${LINTAVO_SRC}/frame/Files.cpp
  ${LINTAVO_SRC}/frame/FileOps.cpp
  ${LINTAVO_SRC}/frame/File.cpp
  ${LINTAVO_SRC}/frame/TempCopies.cpp
  ${LINTAVO_SRC}/frame/Params.cpp
  ${LINTAVO_SRC}/frame/Log.cpp
)
target_include_directories(lintavo_files PUBLIC ${LINTAVO_SRC} PRIVATE ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(lintavo_files PUBLIC lintavo_messages)

# Durations, dates and times read from text; an impossible date is reported.
add_library(lintavo_input_format STATIC
  ${LINTAVO_SRC}/numeric/InputFormat.cpp
)
target_include_directories(lintavo_input_format PUBLIC ${LINTAVO_SRC})
target_link_libraries(lintavo_input_format PUBLIC lintavo_messages lintavo_numeric)

# The options file: its in-memory model, text forms and the watch list of changed files.
add_library(lintavo_options STATIC
  ${LINTAVO_SRC}/options/RWFile.cpp
  ${LINTAVO_SRC}/options/WatchList.cpp
  ${LINTAVO_SRC}/options/IniTextForms.cpp
  ${LINTAVO_SRC}/options/DIniFile.cpp
  ${LINTAVO_SRC}/options/DIniFileRW.cpp
)
target_include_directories(lintavo_options PUBLIC ${LINTAVO_SRC})
target_link_libraries(lintavo_options PUBLIC lintavo_files lintavo_input_format lintavo_numeric)

# The settings every program of the family shares: the global options, the run statistics, the
# common settings of the options file, and the names menu pictures are looked up under.
add_library(lintavo_common_core STATIC
  ${LINTAVO_SRC}/frame/GlobalOptions.cpp
  ${LINTAVO_SRC}/frame/RunStatistics.cpp
  ${LINTAVO_SRC}/frame/CommonSettings.cpp
  ${LINTAVO_SRC}/frame/MenuPictureNames.cpp
)
target_include_directories(lintavo_common_core PUBLIC ${LINTAVO_SRC})
target_link_libraries(lintavo_common_core PUBLIC lintavo_options lintavo_clock)

# The device in use and the user's choice of it, with the device options of the options file.
add_library(lintavo_device_session STATIC
  ${LINTAVO_SRC}/port/DeviceSession.cpp
  ${LINTAVO_SRC}/port/DeviceOptions.cpp
)
target_include_directories(lintavo_device_session PUBLIC ${LINTAVO_SRC})
target_link_libraries(lintavo_device_session PUBLIC lintavo_port lintavo_options lintavo_messages)
