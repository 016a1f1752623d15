# require_tools(tool...): finds each program into found_<tool>, or stops the test with the one line a
# developer needs (scripts/setup installs xvfb, xauth, xdotool and python3).
function(require_tools)
  foreach(tool IN LISTS ARGN)
    find_program(found_${tool} ${tool})
    if(NOT found_${tool})
      message(FATAL_ERROR "${tool} not found: run scripts/setup (packages xvfb, xauth, xdotool, python3)")
    endif()
    set(found_${tool} "${found_${tool}}" PARENT_SCOPE)
  endforeach()
endfunction()
