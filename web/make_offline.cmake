# Writes the single-file page, which works when opened from the disk
# (file://, where browsers load no module file): the page with its style
# sheet and its three scripts inside. The scripts become one module script:
# the core (its WebAssembly inside it), the wrapper and the page's script,
# without the imports and exports that linked them.
#   cmake -DPAGE=... -DSTYLE=... -DCORE=... -DWRAPPER=... -DAPP=... -DOUTPUT=... -P make_offline.cmake

function(replace_once variable from to)
    string(FIND "${${variable}}" "${from}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "Cannot build the single-file page: \"${from}\" not found")
    endif()
    string(REPLACE "${from}" "${to}" result "${${variable}}")
    set(${variable} "${result}" PARENT_SCOPE)
endfunction()

file(READ ${PAGE} page)
file(READ ${STYLE} style)
file(READ ${CORE} core)
file(READ ${WRAPPER} wrapper)
file(READ ${APP} app)

replace_once(core "export default createAmpSupplyCore;" "")
replace_once(wrapper "import createAmpSupplyCore from './ampsupply-core.mjs';" "")
replace_once(wrapper "export default async function createAmpSupply(" "async function createAmpSupply(")
replace_once(app "import createAmpSupply from './ampsupply.mjs';" "")

set(script "${core}\n${wrapper}\n${app}")
foreach(breaker "</script" "<!--")
    string(FIND "${script}" "${breaker}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "A script holds \"${breaker}\" and cannot stand inside the page")
    endif()
endforeach()

# Everything is inside: nothing to fetch ahead.
string(REGEX REPLACE "<!-- Fetched at once[^\n]*\n(<link rel=\"(module)?preload\"[^\n]*\n)+" ""
       page "${page}")
replace_once(page "<link rel=\"stylesheet\" href=\"style.css\">" "<style>\n${style}</style>")
replace_once(page "<script type=\"module\" src=\"app.js\"></script>"
             "<script type=\"module\">\n${script}</script>")
file(WRITE ${OUTPUT} "${page}")
