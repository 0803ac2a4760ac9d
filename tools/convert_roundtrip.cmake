# The tool turns the demo picture into a raw "YUYV" file of another size,
# back into a picture, and refuses a pair the library does not serve.
# RUNNER, when given, is the command the tool runs under (an emulator).
separate_arguments(runner UNIX_COMMAND "${RUNNER}")
set(TOOL ${runner} ${TOOL})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${TOOL} demo --out ${WORK} OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "demo failed")
endif()
execute_process(COMMAND ${TOOL} convert --in ${WORK}/pattern.ppm --out ${WORK}/small.yuyv
                        --to YUYV --out-size 320x180 --filter smooth RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ppm to yuyv failed")
endif()
file(SIZE ${WORK}/small.yuyv size)
if(NOT size EQUAL 115200)
  message(FATAL_ERROR "small.yuyv holds ${size} bytes, expected 320 x 180 x 2")
endif()
execute_process(COMMAND ${TOOL} convert --in ${WORK}/small.yuyv --from YUYV --in-size 320x180
                        --out ${WORK}/small.ppm RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "yuyv to ppm failed")
endif()
file(READ ${WORK}/small.ppm head LIMIT 15)
if(NOT head MATCHES "^P6\n320 180\n255\n")
  message(FATAL_ERROR "small.ppm has a wrong header")
endif()
execute_process(COMMAND ${TOOL} convert --in ${WORK}/small.yuyv --from YUYV --in-size 320x180
                        --out ${WORK}/refused.raw --to GRAY RESULT_VARIABLE rc ERROR_QUIET)
if(rc EQUAL 0)
  message(FATAL_ERROR "YUYV to GRAY should be refused")
endif()
