# The version has one home, the newest entry of debian/changelog: the package,
# the converter's --version, the manual pages and the AppStream release all
# take it from there, and its date too. Sets GLIMMERDOT_VERSION (X.Y.Z),
# GLIMMERDOT_RELEASE_DATE (YYYY-MM-DD) and GLIMMERDOT_RELEASE_MONTH
# ("December 2026", for the manual pages).
set(changelog "${CMAKE_CURRENT_LIST_DIR}/../debian/changelog")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${changelog}")

file(STRINGS "${changelog}" entry_head LIMIT_COUNT 1)
if(NOT entry_head MATCHES "^glimmerdot \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
  message(FATAL_ERROR "debian/changelog does not begin with \"glimmerdot (X.Y.Z) \": ${entry_head}")
endif()
set(GLIMMERDOT_VERSION "${CMAKE_MATCH_1}")

# The entry's trailer line: " -- Name <address>  Tue, 22 Dec 2026 05:00:00 +0000".
file(STRINGS "${changelog}" entry_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT entry_trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog's newest entry has no date: ${entry_trailer}")
endif()
set(day "${CMAKE_MATCH_1}")
set(month_abbreviation "${CMAKE_MATCH_2}")
set(year "${CMAKE_MATCH_3}")
set(month_abbreviations Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(month_names January February March April May June July August September October
                November December)
list(FIND month_abbreviations "${month_abbreviation}" month_index)
if(month_index LESS 0)
  message(FATAL_ERROR "debian/changelog's newest entry has no month: ${entry_trailer}")
endif()
math(EXPR month_number "${month_index} + 1")
string(LENGTH "${day}" day_length)
if(day_length EQUAL 1)
  set(day "0${day}")
endif()
if(month_number LESS 10)
  set(month_number "0${month_number}")
endif()
list(GET month_names ${month_index} month_name)
set(GLIMMERDOT_RELEASE_DATE "${year}-${month_number}-${day}")
set(GLIMMERDOT_RELEASE_MONTH "${month_name} ${year}")
