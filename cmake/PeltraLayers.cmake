# The layering of the src/ folders (DESIGN.md, section 2): each folder and the folders right below it.
#   platform <- model <- canvas, media <- panels <- editor <- managers <- sharing <- app
#   platform <- LXSystem-sdk <- app
# A folder may use every folder below it, never one above it or beside it (canvas and media do not meet).
# Both the build (peltra_module) and the include scan of the tests read this table.
set(PELTRA_FOLDERS platform model canvas media panels editor managers sharing LXSystem-sdk app)
set(PELTRA_BELOW_platform "")
set(PELTRA_BELOW_model platform)
set(PELTRA_BELOW_canvas model)
set(PELTRA_BELOW_media model)
set(PELTRA_BELOW_panels canvas media)
set(PELTRA_BELOW_editor panels)
set(PELTRA_BELOW_managers editor)
set(PELTRA_BELOW_sharing managers)
set(PELTRA_BELOW_LXSystem-sdk platform)
set(PELTRA_BELOW_app sharing LXSystem-sdk)

# Sets `out` to every folder that `folder` may use.
function(peltra_folders_below folder out)
  set(found "")
  set(pending ${PELTRA_BELOW_${folder}})
  while(pending)
    list(POP_FRONT pending next)
    if(NOT next IN_LIST found)
      list(APPEND found ${next})
      list(APPEND pending ${PELTRA_BELOW_${next}})
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
