# The version has one home, the newest entry of debian/changelog: the package,
# the converter's --version, the manual pages and the AppStream release all
# take it from there, and its date too. Sets GLIMMERDOT_VERSION (X.Y.Z),
# GLIMMERDOT_RELEASE_DATE (YYYY-MM-DD) and GLIMMERDOT_RELEASE_MONTH
# ("December 2026", for the manual pages).
set(changelog_file "${CMAKE_CURRENT_LIST_DIR}/../debian/changelog")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${changelog_file}")

file(STRINGS "${changelog_file}" changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^glimmerdot \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
  message(FATAL_ERROR "debian/changelog does not begin with \"glimmerdot (X.Y.Z) \": ${changelog_head}")
endif()
set(GLIMMERDOT_VERSION "${CMAKE_MATCH_1}")

# The entry's trailer line: " -- Name <address>  Tue, 22 Dec 2026 05:00:00 +0000".
file(STRINGS "${changelog_file}" changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT changelog_trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog's newest entry has no date: ${changelog_trailer}")
endif()
set(changelog_day "${CMAKE_MATCH_1}")
set(changelog_month "${CMAKE_MATCH_2}")
set(changelog_year "${CMAKE_MATCH_3}")
set(changelog_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(changelog_month_names January February March April May June July August September October
                          November December)
list(FIND changelog_months "${changelog_month}" changelog_month_index)
if(changelog_month_index LESS 0)
  message(FATAL_ERROR "debian/changelog's newest entry has no month: ${changelog_trailer}")
endif()
math(EXPR changelog_month_number "${changelog_month_index} + 1")
string(LENGTH "${changelog_day}" changelog_day_length)
if(changelog_day_length EQUAL 1)
  set(changelog_day "0${changelog_day}")
endif()
if(changelog_month_number LESS 10)
  set(changelog_month_number "0${changelog_month_number}")
endif()
list(GET changelog_month_names ${changelog_month_index} changelog_month_name)
set(GLIMMERDOT_RELEASE_DATE "${changelog_year}-${changelog_month_number}-${changelog_day}")
set(GLIMMERDOT_RELEASE_MONTH "${changelog_month_name} ${changelog_year}")
