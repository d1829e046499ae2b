# The scripts' shared settings, read as every script reads them.
add_test(NAME scripts.jobs COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/jobs.sh ${CMAKE_SOURCE_DIR})
