// The main window's behaviour on the page. The module computes everything
// (the stages on its one design record, the two files' bytes); this script
// presents the outcomes as the desktop windows do: digits-only typing, Apply
// and Calculate becoming available, the clamp with the yellow field and the
// red banner, the error box, the results and the help. The fields and list
// rows were written into the page from the module's tables at build time;
// they work while the module still loads, and a press of Apply or Calculate
// waits for it.

import createAmpSupply from './ampsupply.mjs';

const byId = (id) => document.getElementById(id);

const page = {
  loading: createAmpSupply({ commandLine: false }),
  amp: null, // the module, once loaded
  separator: '.',
  // True when the last key that went down in any numeric field was Backspace.
  lastKeyWasBackspace: false,
  // In the order Apply checks them, which is the tab order.
  amplifierFields: [...document.querySelectorAll('.fields.amplifier input')],
  supplyFields: [...document.querySelectorAll('.fields.supply input')],
  // The amplifier's texts and rows Apply last accepted, and the design the
  // last solved Calculate solved from them, kept whole (its record, the
  // signal-kind row's text and the inputs it was solved from): Save and the
  // check panel are of this design until the next solved Calculate.
  applied: null,
  solved: null,
  checkPanel: null, // the panel, once its script has loaded
};

// The decimal separator of the browser's language, as the desktop program
// takes the one of the system's regional settings. The core reads and writes
// one ASCII character; anything else falls back to ".".
function browserDecimalSeparator() {
  const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
  const decimal = parts.find((part) => part.type === 'decimal');
  const ok = decimal && decimal.value.length === 1 && decimal.value.charCodeAt(0) < 128;
  return ok ? decimal.value : '.';
}

// --- Typing ----------------------------------------------------------------

// Input types that are typed characters; pastes, drops and deletions are not
// filtered and reach the stages' conversions as they are.
const typedInput = new Set(['insertText', 'insertReplacementText', 'insertCompositionText']);

function onlyDigits(text) {
  return /^[0-9]*$/.test(text ?? '');
}

// The field's stage button, the next button after it (Apply, Calculate), when
// it can be pressed: a field of a stage not ready presses nothing further on.
function nextButton(element) {
  const next = [...document.querySelectorAll('button')].find((button) =>
    button.offsetParent !== null &&
    (element.compareDocumentPosition(button) & Node.DOCUMENT_POSITION_FOLLOWING));
  return next && !next.disabled ? next : null;
}

function editKeyDown(event) {
  // Tab moves the focus on; it never reaches the field.
  if (event.key === 'Tab') return;
  // Enter presses the button the keyboard order reaches next (Apply, Calculate).
  if (event.key === 'Enter') {
    event.preventDefault();
    nextButton(event.target)?.click();
    return;
  }
  page.lastKeyWasBackspace = event.key === 'Backspace';
  // Any key clears the yellow mark, even one that types nothing.
  event.target.classList.remove('clamped');
}

function editBeforeInput(event) {
  if (typedInput.has(event.inputType) && !page.lastKeyWasBackspace && !onlyDigits(event.data))
    event.preventDefault();
}

// A keyboard whose composition cannot be refused beforehand (on phones):
// its text is taken back once it arrives.
function editInput(event) {
  const field = event.target;
  // A changed text is no longer the one refused or clamped.
  field.removeAttribute('aria-invalid');
  if (event.inputType === 'insertCompositionText' && !onlyDigits(event.data)) {
    field.value = field.dataset.accepted ?? '';
    return;
  }
  field.dataset.accepted = field.value;
}

// --- Availability of Apply and Calculate ----------------------------------

function amplifierFieldChange() {
  byId('Button2').disabled = true;
  byId('Button1').disabled = page.amplifierFields.some((field) => field.value === '');
}

function listSelect() {
  if (byId('ComboBox1').selectedIndex >= 0 && byId('ComboBox2').selectedIndex >= 0)
    byId('Button1').disabled = false;
  byId('Button2').disabled = true;
}

// --- Presenting outcomes ---------------------------------------------------

function showFromTemplate(target, templateId) {
  target.replaceChildren(byId(templateId).content.cloneNode(true));
}

