"""Web edition benchmark: the site's transferred size and the time from
navigation to the first computed result in headless Chromium, beside the same
page with the module replaced by an empty one.

Size: every file the page loads on its first view, compressed with gzip -9
as a static host would send it. Goal: module + page <= 300 KB.

Time: the page is served from localhost with the browser's cache off. A
script injected before the page's own fills in example 1 the moment the page
is ready, presses Apply and Calculate, and notes performance.now() once the
results are written (time since navigation start). Beside the page with its
module, the same page twice more: with an empty module (built here by em++
with the same options, its C functions only returning the real module's
replies for the same design) and with no module at all (those replies from
a few lines of JavaScript). Goal: with the module <= 1.3 x with the empty one.

  /usr/bin/python3 bench/web/site_bench.py [SITE=build-web/site] [RUNS=15]
"""

import functools
import gzip
import http.server
import json
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = pathlib.Path(__file__).resolve().parents[2]
SITE = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build-web/site").resolve()
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 15

FIRST_VIEW = ["index.html", "style.css", "app.js", "ampsupply.mjs", "ampsupply-core.mjs",
              "ampsupply-core.wasm", "icon.svg"]
MODULE = ["ampsupply.mjs", "ampsupply-core.mjs", "ampsupply-core.wasm"]
# Loaded by scripts that run the command line, never by the page.
COMMAND_LINE = ["ampsupply-cli.mjs", "ampsupply-cli.wasm"]

# Example 1, typed the moment the page is ready; the time is noted when the
# results window has its texts.
DRIVE = """
new MutationObserver((changes, observer) => {
  if (document.documentElement.dataset.ready !== 'true') return;
  observer.disconnect();
  const set = (id, text) => {
    const field = document.getElementById(id);
    field.value = text;
    field.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste' }));
  };
  for (const [id, text] of [['Edit2', '100'], ['Edit3', '2'], ['Edit1', '4'], ['Edit5', '100']])
    set(id, text);
  document.getElementById('Button1').click();
  set('Edit9', '35');
  set('Edit7', '10000');
  document.getElementById('Button2').click();
  if (document.getElementById('Form2-Label24').textContent === '2 x 182')
    window.firstResult = performance.now();
}).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-ready'] });
"""

# The real module's replies for example 1, dumped by node.
DUMP = """
import createAmpSupply from '%s';
const amp = await createAmpSupply({ commandLine: false });
const fields = { Edit2: '100', Edit3: '2', Edit1: '4', Edit5: '100', Edit4: '4', Edit6: '0' };
console.log(JSON.stringify({
  ampsupply_tables: JSON.stringify(amp.tables()),
  ampsupply_apply: JSON.stringify(amp.apply({ fields, purpose: 0, signal: 0 })),
  ampsupply_calculate: JSON.stringify(amp.calculate({ Edit9: '35', Edit7: '10000' })),
}));
"""

NO_CORE = """// No module, for the benchmark: the real module's replies, no WebAssembly.
const replies = %s;
export default async function createAmpSupplyCore() {
  return { ccall: (name) => replies[name], HEAPU8: new Uint8Array(0), FS: {} };
}
"""

EMPTY_CORE = """// An empty module for the benchmark: the real module's replies, no code.
#include <emscripten/emscripten.h>
extern "C" {
%s
}
"""

# As web/CMakeLists.txt links the page's module.
EMPTY_LINK = ["-Oz", "-sMODULARIZE=1", "-sEXPORT_ES6=1", "-sEXPORT_NAME=createAmpSupplyCore",
              "-sENVIRONMENT=web", "-sEXPORTED_RUNTIME_METHODS=ccall",
              "-sALLOW_MEMORY_GROWTH=1", "-sMALLOC=emmalloc"]


def gzip_size(path):
    return len(gzip.compress(path.read_bytes(), compresslevel=9, mtime=0))


