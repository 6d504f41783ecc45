# The record peer: small C# programs of our own, built with mono's compiler against the record
# classes in an assembly named "Assembly-CSharp" (the name the record files carry). The tests and
# the benchmark that compare the app's records with the peer's need mono; without it they are
# left out and configuring says so. BB_PEER tells whether they are built. scripts/packages.txt
# installs mono, so ./test.sh and CI always run them; -DBB_MONO=OFF leaves them out by choice.
find_program(BB_MCS mcs)
find_program(BB_MONO mono)
if(BB_MCS AND BB_MONO)
  set(BB_PEER ON)
else()
  set(BB_PEER OFF)
  message(WARNING "mono's compiler (mcs) or runtime (mono) is not there (BB_MCS, BB_MONO), so the record peer tests "
                  "(peer_tests, the Peer* tests of storage_tests and studio_tests) and records_bench "
                  "are left out; CTest lists peer_tests_need_mono as not run. To run them, install the "
                  "Debian packages mono-mcs and mono-runtime (scripts/setup.sh installs everything in "
                  "scripts/packages.txt) and configure again.")
endif()

# bb_peer_program(<target> <program.cs> <exe name> <user> <macro> [extra mcs flags...]): builds
# the record classes and the program into the current build folder (<target> builds both,
# before <user>), and tells <user> where mono (BB_MONO) and the program (<macro>) are.
function(bb_peer_program target source exe user macro)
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
  add_dependencies(${user} ${target})
  target_compile_definitions(${user} PRIVATE BB_MONO="${BB_MONO}" ${macro}="${dir}/${exe}")
endfunction()
