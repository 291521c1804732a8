# Writes the single-file page, which works when opened from the disk
# (file://, where browsers load no module file and start no worker): the
# page with its style sheets and its scripts inside. The charting library
# stays a classic script; the others become one module script: the core
# (its WebAssembly inside it), the wrapper, the check's module and wrapper
# and the check panel's script (each in a function of its own, so that their
# names do not meet; the panel runs the check in the page) and the page's
# script, without the imports and exports that linked them.
#   cmake -DPAGE=... -DSTYLE=... -DCORE=... -DWRAPPER=... -DAPP=... -DCHECK=...
#         -DCHECK_WRAPPER=... -DPANEL=... -DCHARTS=... -DCHARTS_STYLE=... -DOUTPUT=...
#         -P make_offline.cmake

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
file(READ ${CHECK} check)
file(READ ${CHECK_WRAPPER} check_wrapper)
file(READ ${PANEL} panel)
file(READ ${CHARTS} charts)
file(READ ${CHARTS_STYLE} charts_style)

replace_once(core "export default createAmpSupplyCore;" "")
replace_once(wrapper "import createAmpSupplyCore from './ampsupply-core.mjs';" "")
replace_once(wrapper "export default async function createAmpSupply(" "async function createAmpSupply(")
replace_once(app "import createAmpSupply from './ampsupply.mjs';" "")
replace_once(check "export default createAmpSupplyCheckModule;" "")
replace_once(check_wrapper "import createAmpSupplyCheckModule from './ampsupply-check.mjs';" "")
replace_once(check_wrapper "export default async function createAmpSupplyCheck("
             "async function createAmpSupplyCheck(")
replace_once(panel "const inPlaceCheck = null;" "const inPlaceCheck = createAmpSupplyCheck;")
replace_once(panel "export async function createCheckPanel(" "async function createCheckPanel(")
replace_once(app "import('./check_panel.js')" "Promise.resolve(checkPanelScript)")

string(CONCAT script "${core}\n${wrapper}\n"
       "const createAmpSupplyCheck = (() => {\n${check}\n${check_wrapper}\n"
       "return createAmpSupplyCheck;\n})();\n"
       "const checkPanelScript = (() => {\n${panel}\nreturn { createCheckPanel };\n})();\n"
       "${app}")
foreach(breaker "</script" "<!--")
    string(FIND "${script}${charts}" "${breaker}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "A script holds \"${breaker}\" and cannot stand inside the page")
    endif()
endforeach()

# Everything is inside: nothing to fetch ahead.
string(REGEX REPLACE "<!-- Fetched at once[^\n]*\n(<link rel=\"(module)?preload\"[^\n]*\n)+" ""
       page "${page}")
replace_once(page "<link rel=\"stylesheet\" href=\"style.css\">"
             "<style>\n${style}\n${charts_style}</style>")
replace_once(page "<script type=\"module\" src=\"app.js\"></script>"
             "<script>\n${charts}</script>\n<script type=\"module\">\n${script}</script>")
file(WRITE ${OUTPUT} "${page}")