def sizes():
    table = {name: (SITE / name).stat().st_size for name in FIRST_VIEW}
    packed = {name: gzip_size(SITE / name) for name in FIRST_VIEW}
    print("file                      bytes     gzip")
    for name in FIRST_VIEW:
        print(f"{name:24} {table[name]:7} {packed[name]:8}")
    total = sum(packed.values())
    module = sum(packed[name] for name in MODULE)
    print(f"{'first view':24} {sum(table.values()):7} {total:8}   goal <= 307200 "
          f"({'met' if total <= 307200 else 'missed'})")
    print(f"{'module alone':24} {'':7} {module:8}")
    for name in COMMAND_LINE:
        print(f"{name + ' (scripts only)':24} {(SITE / name).stat().st_size:7} "
              f"{gzip_size(SITE / name):8}")
    print(f"{'offline.html':24} {(SITE / 'offline.html').stat().st_size:7} "
          f"{gzip_size(SITE / 'offline.html'):8}")


def replies():
    dump = subprocess.run(["node", "--input-type=module", "-e", DUMP % (SITE / "ampsupply.mjs")],
                          capture_output=True, text=True, check=True).stdout
    return json.loads(dump)


def site_without_module(folder, answers):
    shutil.copytree(SITE, folder, dirs_exist_ok=True)
    (folder / "ampsupply-core.mjs").write_text(NO_CORE % json.dumps(answers), encoding="utf-8")
    (folder / "ampsupply-core.wasm").unlink()


def site_with_empty_module(folder, answers):
    shutil.copytree(SITE, folder, dirs_exist_ok=True)
    functions = "\n".join(
        f'EMSCRIPTEN_KEEPALIVE const char* {name}(const char*) {{ return R"__({text})__"; }}'
        for name, text in answers.items())
    source = folder / "empty_api.cpp"
    source.write_text(EMPTY_CORE % functions, encoding="utf-8")
    environment = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    subprocess.run(["em++", *EMPTY_LINK, str(source), "-o", str(folder / "ampsupply-core.mjs")],
                   check=True, env=environment)
    source.unlink()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=str(folder))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/index.html"


def browser(profile):
    options = webdriver.ChromeOptions()
    for flag in ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                 "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync",
                 f"--user-data-dir={profile}", "--window-size=1280,1000"]:
        options.add_argument(flag)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": DRIVE})
    return driver


def first_result(driver, url):
    driver.get("about:blank")
    driver.get(url)
    for _ in range(200):
        value = driver.execute_script("return window.firstResult")
        if value:
            return value
        threading.Event().wait(0.02)
    raise RuntimeError(f"no result on {url}")


def main():
    sizes()
    work = pathlib.Path(tempfile.mkdtemp(prefix="ampsupply-bench-"))
    try:
        answers = replies()
        site_with_empty_module(work / "empty", answers)
        site_without_module(work / "none", answers)
        print(f"{'empty module':24} {'':7} "
              f"{gzip_size(work / 'empty/ampsupply-core.wasm') + gzip_size(work / 'empty/ampsupply-core.mjs'):8}")
        variants = {"with the module": SITE, "empty module": work / "empty",
                    "no module": work / "none"}
        servers = {name: serve(folder) for name, folder in variants.items()}
        times = {name: [] for name in variants}
        driver = browser(work / "profile")
        try:
            first_result(driver, servers["with the module"][1])  # warm the browser once
            for _ in range(RUNS):
                for name, (_, url) in servers.items():
                    times[name].append(first_result(driver, url))
        finally:
            driver.quit()
            for server, _ in servers.values():
                server.shutdown()
        print(f"\nnavigation to first result, median of {RUNS} (ms):")
        medians = {name: statistics.median(values) for name, values in times.items()}
        for name, values in times.items():
            print(f"  {name:16} {medians[name]:7.1f}   (min {min(values):.1f}, max {max(values):.1f})")
        ratio = medians["with the module"] / medians["empty module"]
        print(f"  ratio to the empty module {ratio:5.2f}   goal <= 1.3 "
              f"({'met' if ratio <= 1.3 else 'missed'})")
        print(f"  ratio to no module        {medians['with the module'] / medians['no module']:5.2f}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
