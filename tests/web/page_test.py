"""The web page in headless Chromium, driven by keys as a user drives it.

The page is served from the built site by a local HTTP server; the native
ampsupply-cli is the reference for the texts and the report's bytes.

  /usr/bin/python3 tests/web/page_test.py
AMPSUPPLY_NATIVE_CLI: the native program (default build-test/bin/ampsupply-cli)
AMPSUPPLY_SITE: the built site (default build-web/site)
"""

import functools
import http.server
import json
import os
import pathlib
import re
import shutil
import subprocess
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

ROOT = pathlib.Path(__file__).resolve().parents[2]
NATIVE_CLI = pathlib.Path(os.environ.get("AMPSUPPLY_NATIVE_CLI",
                                         ROOT / "build-test/bin/ampsupply-cli")).resolve()
SITE = pathlib.Path(os.environ.get("AMPSUPPLY_SITE", ROOT / "build-web/site")).resolve()
HELP_TEXT = ROOT / "resources/help/help_ru.txt"
HELP_TEXT_EN = ROOT / "resources/help/help_en.txt"
# axe-core, which scripts/install-deps.sh web installs from tests/web/package-lock.json.
AXE = ROOT / "tests/web/node_modules/axe-core/axe.min.js"

CHROMIUM_FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                  "--no-first-run", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync"]

PALETTE = ROOT / "sim/curve_palette.h"

EXAMPLE1 = ["--pout=100", "--channels=2", "--zload=4", "--i0=100", "--usource=35",
            "--cf=10000"]
RESULT_LABELS = ["Label24", "Label27", "Label15", "Label16", "Label17", "Label29", "Label31"]


def palette():
    """The core's curve colours [(light, dark)] and chart backgrounds {light, dark},
    as "rgb(r, g, b)", read from its header."""
    text = PALETTE.read_text(encoding="utf-8")
    rgb = lambda triple: "rgb(%d, %d, %d)" % tuple(int(c, 16) for c in triple)
    hexes = r"\{0x(\w\w), 0x(\w\w), 0x(\w\w)\}"
    table = text[text.index("CurveColours{{"):text.index("}};")]
    colours = [(rgb(m[0:3]), rgb(m[3:6]))
               for m in re.findall(hexes + r", " + hexes, table)]
    faces = {scheme: rgb(re.search(r"k%sChartBackground%s" % (name, hexes), text).groups())
             for scheme, name in (("light", "Light"), ("dark", "Dark"))}
    return colours, faces


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def native(args, folder):
    done = subprocess.run([str(NATIVE_CLI), *args], cwd=folder, capture_output=True,
                          text=True, check=False)
    return done


def module_tables():
    """The field table as the built module gives it, through node."""
    script = ("import createAmpSupply from '%s';"
              "console.log(JSON.stringify((await createAmpSupply({ commandLine: false })).tables()));"
              % (SITE / "ampsupply.mjs").as_uri())
    return subprocess.run(["node", "--input-type=module", "-e", script], capture_output=True,
                          text=True, check=True).stdout


