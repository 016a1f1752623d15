# A headless bot run recorded with --record and played back with --replay reaches the same state:
# the same summary apart from wall times, a byte-identical settings file, and every state digest
# of the recording matched. A cut-off copy and one from another version are refused clearly.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(args --headless --bot --levels 3)
# The bot's mistakes make crashes, continues and restarts part of the run, when the game has them.
execute_process(COMMAND "${TARVIK}" --help OUTPUT_VARIABLE help)
if(help MATCHES "--bot-mistakes")
  list(APPEND args --bot-mistakes 0.1)
endif()

execute_process(COMMAND "${TARVIK}" ${args} --data-dir "${WORK}/recorded" --record "${WORK}/run.replay"
                RESULT_VARIABLE status OUTPUT_VARIABLE recorded ERROR_VARIABLE err TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the recorded run exited with ${status}\n${err}")
endif()
execute_process(COMMAND "${TARVIK}" --replay "${WORK}/run.replay" --data-dir "${WORK}/replayed"
                RESULT_VARIABLE status OUTPUT_VARIABLE replayed ERROR_VARIABLE err TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the replay exited with ${status}\n${err}")
endif()

# Wall times and memory differ from run to run; everything else must not.
function(without_wall_times text out)
  string(REGEX REPLACE "\"(wall_seconds|speed|logic_us_[a-z0-9]+|rss_kb_[a-z]+)\":[0-9.e+-]+,?" "" text "${text}")
  string(STRIP "${text}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
without_wall_times("${recorded}" recorded)
without_wall_times("${replayed}" replayed)
if(NOT recorded STREQUAL replayed OR recorded STREQUAL "")
  message(FATAL_ERROR "the summaries differ:\nrecorded: ${recorded}\nreplayed: ${replayed}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/recorded/settings.json"
                        "${WORK}/replayed/settings.json" RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the settings files differ")
endif()

# A copy cut off after its 100th frame (as a run that died leaves it) replays those frames; a
# damaged copy and one from another version are refused.
file(STRINGS "${WORK}/run.replay" lines)
list(SUBLIST lines 0 101 cut)
list(JOIN cut "\n" cut)
file(WRITE "${WORK}/cut.replay" "${cut}\n{\"dt\":0.0")
list(GET lines 0 header)
list(SUBLIST lines 1 -1 rest)
list(JOIN rest "\n" rest)
string(REPLACE "\"game\":\"" "\"game\":\"9" other "${header}")
file(WRITE "${WORK}/other.replay" "${other}\n${rest}\n")
file(WRITE "${WORK}/damaged.replay" "${header}\n{\"dt\":0.1,\"in\":[[\"down\",1]]}\n${rest}\n")
foreach(case "cut;0;ends after 100 frames without its end line.*matched its recording over 100 frames"
             "other;2;recorded by Tarvik 9" "damaged;2;line 2: a pointer event")
  list(GET case 0 name)
  list(GET case 1 expectedStatus)
  list(GET case 2 expected)
  execute_process(COMMAND "${TARVIK}" --replay "${WORK}/${name}.replay" --data-dir "${WORK}/${name}"
                  RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 60)
  if(NOT status EQUAL expectedStatus OR NOT err MATCHES "${expected}")
    message(FATAL_ERROR "the ${name} replay: exit ${status} (expected ${expectedStatus}), "
                        "no \"${expected}\" in\n${err}")
  endif()
endforeach()
message(STATUS "replayed: ${replayed}")
