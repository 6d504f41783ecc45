# The record peer: small C# programs of our own, built with mono's compiler against the record
# classes in an assembly named "Assembly-CSharp" (the name the record files carry).
find_program(BB_MCS mcs)
find_program(BB_MONO mono)
if(NOT BB_MCS OR NOT BB_MONO)
  message(FATAL_ERROR "The record peer needs mono's compiler and runtime: install the Debian packages "
                      "mono-mcs and mono-runtime (scripts/setup.sh installs everything in scripts/packages.txt).")
endif()

# bb_peer_program(<target> <program.cs> <exe name> [extra mcs flags...]): builds the record classes
# and the program into the current build folder; <target> builds both.
function(bb_peer_program target source exe)
  set(dir ${CMAKE_CURRENT_BINARY_DIR})
  set(classes ${CMAKE_SOURCE_DIR}/tests/peer/Records.cs)
  add_custom_command(
    OUTPUT ${dir}/Assembly-CSharp.dll
    COMMAND ${BB_MCS} -nologo -target:library -out:${dir}/Assembly-CSharp.dll ${classes}
    DEPENDS ${classes}
    COMMENT "Building the peer's record classes")
  add_custom_command(
    OUTPUT ${dir}/${exe}
    COMMAND ${BB_MCS} -nologo ${ARGN} -r:${dir}/Assembly-CSharp.dll -out:${dir}/${exe} ${source}
    DEPENDS ${source} ${dir}/Assembly-CSharp.dll
    COMMENT "Building ${exe}")
  add_custom_target(${target} ALL DEPENDS ${dir}/${exe})
endfunction()