class Browser:
    """One Chromium with its own profile and download folder."""

    def __init__(self, language=None):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="ampsupply-page-"))
        self.downloads = self.folder / "downloads"
        self.downloads.mkdir()
        options = webdriver.ChromeOptions()
        for flag in CHROMIUM_FLAGS:
            options.add_argument(flag)
        options.add_argument(f"--user-data-dir={self.folder / 'profile'}")
        options.add_argument("--window-size=1280,1000")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        if language:
            options.add_argument(f"--lang={language}")
            options.add_experimental_option("prefs", {"intl.accept_languages": language})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": str(self.downloads)})

    def quit(self):
        self.driver.quit()
        shutil.rmtree(self.folder, ignore_errors=True)


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        handler = functools.partial(QuietHandler, directory=str(SITE))
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.url = f"http://127.0.0.1:{cls.server.server_address[1]}/index.html"
        cls.browser = Browser()
        cls.driver = cls.browser.driver
        cls.work = pathlib.Path(tempfile.mkdtemp(prefix="ampsupply-native-"))

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.shutdown()
        shutil.rmtree(cls.work, ignore_errors=True)

    # --- helpers ----------------------------------------------------------

    def open(self, driver=None, url=None):
        driver = driver or self.driver
        driver.get(url or self.url)
        for _ in range(100):
            if driver.execute_script("return document.documentElement.dataset.ready"):
                return driver
            time.sleep(0.05)
        self.fail("the page did not become ready")

    def by_id(self, name, driver=None):
        return (driver or self.driver).find_element(By.ID, name)

    def focused_id(self, driver=None):
        return (driver or self.driver).switch_to.active_element.get_attribute("id")

    def keys(self, *keys, driver=None):
        (driver or self.driver).switch_to.active_element.send_keys(*keys)

    def check_example1(self):
        """Example 1 solved (Usource 35 V, Cf 10,000 uF) and its check shown."""
        self.type_amplifier("100", "2", "4", "100")
        self.press_apply()
        self.keys("35", Keys.TAB, "10000", Keys.TAB, Keys.ENTER)
        self.by_id("Form2-Button3").click()
        self.wait_for(lambda: self.figure_text("rail_mean_V"), "the first check")

    def type_amplifier(self, pout, channels, zload, i0, driver=None):
        """The first four fields, from the focus the page opens with, by Tab."""
        self.assertEqual(self.focused_id(driver), "Edit2")
        self.keys(pout, Keys.TAB, channels, Keys.TAB, zload, Keys.TAB, i0, driver=driver)

    def press_apply(self, driver=None):
        """Apply by keyboard: Tab past dUmin, Ip and the two lists, then Enter."""
        self.keys(Keys.TAB * 5, driver=driver)
        self.assertEqual(self.focused_id(driver), "Button1")
        self.keys(Keys.ENTER, driver=driver)

    def results(self, driver=None):
        return {name: self.by_id(f"Form2-{name}", driver).text for name in RESULT_LABELS}

    def downloaded(self, name, browser=None):
        target = (browser or self.browser).downloads / name
        for _ in range(100):
            if target.exists() and not list(target.parent.glob("*.crdownload")):
                data = target.read_bytes()
                target.unlink()
                return data
            time.sleep(0.05)
        self.fail(f"{name} was not downloaded")

    def reference(self, args):
        """The native program's texts and report for the same design."""
        report = self.work / "Tarnovel.txt"
        done = native([*args, "--json", f"--report={report}"], self.work)
        self.assertEqual(done.returncode, 0, done.stderr)
        return json.loads(done.stdout)["calculate"]["texts"], report.read_bytes()

    # --- tests ------------------------------------------------------------

    def test_example1_by_keyboard_shows_the_results_and_saves_the_report(self):
        self.open()
        self.type_amplifier("100", "2", "4", "100")
        self.press_apply()
        # The suggestion is selected in Usource real: typing replaces it.
        self.assertEqual(self.focused_id(), "Edit9")
        self.assertEqual(self.by_id("Edit9").get_attribute("value"), "47")
        self.keys("35", Keys.TAB, "10000", Keys.TAB)
        self.assertEqual(self.focused_id(), "Button2")
        self.keys(Keys.ENTER)

        texts, report = self.reference(EXAMPLE1)
        self.assertEqual(self.results(), texts)
        self.assertEqual(texts["Label29"], "2 x 26.5 V   1.2 A     63  VA (W)")
        # The results open on Close; Save is next.
        self.assertEqual(self.focused_id(), "Form2-Button1")
        self.keys(Keys.TAB, Keys.ENTER)
        self.assertEqual(self.downloaded("Tarnovel.txt"), report)

    def retype(self, field, text):
        """Replaces a field's text by keys, as after selecting it all."""
        self.by_id(field).click()
        self.keys(Keys.CONTROL, "a")
        self.keys(text)

    def test_save_after_the_inputs_change_is_the_report_of_the_results_shown(self):
        self.open()
        self.type_amplifier("100", "2", "4", "100")
        self.press_apply()
        self.keys("35", Keys.TAB, "10000", Keys.TAB, Keys.ENTER)
        texts, report = self.reference(EXAMPLE1)
        note = json.loads(module_tables())["outdatedResultNote"]
        self.assertEqual(self.by_id("Form2-outdated").text, "")

        # Pout 200 W and 4 channels applied, not calculated: the results,
        # the note and the report are those of example 1.
        self.retype("Edit2", "200")
        self.retype("Edit3", "4")
        self.by_id("Button1").click()
        self.assertEqual(self.by_id("Form2-outdated").text, note)
        self.assertTrue(self.driver.execute_script(
            "return document.getElementById('Form4-outdated').textContent")
            .startswith("Inputs changed since this result"))
        self.assertEqual(self.results(), texts)
        self.by_id("Form2-Button2").click()
        self.assertEqual(self.downloaded("Tarnovel.txt"), report)

        # The next solved Calculate: its own report, and the note goes.
        self.by_id("Button2").click()
        self.assertEqual(self.by_id("Form2-outdated").text, "")
        _, applied = self.reference(["--pout=200", "--channels=4", "--zload=4", "--i0=100",
                                     "--cf=10000"])
        self.by_id("Form2-Button2").click()
        self.assertEqual(self.downloaded("Tarnovel.txt"), applied)

    def wait_for(self, condition, what, seconds=60):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = condition()
            if value:
                return value
            time.sleep(0.1)
        self.fail(f"{what} did not happen in {seconds} s")

    def figure_text(self, key, arm="plus"):
        """The shown figure; empty until the panel has built its table."""
        found = self.driver.find_elements(By.ID, f"figure-{key}-{arm}")
        return found[0].text if found else ""

    def assert_shown(self, shown, value, where):
        """A shown figure is the value to its last shown digit."""
        text = shown.replace("⚠", "").strip()
        decimals = len(text.split(".")[1]) if "." in text else 0
        self.assertLessEqual(abs(float(text) - value), 0.5 * 10 ** -decimals + 1e-9 * abs(value),
                             f"{where}: {shown} for {value}")

    def check_reference(self, *options):
        done = native(["check", *EXAMPLE1, *options, "--json"], self.work)
        self.assertEqual(done.returncode, 0, done.stderr)
        return json.loads(done.stdout)

    def test_the_check_by_keyboard_shows_the_native_figures_and_a_sweep(self):
        self.open()
        self.type_amplifier("100", "2", "4", "100")
        self.press_apply()
        self.keys("35", Keys.TAB, "10000", Keys.TAB, Keys.ENTER)
        # Close, Save, then Check.
        self.keys(Keys.TAB, Keys.TAB)
        self.assertEqual(self.focused_id(), "Form2-Button3")
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.figure_text("rail_mean_V"), "the first check")

        reference = self.check_reference()
        rows = self.check_figure_rows()
        for row in rows:
            if row["key"] not in reference["figures"]:  # a figure of another load: hidden
                self.assertFalse(self.by_id("figure-" + row["key"]).is_displayed(), row["key"])
                continue
            self.assert_shown(self.figure_text(row["key"]),
                              reference["figures"][row["key"]] * row["scale"], row["key"])
        # Each warning marked in its row and said beneath the table.
        warnings = self.by_id("check-warnings").text
        self.assertTrue(reference["warnings"])
        for warning in reference["warnings"]:
            self.assertIn(warning["en"], warnings)
            row = next(r for r in rows if r["warning"] == warning["code"])
            self.assertTrue(self.figure_text(row["key"]).startswith("⚠"))

        # A parameter changed by keys: the figures follow, and a refused one is named.
        field = self.by_id("check-diode_vf")
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys("5")
        self.wait_for(lambda: self.by_id("check-diode_vf-error").text, "the refusal")
        self.assertIn("0.2 to 2", self.by_id("check-diode_vf-error").text)
        self.assertEqual(field.get_attribute("aria-invalid"), "true")
        before = self.figure_text("rail_mean_V")
        field.send_keys(Keys.BACKSPACE, "1.5")
        self.wait_for(lambda: self.figure_text("rail_mean_V") != before, "the new check")
        self.assertEqual(self.by_id("check-diode_vf-error").text, "")
        self.assert_shown(self.figure_text("rail_mean_V"),
                          self.check_reference("--diode-vf=1.5")["figures"]["rail_mean_V"],
                          "rail_mean_V with 1.5 V diodes")
        self.assertTrue(self.driver.find_elements(By.CSS_SELECTOR, "#check-rails canvas"))

        # The switch-on seen from the mains: the primary current without and
        # with the soft start on the currents' plot, the rails' plot hidden.
        span = self.by_id("check-span")
        span.send_keys(Keys.ARROW_DOWN, Keys.ARROW_DOWN)
        self.wait_for(lambda: span.get_attribute("value") == "primary", "the primary span")
        legend = self.by_id("check-currents").find_element(By.XPATH, "preceding-sibling::*[1]")
        self.wait_for(lambda: "soft start (A)" in legend.text, "the primary curves")
        self.assertIn("no soft start (A)", legend.text)
        self.assertFalse(self.by_id("check-rails").is_displayed())

        # The sweep over the capacitance without the check's rails, by keys.
        self.by_id("sweep-with-check").send_keys(Keys.SPACE)
        self.keys(Keys.TAB)
        self.assertEqual(self.focused_id(), "sweep-run")
        self.keys(Keys.ENTER)
        self.wait_for(lambda: "points" in self.by_id("sweep-status").text, "the sweep")
        self.assertTrue(self.driver.find_elements(By.CSS_SELECTOR, "#sweep-plot canvas"))
        self.by_id("sweep-plot").send_keys(Keys.ARROW_RIGHT)
        self.assertIn("1000", self.by_id("sweep-readout").text)

    def parts_reference(self, *options):
        """ampsupply-cli parts --json and the bytes of its --csv."""
        csv_file = self.work / "parts.csv"
        done = native(["parts", *EXAMPLE1, *options, "--json", f"--csv={csv_file}"], self.work)
        self.assertEqual(done.returncode, 0, done.stderr)
        return json.loads(done.stdout), csv_file.read_bytes()

    def part_cell(self, kind, column):
        """A cell's shown text, read at once: a new pick replaces the rows."""
        return self.driver.execute_script(
            "const cell = document.querySelector(arguments[0]);"
            "return cell && cell.offsetParent !== null ? cell.innerText : '';",
            f"#part-{kind} [data-column='{column}']")

    def assert_parts_shown(self, reference, where):
        """The bill's rows and the figures with the parts are the reference's."""
        t, c, b = reference["transformer"], reference["capacitor"], reference["bridge"]
        for kind, texts in (("transformer", [f"{t['va']:g} VA", f"2 x {t['secondary_V']:g} V"]),
                            ("capacitor", [f"{c['uF']:g} uF", f"{c['V']:g} V",
                                           f"{c['count_per_rail']} per rail"]),
                            ("bridge", [b["name"], f"{b['A']:g} A", f"{b['V']:g} V",
                                        f"IFSM {b['ifsm_A']:g} A"]),
                            ("fuse", [f"T {reference['fuse']['A']:g} A"])):
            for text in texts:
                self.assertIn(text, self.part_cell(kind, "value"), f"{where}: {kind}")
        figures = reference["check"]["figures"]
        rows = self.driver.find_elements(By.CSS_SELECTOR, "#parts-figures tbody tr")
        self.assertTrue(rows)
        scales = {row["key"]: row["scale"] for row in self.check_figure_rows()}
        for row in rows:
            key = row.get_attribute("id").removeprefix("parts-figure-")
            shown = row.find_element(By.CSS_SELECTOR, "[data-column='parts']").text
            if key in figures and shown.replace("⚠", "").strip() not in ("", "—"):
                self.assert_shown(shown, figures[key] * scales[key], f"{where}: {key}")

    def check_figure_rows(self):
        return json.loads(subprocess.run(
            ["node", "--input-type=module", "-e",
             "import c from '%s'; console.log(JSON.stringify((await c()).tables().figures));"
             % (SITE / "ampsupply_check.mjs").as_uri()],
            capture_output=True, text=True, check=True).stdout)

    def test_the_parts_panel_shows_the_native_parts_follows_a_choice_and_saves_the_csv(self):
        self.open()
        self.type_amplifier("100", "2", "4", "100")
        self.press_apply()
        self.keys("35", Keys.TAB, "10000", Keys.TAB, Keys.ENTER)
        # Close, Save, Check, then Parts.
        self.keys(Keys.TAB, Keys.TAB, Keys.TAB)
        self.assertEqual(self.focused_id(), "Form2-Button4")
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.part_cell("transformer", "value"), "the first pick")
        reference, csv_bytes = self.parts_reference()
        self.assert_parts_shown(reference, "picked")
        self.by_id("parts-csv").click()
        self.assertEqual(self.downloaded("parts.csv"), csv_bytes)

        # The transformer in the drawer, typed in: everything after it follows.
        self.by_id("parts-transformer_va").send_keys("100")
        self.by_id("parts-transformer_secondary").send_keys("27", Keys.ENTER)
        self.wait_for(lambda: "100 VA" in self.part_cell("transformer", "value"), "the new pick")
        reference, csv_bytes = self.parts_reference("--transformer-va=100",
                                                    "--transformer-secondary=27")
        self.assert_parts_shown(reference, "the transformer in the drawer")
        self.by_id("parts-csv").click()
        self.assertEqual(self.downloaded("parts.csv"), csv_bytes)

        # A value out of range: the field marked and named, no parts.
        field = self.by_id("parts-transformer_va")
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys("0", Keys.ENTER)
        self.wait_for(lambda: self.by_id("parts-transformer_va-error").text, "the refusal")
        self.assertEqual(field.get_attribute("aria-invalid"), "true")
        self.assertIn("Transformer rating", self.by_id("parts-status").text)
        self.assertEqual(self.part_cell("transformer", "value"), "")
        # Escape with nothing running closes the panel, the focus back on Parts.
        self.keys(Keys.ESCAPE)
        self.assertFalse(self.by_id("Form5").is_displayed())
        self.assertEqual(self.focused_id(), "Form2-Button4")

    def test_typing_lets_only_digits_in_but_a_paste_arrives(self):
        self.open()
        self.keys("1x.,- 0")
        self.assertEqual(self.by_id("Edit2").get_attribute("value"), "10")
        self.keys(Keys.BACKSPACE, "00")
        self.assertEqual(self.by_id("Edit2").get_attribute("value"), "100")
        # A paste is not typing: "4x" arrives, and Apply names it.
        self.driver.execute_cdp_cmd("Browser.grantPermissions",
                                    {"permissions": ["clipboardReadWrite",
                                                     "clipboardSanitizedWrite"]})
        self.driver.execute_script("return navigator.clipboard.writeText('4x')")
        self.by_id("Edit1").click()
        self.keys(Keys.CONTROL, "v")
        self.assertEqual(self.by_id("Edit1").get_attribute("value"), "4x")
        self.by_id("Edit3").send_keys("2")
        self.by_id("Edit5").send_keys("100")
        self.by_id("Button1").click()
        self.assertEqual(self.by_id("ErrorBox-text").text,
                         "'4x' is not a valid floating point value.")
        self.keys(Keys.ENTER)  # OK gives the focus to the field to blame
        self.assertFalse(self.by_id("ErrorBox").get_attribute("open"))
        self.assertEqual(self.focused_id(), "Edit1")
        self.assertEqual(self.by_id("Edit1").get_attribute("aria-invalid"), "true")

    def paste(self, field, text):
        self.driver.execute_cdp_cmd("Browser.grantPermissions",
                                    {"permissions": ["clipboardReadWrite",
                                                     "clipboardSanitizedWrite"]})
        self.driver.execute_script("return navigator.clipboard.writeText(arguments[0])", text)
        self.by_id(field).click()
        self.keys(Keys.CONTROL, "a")
        self.keys(Keys.CONTROL, "v")

    def test_a_field_that_cannot_be_read_is_marked_and_focused_after_the_error_box(self):
        # field, pasted text, the stage's own message
        cases = [("Edit2", "1e400", "Floating point overflow."),
                 ("Edit4", "e", "'e' is not a valid floating point value."),
                 ("Edit7", "1e400", "Floating point overflow.")]
        for field, text, message in cases:
            with self.subTest(field=field):
                self.open()
                self.type_amplifier("100", "2", "4", "100")
                if field == "Edit7":
                    self.by_id("Button1").click()
                    self.paste(field, text)
                    self.by_id("Button2").click()
                else:
                    self.paste(field, text)
                    self.by_id("Button1").click()
                self.assertEqual(self.by_id("ErrorBox-text").text, message)
                self.assertEqual(self.by_id(field).get_attribute("aria-invalid"), "true")
                self.keys(Keys.ENTER)
                self.assertEqual(self.focused_id(), field)
                # Mended: the mark goes with the changed text.
                self.keys("5")
                self.assertIsNone(self.by_id(field).get_attribute("aria-invalid"))

    def test_enter_in_a_field_presses_the_next_button(self):
        self.open()
        self.assertEqual(self.by_id("Label1").text, "—")  # nothing recommended yet
        self.assertIn("Power supply, per arm of the bipolar supply",
                      self.by_id("GroupBox3-title").text)
        self.type_amplifier("100", "2", "4", "100")
        self.keys(Keys.ENTER)  # Apply
        self.assertEqual(self.focused_id(), "Edit9")
        self.assertEqual(self.by_id("Edit9").get_attribute("value"), "47")
        self.assertNotIn(self.by_id("Label1").text, ("—", "0"))
        self.keys("35", Keys.TAB, "10000", Keys.ENTER)  # Calculate
        self.assertTrue(self.by_id("Form2").is_displayed())
        self.assertEqual(self.results(), self.reference(EXAMPLE1)[0])

    def test_a_value_out_of_range_is_clamped(self):
        # field typed into, text, the bound written in
        cases = [("Edit2", "1000", "500"), ("Edit3", "0", "1"), ("Edit9", "130", "120"),
                 ("Edit7", "999", "1000")]
        for field, typed, bound in cases:
            with self.subTest(field=field):
                self.open()
                self.type_amplifier("100", "2", "4", "100")
                supply = field in ("Edit9", "Edit7")
                if not supply:
                    self.by_id(field).clear()
                    self.by_id(field).send_keys(typed)
                self.by_id("Button1").click()
                if supply:
                    self.by_id("Edit7").send_keys("10000")
                    self.by_id(field).clear()
                    self.by_id(field).send_keys(typed)
                    self.by_id("Button2").click()
                clamped = self.by_id(field)
                self.assertEqual(clamped.get_attribute("value"), bound)
                self.assertIn("clamped", clamped.get_attribute("class"))
                self.assertEqual(clamped.get_attribute("aria-invalid"), "true")
                self.assertEqual(self.focused_id(), field)
                self.assertEqual(self.by_id("Label47").text,
                                 "Datas out of range / Значения выходят из диапазона")
                # The first key in the field takes the yellow away.
                self.keys(Keys.ARROW_LEFT)
                self.assertNotIn("clamped", clamped.get_attribute("class"))
                # A changed text is no longer marked invalid.
                self.keys(Keys.END, Keys.BACKSPACE)
                self.assertIsNone(clamped.get_attribute("aria-invalid"))

    def test_no_operating_point_leaves_a_note_and_no_results(self):
        self.open()
        self.type_amplifier("5", "1", "8", "1")
        self.by_id("Edit4").clear()
        self.by_id("Edit4").send_keys("12")
        self.by_id("Button1").click()
        self.keys(Keys.BACKSPACE * 3, "6", Keys.TAB, "1000")
        self.by_id("Button2").click()
        # The desktop's note, line for line.
        self.assertEqual(self.by_id("note").text,
                         json.loads(module_tables())["noOperatingPointNote"])
        self.assertFalse(self.by_id("Form2").is_displayed())
        self.by_id("Edit7").send_keys("0")  # the next change takes the note away
        self.assertEqual(self.by_id("note").text, "")

    @staticmethod
    def reflowed(text):
        """A help text's paragraphs as the page shows them: lines joined."""
        blocks = [" ".join(line.strip() for line in block.split("\n") if line.strip())
                  for block in text.split("\n\n")]
        return [block for block in blocks if block]

    def help_paragraphs(self, language):
        return self.driver.execute_script(
            "return [...document.querySelectorAll(`#help-text-${arguments[0]} p`)]"
            ".map((p) => p.textContent)", language)

    def test_help_is_shown_reflowed_in_russian_or_english_and_saved_as_the_russian_text(self):
        self.open()
        self.by_id("Button4").click()
        self.assertEqual(self.focused_id(), "Form3-Button1")
        article = self.by_id("Form3-Label1").get_attribute("href")
        russian = HELP_TEXT.read_text(encoding="utf-8")
        # Paragraphs, no hard breaks, the article's address as the last one.
        self.assertTrue(self.by_id("help-text-ru").is_displayed())
        self.assertFalse(self.by_id("help-text-en").is_displayed())
        self.assertEqual(self.help_paragraphs("ru"), [*self.reflowed(russian), article])
        self.assertEqual(self.by_id("help-text-ru").get_attribute("lang"), "ru")
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#Form3 textarea"), [])
        # English beside it, by the switch.
        self.by_id("help-en").click()
        self.assertTrue(self.by_id("help-text-en").is_displayed())
        self.assertFalse(self.by_id("help-text-ru").is_displayed())
        self.assertEqual(self.by_id("help-en").get_attribute("aria-pressed"), "true")
        self.assertEqual(self.help_paragraphs("en"),
                         [*self.reflowed(HELP_TEXT_EN.read_text(encoding="utf-8")), article])
        # The file saved is the Russian text as it always was.
        self.by_id("Form3-Button2").click()
        expected = russian + article + "\n"
        self.assertEqual(self.downloaded("Power_Help.txt"),
                         expected.replace("\n", "\r\n").encode("cp1251"))
        self.by_id("help-ru").click()
        self.assertTrue(self.by_id("help-text-ru").is_displayed())

    def test_every_field_is_named_by_both_captions_and_described_by_its_range(self):
        self.open()
        tables = json.loads(module_tables())
        for info in tables["fields"]:
            with self.subTest(field=info["control"]):
                node = self.driver.execute_cdp_cmd("Accessibility.getPartialAXTree", {
                    "backendNodeId": self.backend_node(info["control"]),
                    "fetchRelatives": False})["nodes"][0]
                self.assertEqual(node["name"]["value"],
                                 f"{info['captionEn']} / {info['captionRu']}")
                self.assertIn(info["range"], node["description"]["value"])

    def backend_node(self, element_id):
        document = self.driver.execute_cdp_cmd("DOM.getDocument", {})
        found = self.driver.execute_cdp_cmd("DOM.querySelector", {
            "nodeId": document["root"]["nodeId"], "selector": f"#{element_id}"})
        described = self.driver.execute_cdp_cmd("DOM.describeNode", {"nodeId": found["nodeId"]})
        return described["node"]["backendNodeId"]

    def sweep_runs_beside_the_page_and_stops_on_cancel(self, url, cancel_key):
        """Example 1's check panel on url: a long sweep shows its progress, the
        page handles keys and clicks meanwhile, and Cancel (or, with
        cancel_key, Escape in the panel) stops it for good."""
        self.open(url=url)
        self.check_example1()
        # Ten-second bursts of a 20 kHz signal: every point of the sweep's
        # rails takes a second or more.
        for key, value in (("signal_frequency", "20000"), ("burst_period", "10")):
            field = self.by_id("check-" + key)
            field.send_keys(Keys.CONTROL, "a")
            field.send_keys(value)
        self.wait_for(lambda: self.by_id("check-status").text.startswith("Checked")
                      and not self.by_id("Form4").get_attribute("aria-busy"),
                      "the check with ten-second bursts", seconds=120)
        Select(self.by_id("sweep-over")).select_by_value("usource")
        self.assertTrue(self.by_id("sweep-with-check").is_selected())
        self.by_id("sweep-run").click()
        row = self.by_id("sweep-progress-row")
        self.wait_for(row.is_displayed, "the sweep's progress", seconds=5)
        self.assertEqual(self.by_id("sweep-status").text, "Sweeping… / Развертка…")

        # The page answers meanwhile: a click opens the help, keys type.
        self.by_id("Button4").click()
        self.assertTrue(self.by_id("Form3").is_displayed())
        self.by_id("Form3-Button1").click()
        self.by_id("Edit2").send_keys(Keys.END, "5")
        self.assertEqual(self.by_id("Edit2").get_attribute("value"), "1005")
        self.by_id("Edit2").send_keys(Keys.BACKSPACE)
        self.assertTrue(row.is_displayed(), "the sweep ended before the page was tried")
        self.assertEqual(self.by_id("sweep-plot").get_attribute("aria-busy"), "true")

        if cancel_key:
            self.by_id("sweep-figure").send_keys(Keys.ESCAPE)
        else:
            self.by_id("sweep-cancel").click()
        cancelled = "Cancelled: no results / Прервано: результатов нет"
        self.assertEqual(self.by_id("sweep-status").text, cancelled)
        self.assertFalse(row.is_displayed())
        self.assertIsNone(self.by_id("sweep-plot").get_attribute("aria-busy"))
        self.assertTrue(self.by_id("Form4").is_displayed(), "Escape closed the panel")
        # Nothing of it arrives later.
        time.sleep(2)
        self.assertEqual(self.by_id("sweep-status").text, cancelled)
        self.assertFalse(self.driver.find_elements(By.CSS_SELECTOR, "#sweep-plot canvas"))
        # The next sweep runs in a fresh worker and is shown.
        self.by_id("sweep-with-check").click()
        self.by_id("sweep-run").click()
        self.wait_for(lambda: "points" in self.by_id("sweep-status").text, "the next sweep")
        self.assertTrue(self.driver.find_elements(By.CSS_SELECTOR, "#sweep-plot canvas"))

    def test_a_sweep_leaves_the_page_answering_and_cancel_stops_it(self):
        self.sweep_runs_beside_the_page_and_stops_on_cancel(self.url, cancel_key=False)

    def test_the_offline_page_sweeps_in_a_worker_too_and_escape_stops_it(self):
        self.sweep_runs_beside_the_page_and_stops_on_cancel((SITE / "offline.html").as_uri(),
                                                            cancel_key=True)

    def test_russian_browser_shows_the_comma_and_the_offline_page_works(self):
        browser = Browser(language="ru")
        try:
            driver = browser.driver
            offline = self.url.replace("index.html", "offline.html")
            self.open(driver, offline)
            self.type_amplifier("100", "2", "4", "100", driver=driver)
            self.by_id("Button1", driver).click()
            self.keys("35", Keys.TAB, "10000", driver=driver)
            self.by_id("Button2", driver).click()
            texts, _ = self.reference([*EXAMPLE1, "--decimal-separator=,"])
            self.assertEqual(self.results(driver), texts)
            self.assertIn("26,5", texts["Label29"])
            # The single-file page runs the check in its worker, with its comma.
            self.by_id("Form2-Button3", driver).click()
            for _ in range(600):
                found = driver.find_elements(By.ID, "figure-rail_mean_V-plus")
                if found and found[0].text:
                    break
                time.sleep(0.1)
            self.assertEqual(found[0].text, "32,4")
            # The legend writes its numbers as the readout does, with the comma.
            self.by_id("check-rails", driver).send_keys(Keys.ARROW_RIGHT)
            legend = driver.execute_script(
                "return document.getElementById('check-rails').previousElementSibling.textContent")
            readout = self.by_id("check-rails-readout", driver).text
            self.assertRegex(readout, r"\d,\d")
            self.assertRegex(legend, r"\d,\d")
            self.assertNotRegex(legend, r"\d\.\d")
        finally:
            browser.quit()



