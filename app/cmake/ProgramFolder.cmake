# Lays out the data side of the program folder FOLDER from the sources in SOURCE.
file(MAKE_DIRECTORY ${FOLDER}/Userlib ${FOLDER}/Data ${FOLDER}/Language)
if(EXISTS ${SOURCE}/Language)
  file(COPY ${SOURCE}/Language/ DESTINATION ${FOLDER}/Language)
endif()
foreach(documents Help Guide)
  if(EXISTS ${SOURCE}/${documents})
    file(COPY ${SOURCE}/${documents}/ DESTINATION ${FOLDER}/${documents})
  endif()
endforeach()

# What the installer writes: the version the status line and the about box
# show, and every language offered. A file already there holds the user's
# settings and is kept.
if(NOT EXISTS ${FOLDER}/Version.ini)
  set(text "[Version]\r\nAboutVersion=1.0.01\r\n")
  foreach(language Chinese English German Italian Japanese Korean French Portuguese Russian Spanish)
    string(APPEND text "${language}=1\r\n")
  endforeach()
  file(WRITE ${FOLDER}/Version.ini.new "${text}")
  file(RENAME ${FOLDER}/Version.ini.new ${FOLDER}/Version.ini)
endif()
