# Runs check_include_direction.cmake on a small tree written here, in which
# screens/road/room_list.cpp holds the include of CASE, and checks the verdict: "forward" must
# pass; every other case runs back to screens/hall/ and must fail naming the file and the include.
# Run as: cmake -DCASE=<case> -DCHECK=<check script> -DWORK=<scratch folder> -P include_direction_case.cmake
set(relative_include "#include \"../hall/home_values.h\"")
set(relative_said "screens/road/room_list.cpp includes \"../hall/home_values.h\" (screens/hall/home_values.h)")
set(angle_include "#include <screens/hall/home_values.h>")
set(angle_said "screens/road/room_list.cpp includes <screens/hall/home_values.h> (screens/hall/home_values.h)")
set(rooted_include "#include \"screens/hall/home_values.h\"")
set(rooted_said "screens/road/room_list.cpp includes \"screens/hall/home_values.h\" (screens/hall/home_values.h)")
set(spaced_include "  #  include  \"../hall/home_values.h\"")
set(spaced_said "${relative_said}")
# Every form that runs forward or names no project file.
set(forward_include "#include \"room_rules.h\"
#include \"../game/game_play_screen.h\"
#include <screens/game/round/spin_charge.h>
#include \"models/user.h\"
#include <QString>
#include <nlohmann/json.hpp>
#include \"room_list.moc\"")

if(NOT DEFINED ${CASE}_include)
  message(FATAL_ERROR "no such case: ${CASE}")
endif()
set(src ${WORK}/src)
file(REMOVE_RECURSE ${WORK})
foreach(header screens/hall/home_values.h screens/road/room_rules.h screens/game/game_play_screen.h
               screens/game/round/spin_charge.h models/user.h)
  file(WRITE ${src}/${header} "#pragma once\n")
endforeach()
file(WRITE ${src}/screens/road/room_list.cpp "#include \"screens/road/room_rules.h\"\n${${CASE}_include}\n")

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${src} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(CASE STREQUAL "forward")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the check refused includes that run forward:\n${out}")
  endif()
  return()
endif()
string(FIND "${out}" "${${CASE}_said}, which lies before it on the road" at)
string(FIND "${out}" "1 include(s) run the wrong way" counted)
if(result EQUAL 0 OR at EQUAL -1 OR counted EQUAL -1)
  message(FATAL_ERROR "expected the check to fail on \"${${CASE}_said}\" alone; it said (${result}):\n${out}")
endif()
