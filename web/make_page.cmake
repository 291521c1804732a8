# Writes the page from its template: the help text (HTML-escaped, inside the
# help window's text box), the circuit picture (inline, so that the
# single-file page has it too) and the two configured addresses (empty: the
# pages that ship with the site).
#   cmake -DTEMPLATE=... -DHELP=... -DCIRCUIT=... -DHOME_URL=... -DARTICLE_URL=... -DOUTPUT=... -P make_page.cmake

file(READ ${HELP} help)
string(REPLACE "&" "&amp;" help "${help}")
string(REPLACE "<" "&lt;" help "${help}")
string(REPLACE ">" "&gt;" help "${help}")

file(READ ${CIRCUIT} circuit)
string(REGEX REPLACE "^<\\?xml[^>]*>[\r\n]*" "" circuit "${circuit}")
# The picture's own title is its text alternative.
string(REPLACE "<svg " "<svg role=\"img\" aria-labelledby=\"circuit-title\" " circuit "${circuit}")
string(REPLACE "<title>" "<title id=\"circuit-title\">" circuit "${circuit}")

file(READ ${TEMPLATE} page)
foreach(pair "HELP_TEXT|help" "CIRCUIT_SVG|circuit" "HOME_URL|HOME_URL" "ARTICLE_URL|ARTICLE_URL")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 marker)
    list(GET pair 1 variable)
    string(FIND "${page}" "@${marker}@" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${TEMPLATE} has no @${marker}@")
    endif()
    string(REPLACE "@${marker}@" "${${variable}}" page "${page}")
endforeach()
file(WRITE ${OUTPUT} "${page}")