function hideBanner() {
  byId('Label47').replaceChildren();
}

function showNote() {
  showFromTemplate(byId('note'), 'no-point-text');
}

function hideNote() {
  byId('note').replaceChildren();
}

// What the main window holds: every field's text and both lists' rows.
function currentInputs() {
  const texts = [...page.amplifierFields, ...page.supplyFields].map((field) => field.value);
  return JSON.stringify([...texts, byId('ComboBox1').selectedIndex, byId('ComboBox2').selectedIndex]);
}

// While the inputs are not those of the solved design, the results and the
// check panel say so.
function followInputs() {
  const outdated = page.solved !== null && currentInputs() !== page.solved.inputs;
  for (const note of [byId('Form2-outdated'), byId('Form4-outdated')]) {
    if (!outdated) note.replaceChildren();
    else if (!note.hasChildNodes()) showFromTemplate(note, 'outdated-text');
  }
}

// Focus moved by a reaction selects the whole text, so the next digit replaces it.
function focusAndSelect(field) {
  field.focus();
  field.select();
}

function presentClamp({ field, text }) {
  showFromTemplate(byId('Label47'), 'banner-text');
  const input = byId(field);
  input.value = text;
  input.dataset.accepted = text;
  // Writing the text is a change like any other for the amplifier fields.
  if (page.amplifierFields.includes(input)) amplifierFieldChange();
  input.classList.add('clamped');
  input.setAttribute('aria-invalid', 'true');
  focusAndSelect(input);
}

// The error box with the stage's own text; when one field's text is to
// blame, that field is marked and takes the focus as the box closes.
function showErrorBox(message, fieldId) {
  const focused = fieldId ? byId(fieldId) : document.activeElement;
  if (fieldId) focused.setAttribute('aria-invalid', 'true');
  const box = byId('ErrorBox');
  byId('ErrorBox-text').textContent = message;
  box.addEventListener('close', () => {
    if (fieldId) focusAndSelect(focused);
    else focused?.focus();
  }, { once: true });
  // The browser gives the focus back, as the box closes, to where it was
  // before the box opened: the field to blame, so that it is there at once.
  focused?.focus();
  box.showModal();
}

function clearMarks(fields) {
  for (const field of fields) {
    field.classList.remove('clamped');
    field.removeAttribute('aria-invalid');
  }
}

function showWindow(id, focusId) {
  const panel = byId(id);
  panel.hidden = false;
  panel.scrollIntoView({ block: 'nearest' });
  byId(focusId).focus();
}

function hideWindow(id, focusId) {
  byId(id).hidden = true;
  byId(focusId).focus();
}

function showResults(texts) {
  for (const [name, text] of Object.entries(texts)) byId(`Form2-${name}`).textContent = text;
  showWindow('Form2', 'Form2-Button1');
}

