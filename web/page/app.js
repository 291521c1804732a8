// The main window's behaviour on the page. The module computes everything
// (the stages on its one design record, the two files' bytes); this script
// builds the controls from the module's field and list tables and presents
// the outcomes as the desktop windows do: digits-only typing, Apply and
// Calculate becoming available, the clamp with the yellow field and the red
// banner, the error box, the results and the help.

import createAmpSupply from './ampsupply.mjs';

const byId = (id) => document.getElementById(id);

const page = {
  amp: null,
  separator: '.',
  // True when the last key that went down in any numeric field was Backspace.
  lastKeyWasBackspace: false,
  amplifierFields: [], // in the order Apply checks them, which is the tab order
  supplyFields: [],
  tables: null, // the module's field and list tables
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

// --- Building the controls from the tables ---------------------------------

function span(text, lang) {
  const element = document.createElement('span');
  element.textContent = text;
  if (lang) element.lang = lang;
  return element;
}

// English caption, Russian caption below it, then the field; the field's
// accessible name is both captions, its description the accepted range.
function addField(container, info) {
  const box = document.createElement('div');
  box.className = 'field';
  const label = document.createElement('label');
  label.htmlFor = info.control;
  const separator = span(' / ');
  separator.className = 'sr-only';
  label.append(span(info.captionEn), separator, span(info.captionRu, 'ru'));
  const input = document.createElement('input');
  input.type = 'text';
  input.id = info.control;
  input.value = info.initialText;
  input.inputMode = 'numeric';
  input.autocomplete = 'off';
  input.spellcheck = false;
  const range = span(`${info.description}: ${info.range}`);
  range.id = `${info.control}-range`;
  range.className = 'sr-only';
  input.setAttribute('aria-describedby', range.id);
  box.append(label, input, range);
  container.append(box);
  return input;
}

// The rows are padded to line up in a fixed-pitch font; a list shows runs of
// blanks only as no-break spaces.
function fillList(select, rows) {
  for (const row of rows) select.add(new Option(row.text.replaceAll(' ', '\u00a0')));
  select.selectedIndex = 0;
  select.disabled = false;
}

// --- Typing ----------------------------------------------------------------

// Input types that are typed characters; pastes, drops and deletions are not
// filtered and reach the stages' conversions as they are.
const typedInput = new Set(['insertText', 'insertReplacementText', 'insertCompositionText']);

function onlyDigits(text) {
  return /^[0-9]*$/.test(text ?? '');
}

function editKeyDown(event) {
  // Tab moves the focus on; it never reaches the field.
  if (event.key === 'Tab') return;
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
  focusAndSelect(input);
}

function showErrorBox(message) {
  const focused = document.activeElement;
  const box = byId('ErrorBox');
  byId('ErrorBox-text').textContent = message;
  box.addEventListener('close', () => focused?.focus(), { once: true });
  box.showModal();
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

function saveFile(name, saved) {
  if (saved.error !== undefined) showErrorBox(saved.error);
  else download(name, saved.bytes);
}

// --- The buttons -----------------------------------------------------------

function textsOf(fields) {
  return Object.fromEntries(fields.map((field) => [field.id, field.value]));
}

function button1Click() {
  hideBanner();
  hideNote();
  for (const field of page.amplifierFields) field.classList.remove('clamped');
  const outcome = page.amp.apply({
    fields: textsOf(page.amplifierFields),
    purpose: byId('ComboBox1').selectedIndex,
    signal: byId('ComboBox2').selectedIndex,
    separator: page.separator,
  });
  switch (outcome.outcome) {
  case 'error':
    showErrorBox(outcome.message);
    break;
  case 'rejected':
    presentClamp(outcome);
    break;
  case 'accepted': {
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
}

function button2Click() {
  hideBanner();
  hideNote();
  for (const field of page.supplyFields) field.classList.remove('clamped');
  const outcome = page.amp.calculate({
    Edit9: byId('Edit9').value,
    Edit7: byId('Edit7').value,
    separator: page.separator,
  });
  switch (outcome.outcome) {
  case 'error':
    showErrorBox(outcome.message);
    break;
  case 'rejected':
    presentClamp(outcome);
    break;
  case 'solved':
    showResults(outcome.texts);
    break;
  case 'no_operating_point':
    showNote();
    break;
  default: // incomplete: silent
    break;
  }
}

// The text of the signal-kind row selected, as the report names it.
function selectedSignalKind() {
  const row = byId('ComboBox2').selectedIndex;
  return row >= 0 ? page.tables.signalKindRows[row].text : '';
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
  }
  for (const field of page.amplifierFields) field.addEventListener('input', amplifierFieldChange);
  for (const list of [byId('ComboBox1'), byId('ComboBox2')]) {
    list.addEventListener('change', listSelect);
    list.addEventListener('change', hideNote);
  }
  byId('Button1').addEventListener('click', button1Click);
  byId('Button2').addEventListener('click', button2Click);
  byId('Button4').addEventListener('click', () => showWindow('Form3', 'Form3-Button1'));
  byId('Form2-Button1').addEventListener('click', () => hideWindow('Form2', 'Button2'));
  byId('Form2-Button2').addEventListener('click',
                                         () => saveFile('Tarnovel.txt',
                                                        page.amp.reportBytes(selectedSignalKind())));
  byId('Form3-Button1').addEventListener('click', () => hideWindow('Form3', 'Button4'));
  byId('Form3-Button2').addEventListener('click',
                                         () => saveFile('Power_Help.txt',
                                                        page.amp.helpBytes(byId('Form3-Memo1').value)));
  // Escape closes the results and the help as their close boxes do.
  byId('Form2').addEventListener('keydown', (event) => {
    if (event.key === 'Escape') hideWindow('Form2', 'Button2');
  });
  byId('Form3').addEventListener('keydown', (event) => {
    if (event.key === 'Escape') hideWindow('Form3', 'Button4');
  });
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
  memo.value = `${memo.defaultValue}${article}\n`;
}

async function start() {
  const status = byId('status');
  try {
    page.amp = await createAmpSupply();
  } catch (error) {
    status.textContent = `The calculator could not be loaded: ${error}`;
    return;
  }
  page.separator = browserDecimalSeparator();
  const tables = page.amp.tables();
  page.tables = tables;
  for (const info of tables.fields) {
    const container = document.querySelector(`.fields[data-stage="${info.stage}"]`);
    const input = addField(container, info);
    (info.stage === 'apply' ? page.amplifierFields : page.supplyFields).push(input);
  }
  fillList(byId('ComboBox1'), tables.purposeRows);
  fillList(byId('ComboBox2'), tables.signalKindRows);
  showAddresses();
  connect();
  status.replaceChildren();
  status.hidden = true;
  page.amplifierFields[0].focus();
  document.documentElement.dataset.ready = 'true';
}

start();
