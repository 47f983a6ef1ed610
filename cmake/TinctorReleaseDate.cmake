# The release's date, from the newest entry of packaging/changelog: the packages, the resources
# and the metainfo carry it instead of the time of the build, so that two builds of the same
# sources give the same bytes. A SOURCE_DATE_EPOCH already set for the build wins, as Debian's
# tools have it.
#
# Sets TINCTOR_SOURCE_DATE_EPOCH (seconds since 1970, UTC) and TINCTOR_RELEASE_DATE (the day of
# the entry as written, YYYY-MM-DD).
set(_changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_changelog})
file(STRINGS ${_changelog} _trailer REGEX "^ -- " LIMIT_COUNT 1)
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT _trailer MATCHES
   ">  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$")
    message(FATAL_ERROR "packaging/changelog: no date in its newest entry's last line: ${_trailer}")
endif()
math(EXPR _day "${CMAKE_MATCH_1}")
list(FIND _months ${CMAKE_MATCH_2} _month)
math(EXPR _month "${_month} + 1")
set(_year ${CMAKE_MATCH_3})
math(EXPR _seconds_of_day
    "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
math(EXPR _zone "${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60")
if(CMAKE_MATCH_7 STREQUAL "-")
    math(EXPR _zone "-${_zone}")
endif()
# Days since 1970-01-01 of a date in the proleptic Gregorian calendar, counting years from March
# so that the leap day comes last.
if(_month LESS_EQUAL 2)
    math(EXPR _y "${_year} - 1")
    math(EXPR _m "${_month} + 9")
else()
    set(_y ${_year})
    math(EXPR _m "${_month} - 3")
endif()
math(EXPR _era "${_y} / 400")
math(EXPR _year_of_era "${_y} - ${_era} * 400")
math(EXPR _day_of_year "(153 * ${_m} + 2) / 5 + ${_day} - 1")
math(EXPR _day_of_era
    "${_year_of_era} * 365 + ${_year_of_era} / 4 - ${_year_of_era} / 100 + ${_day_of_year}")
math(EXPR _days "${_era} * 146097 + ${_day_of_era} - 719468")

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(TINCTOR_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    math(EXPR TINCTOR_SOURCE_DATE_EPOCH "${_days} * 86400 + ${_seconds_of_day} - ${_zone}")
endif()
if(_month LESS 10)
    set(_month 0${_month})
endif()
if(_day LESS 10)
    set(_day 0${_day})
endif()
set(TINCTOR_RELEASE_DATE ${_year}-${_month}-${_day})
message(STATUS "Release date ${TINCTOR_RELEASE_DATE}, SOURCE_DATE_EPOCH ${TINCTOR_SOURCE_DATE_EPOCH}")
