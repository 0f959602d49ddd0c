# Renders the manual page as HTML, for systems without man:
#   cmake -DMANDOC=<mandoc> -DPAGE=<page> -DOUTPUT=<html file> -P render_manual.cmake
execute_process(COMMAND ${MANDOC} -T html ${PAGE} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "mandoc could not render ${PAGE} (status ${result})")
endif()