function download(name, bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// --- Lists on a narrow screen ---------------------------------------------

// A list cannot wrap the row it shows: where the row is wider than the list,
// its whole text is written beneath it (for the eye; the list's own value
// is what assistive technology reads).
let textMeasure = null;
const narrowScreen = window.matchMedia('(max-width: 40rem)');

function rowFits(list) {
  textMeasure ??= document.createElement('canvas').getContext('2d');
  const style = getComputedStyle(list);
  textMeasure.font = style.font;
  const text = list.selectedOptions[0]?.textContent ?? '';
  // The room inside the list, less its arrow.
  const room = list.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 24;
  return textMeasure.measureText(text).width <= room;
}

function showListRows() {
  for (const list of document.querySelectorAll('select')) {
    let shown = list.nextElementSibling;
    if (!shown?.classList.contains('list-row')) {
      shown = document.createElement('p');
      shown.className = 'list-row';
      shown.setAttribute('aria-hidden', 'true');
      shown.hidden = true;
      list.after(shown);
    }
    const option = list.selectedOptions[0];
    // A list not shown is measured when it is; on a wide screen a list is
    // as wide as its longest row.
    const fits = !option || list.offsetParent === null || !narrowScreen.matches || rowFits(list);
    shown.hidden = fits;
    shown.textContent = fits ? '' : option.textContent;
    if (option?.lang) shown.lang = option.lang;
    else shown.removeAttribute('lang');
  }
}

// --- The buttons -----------------------------------------------------------

function textsOf(fields) {
  return Object.fromEntries(fields.map((field) => [field.id, field.value]));
}

// Runs action with the module: at once when it is there (as a button press
// runs its stage), else as soon as it has loaded.
function withModule(action) {
  if (page.amp) action(page.amp);
  else page.loading.then(action);
}

function apply(amp) {
  hideBanner();
  hideNote();
  clearMarks(page.amplifierFields);
  const outcome = amp.apply({
    fields: textsOf(page.amplifierFields),
    purpose: byId('ComboBox1').selectedIndex,
    signal: byId('ComboBox2').selectedIndex,
    separator: page.separator,
  });
  switch (outcome.outcome) {
  case 'error':
    showErrorBox(outcome.message, outcome.field);
    break;
  case 'rejected':
    presentClamp(outcome);
    break;
  case 'accepted': {
    page.applied = {
      fields: textsOf(page.amplifierFields),
      purpose: byId('ComboBox1').selectedIndex,
      signal: byId('ComboBox2').selectedIndex,
    };
    byId('Label1').textContent = outcome.texts.Label1;
    const edit9 = byId('Edit9');
    edit9.value = outcome.texts.Edit9;
    edit9.dataset.accepted = edit9.value;
    byId('Label10').textContent = outcome.texts.Label10;
    byId('Button2').disabled = false;
    focusAndSelect(edit9);
    break;
  }
  default: // incomplete: silent
    break;
  }
  followInputs();
}

function calculate(amp) {
  hideBanner();
  hideNote();
  clearMarks(page.supplyFields);
  const outcome = amp.calculate({
    Edit9: byId('Edit9').value,
    Edit7: byId('Edit7').value,
    separator: page.separator,
  });
  switch (outcome.outcome) {
  case 'error':
    showErrorBox(outcome.message, outcome.field);
    break;
  case 'rejected':
    presentClamp(outcome);
    break;
  case 'solved':
    // The record's bytes (for the check's module) as this Calculate left
    // them: a later Apply rewrites the module's record, never this design.
    page.solved = {
      ...page.applied,
      Edit9: byId('Edit9').value,
      Edit7: byId('Edit7').value,
      separator: page.separator,
      signalKind: selectedSignalKind(),
      record: amp.recordBytes(),
      inputs: currentInputs(),
    };
    byId('Form2-Button3').disabled = false;
    showResults(outcome.texts);
    // A check panel already loaded follows the design.
    if (page.checkPanel) page.checkPanel.then((panel) => panel.designSolved(page.solved));
    break;
  case 'no_operating_point':
    showNote();
    break;
  default: // incomplete: silent
    break;
  }
  followInputs();
}

// The check panel's script and module load at its first opening, so that
// the page's first result never waits for them.
function openCheck() {
  if (!page.solved) return;
  const design = page.solved;
  page.checkPanel ??= import('./check_panel.js')
      .then(({ createCheckPanel }) => createCheckPanel(page.separator, {
        figureText: (value, separator) => page.amp.figureText(value, separator),
        timeText: (t, separator) => page.amp.timeText(t, separator),
      }));
  page.checkPanel.then((panel) => {
    panel.open(design);
    showListRows();
  }, (error) => {
    page.checkPanel = null;
    showErrorBox(`The check could not be loaded: ${error}`);
  });
}

// The text of the signal-kind row selected, as the report names it: the
// option's value, since its shown text has no-break spaces.
function selectedSignalKind() {
  const list = byId('ComboBox2');
  return list.selectedIndex >= 0 ? list.value : '';
}

function siteAddress(configured, page) {
  return configured || new URL(page, document.baseURI).href;
}

// --- Start -----------------------------------------------------------------

function connect() {
  for (const field of [...page.amplifierFields, ...page.supplyFields]) {
    field.dataset.accepted = field.value;
    field.addEventListener('keydown', editKeyDown);
    field.addEventListener('beforeinput', editBeforeInput);
    field.addEventListener('input', editInput);
    field.addEventListener('input', hideNote);
    field.addEventListener('input', followInputs);
  }
  for (const field of page.amplifierFields) field.addEventListener('input', amplifierFieldChange);
  for (const list of [byId('ComboBox1'), byId('ComboBox2')]) {
    list.addEventListener('change', listSelect);
    list.addEventListener('change', hideNote);
    list.addEventListener('change', followInputs);
  }
  byId('Button1').addEventListener('click', () => withModule(apply));
  byId('Button2').addEventListener('click', () => withModule(calculate));
  byId('Button4').addEventListener('click', () => showWindow('Form3', 'Form3-Button1'));
  byId('Form2-Button1').addEventListener('click', () => hideWindow('Form2', 'Button2'));
  // The report of the design the results show, whatever the window holds since.
  byId('Form2-Button2').addEventListener('click', () => withModule((amp) => {
    if (page.solved) download('Tarnovel.txt', amp.reportBytes(page.solved.signalKind));
  }));
  byId('Form2-Button3').addEventListener('click', openCheck);
  byId('Form3-Button1').addEventListener('click', () => hideWindow('Form3', 'Button4'));
  byId('Form3-Button2').addEventListener('click', () => withModule((amp) => {
    download('Power_Help.txt', amp.helpBytes(byId('Form3-Memo1').textContent));
  }));
  // Escape closes the results and the help as their close boxes do.
  byId('Form2').addEventListener('keydown', (event) => {
    if (event.key === 'Escape') hideWindow('Form2', 'Button2');
  });
  byId('help-ru').addEventListener('click', () => showHelpIn('ru'));
  byId('help-en').addEventListener('click', () => showHelpIn('en'));
  byId('Form3').addEventListener('keydown', (event) => {
    if (event.key === 'Escape') hideWindow('Form3', 'Button4');
  });
  document.addEventListener('change', (event) => {
    if (event.target instanceof HTMLSelectElement) showListRows();
  });
  window.addEventListener('resize', showListRows);
  window.addEventListener('languagechange', () => {
    page.separator = browserDecimalSeparator();
  });
}

function showAddresses() {
  const home = siteAddress(document.body.dataset.homeUrl, 'pages/index.html');
  const link = byId('Label14');
  link.href = home;
  link.textContent = home;
  // The help text ends with the article's address on a line of its own.
  const article = siteAddress(document.body.dataset.articleUrl, 'pages/method.html');
  const more = byId('Form3-Label1');
  more.href = article;
  more.title = article;
  const memo = byId('Form3-Memo1');
  memo.textContent = `${memo.textContent}${article}\n`;
  for (const language of ['ru', 'en']) {
    const line = document.createElement('p');
    const address = document.createElement('a');
    address.href = article;
    address.textContent = article;
    line.append(address);
    byId(`help-text-${language}`).append(line);
  }
}

// The help in one language; the text saved stays the Russian one.
function showHelpIn(language) {
  for (const shown of ['ru', 'en']) {
    byId(`help-text-${shown}`).hidden = shown !== language;
    byId(`help-${shown}`).setAttribute('aria-pressed', String(shown === language));
  }
}

// The page works at once; the module's readiness is marked for scripts
// that drive the page, and a module that cannot load is said so.
async function start() {
  page.separator = browserDecimalSeparator();
  showAddresses();
  connect();
  showListRows();
  try {
    page.amp = await page.loading;
  } catch (error) {
    byId('status').textContent = `The calculator could not be loaded: ${error}`;
    return;
  }
  document.documentElement.dataset.ready = 'true';
}

// The served site keeps itself for working offline (service_worker.js); the
// single-file page, which has everything inside, does not.
function keepForOffline() {
  if (!('serviceWorker' in navigator) || !location.protocol.startsWith('http') ||
      document.getElementById('check-worker-script')) return;
  navigator.serviceWorker.register('service_worker.js').catch((error) => {
    console.warn(`The page cannot be kept for offline use: ${error}`);
  });
}

start();
keepForOffline();