# What the browser is asked in the page: contrast ratios as WCAG defines
# them, and every text or attribute with Cyrillic that is not marked Russian.
PAGE_CHECKS_JS = r"""
window.pageChecks = {
  luminance(colour) {
    const [r, g, b] = colour.match(/[\d.]+/g).slice(0, 3).map((c) => {
      const v = Number(c) / 255;
      return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  },
  contrast(a, b) {
    const [x, y] = [this.luminance(a), this.luminance(b)].sort((p, q) => p - q);
    return (y + 0.05) / (x + 0.05);
  },
  // Each plot's curves (their legend's line samples) against the plot's face
  // and the legend's.
  curveContrasts() {
    const out = [];
    for (const plot of document.querySelectorAll('.plot:not([hidden])')) {
      const legend = plot.previousElementSibling;
      for (const face of [getComputedStyle(plot).backgroundColor,
                          getComputedStyle(legend).backgroundColor])
        for (const key of legend.querySelectorAll('.plot-key'))
          out.push([plot.id, key.style.color, face, this.contrast(key.style.color, face)]);
    }
    return out;
  },
  // A plot as drawn: its legend's line samples (colour, dashed or not), its
  // face, and the colours of the opaque pixels of its canvases.
  drawnCurves(id) {
    const plot = document.getElementById(id);
    const keys = [...plot.previousElementSibling.querySelectorAll('.plot-key')].map((key) => [
      getComputedStyle(key.firstElementChild).borderBottomColor,
      key.querySelector('.dygraph-legend-dash') !== null]);
    const pixels = new Set();
    for (const canvas of plot.querySelectorAll('canvas')) {
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      for (let i = 0; i < data.length; i += 4)
        if (data[i + 3] === 255) pixels.add(`rgb(${data[i]}, ${data[i + 1]}, ${data[i + 2]})`);
    }
    return { keys, face: getComputedStyle(plot).backgroundColor, pixels: [...pixels] };
  },
  unmarkedRussian() {
    const cyrillic = /[\u0400-\u04FF]/;
    const langOf = (element) => element.closest('[lang]')?.lang ?? '';
    const found = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const parent = node.parentElement;
      if (parent.closest('script, style, template')) continue;
      if (cyrillic.test(node.data) && !langOf(parent).startsWith('ru'))
        found.push(`text: ${node.data.trim().slice(0, 60)}`);
    }
    for (const element of document.body.querySelectorAll('*')) {
      for (const name of ['aria-label', 'title', 'placeholder', 'alt', 'aria-valuetext']) {
        const value = element.getAttribute(name);
        if (value && cyrillic.test(value) && !langOf(element).startsWith('ru'))
          found.push(`${name} of ${element.id || element.tagName}: ${value.slice(0, 60)}`);
      }
    }
    return found;
  },
  // Lists whose shown row is cut and not written out beneath them.
  cutLists() {
    const canvas = document.createElement('canvas').getContext('2d');
    const found = [];
    for (const list of document.querySelectorAll('select')) {
      if (list.offsetParent === null) continue;
      const style = getComputedStyle(list);
      canvas.font = style.font;
      const text = list.selectedOptions[0].textContent;
      const room = list.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 20;
      const below = list.nextElementSibling;
      const written = below && below.offsetParent !== null && below.textContent === text;
      if (canvas.measureText(text).width > room && !written) found.push(`${list.id}: ${text}`);
    }
    return found;
  },
  // Controls smaller than 44 by 44 CSS pixels that are shown.
  smallTargets() {
    const found = [];
    const selector = 'button, input, select, a[href], [tabindex="0"]:not(.plot):not(.table-scroll):not(.help-text)';
    for (const element of document.querySelectorAll(selector)) {
      const box = element.getBoundingClientRect();
      if (box.width === 0 || element.closest('[hidden], .sr-only, dialog:not([open])')) continue;
      if (box.width < 43.5 || box.height < 43.5)
        found.push(`${element.id || element.tagName} ${element.textContent.trim().slice(0, 30)}: ` +
                   `${box.width.toFixed(1)} x ${box.height.toFixed(1)}`);
    }
    return found;
  },
};
"""


