# cmake -DINPUT=<file> -DOUTPUT=<file.gz> -P gzip.cmake
# Compressed as Debian wants it: best compression, no name or time stamp in the header, so the
# same text always gives the same bytes.
execute_process(COMMAND gzip -9 -n -c "${INPUT}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "gzip ${INPUT}: ${result}")
endif()
