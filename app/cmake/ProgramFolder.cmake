# Lays out the data side of the program folder FOLDER from the sources in
# SOURCE: first its pristine copy PRISTINE as the build makes it, then the
# pieces of FOLDER itself from that copy.
file(MAKE_DIRECTORY ${PRISTINE}/Userlib ${PRISTINE}/Data ${PRISTINE}/Language)
if(EXISTS ${SOURCE}/Language)
  file(COPY ${SOURCE}/Language/ DESTINATION ${PRISTINE}/Language)
endif()

# What the installer writes: the version the status line and the about box
# show, and every language offered.
set(text "[Version]\r\nAboutVersion=1.0.01\r\n")
foreach(language Chinese English German Italian Japanese Korean French Portuguese Russian Spanish)
  string(APPEND text "${language}=1\r\n")
endforeach()
set(written "")
if(EXISTS ${PRISTINE}/Version.ini)
  file(READ ${PRISTINE}/Version.ini written)
endif()
if(NOT written STREQUAL text)
  file(WRITE ${PRISTINE}/Version.ini.new "${text}")
  file(RENAME ${PRISTINE}/Version.ini.new ${PRISTINE}/Version.ini)
endif()

file(MAKE_DIRECTORY ${FOLDER}/Userlib ${FOLDER}/Data ${FOLDER}/Language)
file(COPY ${PRISTINE}/Language/ DESTINATION ${FOLDER}/Language)
foreach(documents Help Guide)
  if(EXISTS ${SOURCE}/${documents})
    file(COPY ${SOURCE}/${documents}/ DESTINATION ${FOLDER}/${documents})
  endif()
endforeach()
# A file already there holds the user's settings and is kept.
if(NOT EXISTS ${FOLDER}/Version.ini)
  file(COPY_FILE ${PRISTINE}/Version.ini ${FOLDER}/Version.ini.new)
  file(RENAME ${FOLDER}/Version.ini.new ${FOLDER}/Version.ini)
endif()