class PhoneAndAccessTest(PageTest):
    maxDiff = None
    """The page with every panel open, in both colour schemes and on a
    phone's width: axe-core's rules, the curves' contrast, the Russian texts
    marked, the tap targets, touch over the plots; and the site installed."""

    def open_everything(self):
        """Example 1 solved, its check, a sweep and its parts shown, the help
        open, and a clamped field with its banner."""
        self.open()
        self.check_example1()
        self.assertFalse(self.by_id("sweep-plot").is_displayed(), "an empty plot before a sweep")
        self.by_id("sweep-with-check").click()
        self.by_id("sweep-run").click()
        self.wait_for(lambda: "points" in self.by_id("sweep-status").text, "the sweep")
        self.assertTrue(self.by_id("sweep-plot").is_displayed())
        # The last capacitance whole inside the plot, with its tick.
        ticks = [label.text for label in self.driver.find_elements(
            By.CSS_SELECTOR, "#sweep-plot .dygraph-axis-label-x")]
        self.assertIn("100000", ticks)
        for plot in ("check-rails", "sweep-plot"):
            self.by_id(plot).send_keys(Keys.ARROW_RIGHT)  # a readout and a legend with values
        self.by_id("Form2-Button4").click()
        self.wait_for(lambda: self.driver.find_elements(By.CSS_SELECTOR, "#part-transformer"),
                      "the parts")
        self.by_id("Button4").click()
        self.retype("Edit7", "999")
        self.by_id("Button2").click()
        self.assertTrue(self.by_id("Label47").text)
        self.driver.execute_script(PAGE_CHECKS_JS)

    def scheme(self, name):
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": name}]})

    def axe(self):
        self.driver.execute_script(AXE.read_text(encoding="utf-8"))
        result = self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "axe.run(document, { resultTypes: ['violations'] })"
            ".then((r) => done(r.violations.map((v) => [v.id, v.nodes.map((n) => n.target.join(' ')"
            " + ': ' + n.failureSummary.slice(0, 200))])), (e) => done([['error', String(e)]]));")
        return result

    def test_axe_finds_nothing_and_every_curve_stands_out_in_both_schemes(self):
        self.driver.set_script_timeout(60)
        self.open_everything()
        for scheme in ("light", "dark"):
            with self.subTest(scheme=scheme):
                self.scheme(scheme)
                time.sleep(0.3)
                self.assertEqual(self.axe(), [])
                contrasts = self.driver.execute_script("return pageChecks.curveContrasts()")
                self.assertGreaterEqual(len(contrasts), 3)
                # The curves are graphics (3:1); their names in the legend
                # are in the text's colour, which axe-core checks.
                for plot, colour, face, ratio in contrasts:
                    self.assertGreaterEqual(ratio, 3.0, f"{plot}: {colour} on {face}")
        self.scheme("light")

    def test_the_plots_draw_each_curve_in_the_desktop_palette_colour_in_both_schemes(self):
        """The rails take the palette's first two colours, the currents the
        next three, the primary current at switch-on the first two, as in the
        check window; the second and third curve of a plot dashed; the plot's
        face the palette's background."""
        colours, faces = palette()
        self.open()
        self.check_example1()
        self.driver.execute_script(PAGE_CHECKS_JS)
        spans = {"window": {"check-rails": [0, 1], "check-currents": [2, 3, 4]},
                 "primary": {"check-currents": [0, 1]}}
        for scheme, span in (("light", "window"), ("dark", "window"), ("dark", "primary"),
                             ("light", "primary")):
            self.scheme(scheme)
            Select(self.by_id("check-span")).select_by_value(span)
            time.sleep(0.3)
            theme = 0 if scheme == "light" else 1
            for plot, plot_slots in spans[span].items():
                with self.subTest(scheme=scheme, span=span, plot=plot):
                    drawn = self.driver.execute_script(
                        "return pageChecks.drawnCurves(arguments[0])", plot)
                    self.assertEqual(drawn["face"], faces[scheme])
                    expected = [colours[slot][theme] for slot in plot_slots]
                    self.assertEqual([colour for colour, _ in drawn["keys"]], expected)
                    self.assertEqual([dashed for _, dashed in drawn["keys"]],
                                     [nth > 0 for nth in range(len(plot_slots))])
                    for colour in expected:
                        self.assertIn(colour, drawn["pixels"], "drawn on the plot")
        self.scheme("light")

    def test_every_russian_text_is_marked_russian(self):
        self.open_everything()
        self.by_id("help-en").click()
        self.assertEqual(self.driver.execute_script("return pageChecks.unmarkedRussian()"), [])

    def phone(self, width=360):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": 740, "deviceScaleFactor": 2, "mobile": True})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                    {"enabled": True, "maxTouchPoints": 5})

    def desktop(self):
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})

    def test_on_a_phone_every_target_is_44_px_and_one_finger_scrolls_over_a_plot(self):
        self.phone()
        try:
            self.open_everything()
            self.assertEqual(self.driver.execute_script("return pageChecks.smallTargets()"), [])
            self.assertEqual(self.driver.execute_script("return pageChecks.cutLists()"), [])
            # Help clear of the results' frame below it.
            gap = self.driver.execute_script(
                "return document.getElementById('Form2').getBoundingClientRect().top -"
                " document.getElementById('Button4').getBoundingClientRect().bottom")
            self.assertGreaterEqual(gap, 8)
            # One finger up over the rails: the page scrolls, the plot stays.
            plot = self.by_id("check-rails")
            self.driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", plot)
            box = self.driver.execute_script(
                "const b = arguments[0].getBoundingClientRect(); return [b.x, b.y, b.width, b.height]",
                plot)
            before = self.driver.execute_script("return window.scrollY")
            self.swipe_up(box[0] + box[2] / 2, box[1] + box[3] * 0.8)
            after = self.driver.execute_script("return window.scrollY")
            self.assertGreater(after, before + 50, "the page did not scroll")
            self.assertNotIn("touch-active", plot.get_attribute("class"))
            # A tap hands the touches to the plot: the same swipe scrolls no more.
            self.touch(box[0] + box[2] / 2, box[1] + box[3] / 2 - (after - before), [])
            self.assertIn("touch-active", plot.get_attribute("class"))
            box = self.driver.execute_script(
                "const b = arguments[0].getBoundingClientRect(); return [b.x, b.y, b.width, b.height]",
                plot)
            before = self.driver.execute_script("return window.scrollY")
            self.swipe_up(box[0] + box[2] / 2, box[1] + box[3] * 0.8)
            self.assertLess(abs(self.driver.execute_script("return window.scrollY") - before), 2)
        finally:
            self.desktop()

    def touch(self, x, y, moves):
        """One finger down at x, y, moved by each (dx, dy) in turn, then up."""
        send = functools.partial(self.driver.execute_cdp_cmd, "Input.dispatchTouchEvent")
        send({"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        for dx, dy in moves:
            send({"type": "touchMove", "touchPoints": [{"x": x + dx, "y": y + dy}]})
            time.sleep(0.02)
        send({"type": "touchEnd", "touchPoints": []})
        time.sleep(0.3)

    def swipe_up(self, x, y):
        self.touch(x, y, [(0, -15 * step) for step in range(1, 11)])

    def test_the_served_site_installs_and_opens_offline_after_one_visit(self):
        handler = functools.partial(QuietHandler, directory=str(SITE))
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
        browser = Browser()
        try:
            driver = browser.driver
            self.open(driver, url)
            driver.set_script_timeout(30)
            self.assertTrue(driver.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                "navigator.serviceWorker.ready.then(() => done(true), () => done(false));"))
            errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
            self.assertEqual(errors["installabilityErrors"], [])
            server.shutdown()
            server.server_close()
            self.open(driver, url)
            self.type_amplifier("100", "2", "4", "100", driver=driver)
            self.by_id("Button1", driver).click()
            self.assertEqual(self.by_id("Edit9", driver).get_attribute("value"), "47")
        finally:
            browser.quit()

    def test_the_single_file_page_from_the_disk_logs_no_error(self):
        browser = Browser()
        try:
            # Alone in a folder, as a user keeps it.
            alone = browser.folder / "offline.html"
            shutil.copy(SITE / "offline.html", alone)
            self.open(browser.driver, alone.as_uri())
            time.sleep(1)
            errors = [entry["message"] for entry in browser.driver.get_log("browser")
                      if entry["level"] == "SEVERE"]
            self.assertEqual(errors, [])
        finally:
            browser.quit()


def load_tests(loader, tests, pattern):
    """Each class's own tests only: the second class borrows the first's helpers."""
    suite = unittest.TestSuite()
    for case in (PageTest, PhoneAndAccessTest):
        names = sorted(name for name in vars(case) if name.startswith("test_"))
        suite.addTests(case(name) for name in names)
    return suite


if __name__ == "__main__":
    unittest.main(verbosity=2)
