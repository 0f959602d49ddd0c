# Packages a hexinit build as .tar.gz with SOURCE_DATE_EPOCH set, as a
# distribution that dates its packages itself sets it, and fails unless
# every file in the archive has that date rather than the changelog's.
#
#   cmake -DBUILD=<build folder> -DWORK=<scratch folder> -P check_given_date.cmake

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/archive_dates.cmake)

# 2001-09-09 01:46:40 UTC: a time of day, not a midnight, and years before
# any entry of the changelog.
set(given_epoch 1000000000)
set(given_time "2001-09-09 01:46:40")

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
run(${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${given_epoch} ${CMAKE_CPACK_COMMAND} -G TGZ -B ${WORK}/packages
    WORKING_DIRECTORY ${BUILD})
file(GLOB package ${WORK}/packages/*.tar.gz)
if(NOT package)
  message(FATAL_ERROR "cpack made no .tar.gz in ${WORK}/packages")
endif()
check_archive_dates(${package} ${WORK}/contents "${given_time}" "the SOURCE_DATE_EPOCH it was given")
message(STATUS "${package}: every file dated ${given_time}, as SOURCE_DATE_EPOCH asked")
