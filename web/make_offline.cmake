# Writes the single-file page, which works when opened from the disk
# (file://, where browsers load no module file and start no worker from a
# file): the page with its style sheets and its scripts inside. The charting
# library stays a classic script; the page's become one module script: the
# core (its WebAssembly inside it), the wrapper, the check and parts panels'
# scripts (each in a function of its own, so that their names do not meet)
# and the page's script, without the imports and exports that linked them. The check's
# worker (the check's module with its WebAssembly, its wrapper and the
# worker's script, linked the same way) is the text of an inert script
# element, which the panel starts as a classic worker from a Blob URL.
#   cmake -DPAGE=... -DSTYLE=... -DCORE=... -DWRAPPER=... -DAPP=... -DCHECK=...
#         -DCHECK_WRAPPER=... -DWORKER=... -DPANEL=... -DPARTS_PANEL=... -DCHARTS=...
#         -DCHARTS_STYLE=...
#         -DICON=... -DOUTPUT=... -P make_offline.cmake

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
file(READ ${WORKER} worker)
file(READ ${PANEL} panel)
file(READ ${PARTS_PANEL} parts_panel)
file(READ ${CHARTS} charts)
file(READ ${CHARTS_STYLE} charts_style)
file(READ ${ICON} icon)

replace_once(core "export default createAmpSupplyCore;" "")
replace_once(wrapper "import createAmpSupplyCore from './ampsupply-core.mjs';" "")
replace_once(wrapper "export default async function createAmpSupply(" "async function createAmpSupply(")
replace_once(app "import createAmpSupply from './ampsupply.mjs';" "")
replace_once(check "export default createAmpSupplyCheckModule;" "")
replace_once(check_wrapper "import createAmpSupplyCheckModule from './ampsupply-check.mjs';" "")
replace_once(check_wrapper "export default async function createAmpSupplyCheck("
             "async function createAmpSupplyCheck(")
replace_once(worker "import createAmpSupplyCheck from './ampsupply_check.mjs';" "")
# The worker is a classic script: a module worker cannot start from a Blob
# URL in a page opened from file://. Its import.meta names the script's own
# address, which the module with its WebAssembly inside and the wrapper off
# node do not read.
replace_once(check "import.meta.url" "self.location.href")
replace_once(check_wrapper "import.meta.url" "self.location.href")
replace_once(panel "export async function createCheckPanel(" "async function createCheckPanel(")
replace_once(app "import('./check_panel.js')" "Promise.resolve(checkPanelScript)")
# The parts panel's script takes what it shares with the check panel's from
# that function's result.
string(REGEX REPLACE "\nexport (class|function) " "\n\\1 " panel "${panel}")
replace_once(parts_panel
             "import { Cancelled, RunProgress, WorkerRunner, caption, columnHeads, marked } from './check_panel.js';"
             "const { Cancelled, RunProgress, WorkerRunner, caption, columnHeads, marked } = checkPanelScript;")
replace_once(parts_panel "export async function createPartsPanel(" "async function createPartsPanel(")
replace_once(app "import('./parts_panel.js')" "Promise.resolve(partsPanelScript)")

string(CONCAT script "${core}\n${wrapper}\n"
       "const checkPanelScript = (() => {\n${panel}\nreturn { createCheckPanel, Cancelled, "
       "RunProgress, WorkerRunner, caption, columnHeads, marked };\n})();\n"
       "const partsPanelScript = (() => {\n${parts_panel}\nreturn { createPartsPanel };\n})();\n"
       "${app}")
string(CONCAT worker_script "${check}\n${check_wrapper}\n${worker}")
foreach(breaker "</script" "<!--")
    string(FIND "${script}${charts}${worker_script}" "${breaker}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "A script holds \"${breaker}\" and cannot stand inside the page")
    endif()
endforeach()

# Everything is inside: nothing to fetch ahead.
string(REGEX REPLACE "<!-- Fetched at once[^\n]*\n(<link rel=\"(module)?preload\"[^\n]*\n)+" ""
       page "${page}")
# The icon inside as a data address (percent-encoded where an address or the
# attribute needs it); no manifest: a page from the disk installs nothing.
foreach(pair "%;%25" "#;%23" "\";%22" "<;%3C" ">;%3E" "\n;%0A")
    list(GET pair 0 from)
    list(GET pair 1 to)
    string(REPLACE "${from}" "${to}" icon "${icon}")
endforeach()
replace_once(page "<link rel=\"icon\" href=\"icon.svg\" type=\"image/svg+xml\">"
             "<link rel=\"icon\" href=\"data:image/svg+xml,${icon}\" type=\"image/svg+xml\">")
replace_once(page "<link rel=\"manifest\" href=\"manifest.webmanifest\">\n" "")
replace_once(page "<link rel=\"stylesheet\" href=\"style.css\">"
             "<style>\n${style}\n${charts_style}</style>")
string(CONCAT scripts "<script>\n${charts}</script>\n"
       "<script type=\"text/plain\" id=\"check-worker-script\">\n${worker_script}</script>\n"
       "<script type=\"module\">\n${script}</script>")
replace_once(page "<script type=\"module\" src=\"app.js\"></script>" "${scripts}")
file(WRITE ${OUTPUT} "${page}")
