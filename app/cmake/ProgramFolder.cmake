# Lays out the data side of the program folder FOLDER from the sources in
# SOURCE: the pristine copy PRISTINE of a data folder as the build makes it,
# and the documents.
file(MAKE_DIRECTORY ${PRISTINE}/Userlib ${PRISTINE}/Data ${PRISTINE}/Language)
if(EXISTS ${SOURCE}/Language)
  file(COPY ${SOURCE}/Language/ DESTINATION ${PRISTINE}/Language)
endif()

# What the installer writes: the version the status line and the about box
# show, and every language offered.
# The agreement form's texts come first, a section per language, so that the
# Version section stays the last one, where a line added at the end belongs.
file(READ ${SOURCE}/cmake/AgreementTexts.ini agreement)
string(REPLACE "\n" "\r\n" text "${agreement}")
string(APPEND text "\r\n[Version]\r\nAboutVersion=1.0.01\r\n")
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

# Beside the programs only what they read and nobody writes: the documents.
# Each user's data folder takes the pieces above from PRISTINE at start.
foreach(documents Help Guide)
  if(EXISTS ${SOURCE}/${documents})
    file(COPY ${SOURCE}/${documents}/ DESTINATION ${FOLDER}/${documents})
  endif()
endforeach()
