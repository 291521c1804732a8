// The supply check panel: the check's parameters, its figures per arm with
// the warnings, the waveforms and the sweeps of the design the page last
// solved, as the desktop check window shows them. The check's module
// computes everything and gives the shown texts; this script lays out its
// tables, sends the typed texts and draws the curves (dygraphs). The module
// runs in a worker, so the page stays responsive while a check or a sweep
// runs; a run that takes a moment shows its progress and a Cancel; a newer
// run ends an older one, whose results are never shown.

const byId = (id) => document.getElementById(id);

export class Cancelled extends Error {}

// --- Running the check's module --------------------------------------------

// The worker's script: a module beside this one on the site. The
// single-file page (make_offline.cmake) holds it as the text of an inert
// script element, started as a classic worker from a Blob URL: a page opened
// from file:// can start no worker from a file, nor a module worker from a
// Blob URL.
let inlineWorkerUrl = null;

function startWorker() {
  const inline = document.getElementById('check-worker-script');
  if (!inline) return new Worker(new URL('check_worker.js', import.meta.url), { type: 'module' });
  inlineWorkerUrl ??= URL.createObjectURL(new Blob([inline.textContent],
                                                   { type: 'text/javascript' }));
  return new Worker(inlineWorkerUrl);
}

// One worker per kind of run. The module cannot be interrupted while it
// runs, so a run is stopped by ending its worker: cancel(), or a new call
// while one is running, ends it (its promise rejects with Cancelled), and
// the next call starts a fresh worker.
export class WorkerRunner {
  #worker = null;
  #pending = null;
  #sequence = 0;

  #start() {
    const worker = startWorker();
    worker.addEventListener('message', ({ data }) => {
      const pending = this.#pending;
      if (!pending || pending.id !== data.id) return;
      if ('progress' in data) {
        pending.onProgress?.(data.progress);
        return;
      }
      this.#pending = null;
      if ('error' in data) pending.reject(new Error(data.error));
      else pending.resolve(data.reply);
    });
    worker.addEventListener('error', (event) => {
      event.preventDefault();
      this.#pending?.reject(new Error(event.message || 'the check module could not be loaded'));
      this.#pending = null;
    });
    this.#worker = worker;
  }

  // Ends the call still running, if any.
  cancel() {
    if (!this.#pending) return;
    this.#worker.terminate();
    this.#worker = null;
    this.#pending.reject(new Cancelled());
    this.#pending = null;
  }

  // onProgress(fraction): how far the run is, as the worker tells it.
  call(method, request, onProgress) {
    this.cancel();
    if (!this.#worker) this.#start();
    const id = ++this.#sequence;
    return new Promise((resolve, reject) => {
      this.#pending = { id, resolve, reject, onProgress };
      this.#worker.postMessage({ id, method, request });
    });
  }
}

// The state of a run beside its status line, as the desktop shows it: once
// the run has taken a moment, a progress bar and a Cancel button (Escape in
// the panel presses it too). A new run that replaces a slow one goes on
// showing them.
export class RunProgress {
  #row;
  #bar;
  #cancel;
  #focusAfter;
  #timer = 0;

  // name: the elements' ids start with it (name-progress-row, name-progress,
  // name-cancel); focusAfter: the id that takes the focus from a focused
  // Cancel as it hides; delayMs: how long a run goes before they show.
  #delayMs;

  constructor(name, focusAfter, onCancel, delayMs) {
    this.#delayMs = delayMs;
    this.#row = byId(`${name}-progress-row`);
    this.#bar = byId(`${name}-progress`);
    this.#cancel = byId(`${name}-cancel`);
    this.#focusAfter = focusAfter;
    this.#cancel.addEventListener('click', onCancel);
  }

  get shown() {
    return !this.#row.hidden;
  }

  started() {
    this.#bar.value = 0;
    if (this.shown || this.#timer) return;
    this.#timer = setTimeout(() => {
      this.#timer = 0;
      this.#row.hidden = false;
    }, this.#delayMs);
  }

  progress(fraction) {
    this.#bar.value = fraction;
  }

  stopped() {
    clearTimeout(this.#timer);
    this.#timer = 0;
    const focused = this.#row.contains(document.activeElement);
    this.#row.hidden = true;
    if (focused) byId(this.#focusAfter).focus();
  }
}

// --- Russian inside English texts --------------------------------------------

// A run of a text that is Russian: from a Cyrillic letter on, through words,
// numbers and commas, up to a separator of the bilingual texts (/ = ·).
const russianRun = /[\u0400-\u04FF][\u0400-\u04FF\w\s,.+\u2212-]*[\u0400-\u04FF\w.]|[\u0400-\u04FF]/g;
const hasRussian = (text) => /[\u0400-\u04FF]/.test(text);

// The text as nodes, its Russian runs in spans marked lang="ru".
export function marked(text) {
  const node = document.createDocumentFragment();
  let at = 0;
  for (const run of text.matchAll(russianRun)) {
    node.append(text.slice(at, run.index));
    const russian = document.createElement('span');
    russian.lang = 'ru';
    russian.textContent = run[0];
    node.append(russian);
    at = run.index + run[0].length;
  }
  node.append(text.slice(at));
  return node;
}

function escapeHtml(text) {
  return text.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;')
      .replaceAll('"', '&quot;');
}

// The same as HTML, for the charting library's labels and legend.
function markedHtml(text) {
  let html = '';
  let at = 0;
  for (const run of text.matchAll(russianRun)) {
    html += `${escapeHtml(text.slice(at, run.index))}<span lang="ru">${escapeHtml(run[0])}</span>`;
    at = run.index + run[0].length;
  }
  return html + escapeHtml(text.slice(at));
}

// --- The charting library --------------------------------------------------

// dygraphs, copied into the site, loaded with the panel (the single-file
// page has it inside already).
function loadCharts() {
  if (window.Dygraph) return Promise.resolve(window.Dygraph);
  const style = document.createElement('link');
  style.rel = 'stylesheet';
  style.href = new URL('dygraph.min.css', import.meta.url).href;
  document.head.append(style);
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = new URL('dygraph.min.js', import.meta.url).href;
    script.addEventListener('load', () => resolve(window.Dygraph));
    script.addEventListener('error', () => reject(new Error('dygraph.min.js could not be loaded')));
    document.head.append(script);
  });
}

// The plots' own colours of the scheme shown (style.css): the grid, the
// axes and the mark of the design now solved. The curves' colours and the
// plots' face are the module's (its palette, which the desktop draws with).
function plotColours() {
  const style = getComputedStyle(document.documentElement);
  const get = (name) => style.getPropertyValue(name).trim();
  return { text: get('--plot-text'), grid: get('--plot-grid'), mark: get('--plot-mark') };
}

const darkScheme = window.matchMedia('(prefers-color-scheme: dark)');
const themeOf = (colours) => (darkScheme.matches ? colours.dark : colours.light);

// The curves' line width in pixels; the palette's dashes are in widths of the line.
const lineWidth = 1.5;

// One plot: the curves, zoom and pan by mouse (dygraphs' own) and by keys
// on the focused plot, and a readout of the selected sample. On a touch
// screen one finger scrolls the page over the plot; the plot takes the
// touches (dygraphs' pan and pinch) with two fingers, or after a tap on it
// until a tap elsewhere.
class Plot {
  #Dygraph;
  #element;
  #legend;
  #readout;
  #graph = null;
  #rows = [];
  #labels = [];
  #selected = -1;
  #describe; // (row index) -> readout text
  #home = null; // the x range the plot opens with (null: its data's)
  #styles = []; // each curve's {colour: {light, dark}, dashes}, as the module gives them
  #face; // {light, dark}: the background the palette's colours are chosen for

  // face: the module's chartFace.
  constructor(Dygraph, element, readout, face) {
    this.#Dygraph = Dygraph;
    this.#element = element;
    this.#readout = readout;
    this.#face = face;
    this.#holdOneFinger();
    // The curves' names above the plot, not over its top curve on a phone.
    this.#legend = document.createElement('div');
    this.#legend.className = 'plot-legend';
    element.before(this.#legend);
    element.addEventListener('keydown', (event) => this.#key(event));
    this.#paintFace();
    darkScheme.addEventListener('change', () => {
      this.#paintFace();
      if (this.#graph) this.#graph.updateOptions(this.#colourOptions());
    });
  }

  // The plot and its legend on the palette's face (style.css: --plot-face),
  // so that the curves' contrast is the one the palette is tested for.
  #paintFace() {
    for (const element of [this.#element, this.#legend])
      element.style.setProperty('--plot-face', themeOf(this.#face));
  }

  // Touches reach the plot's own handlers (in its canvas, below this
  // element) only while it is active, or with two fingers; one finger
  // otherwise scrolls the page (touch-action: pan-y in style.css).
  #holdOneFinger() {
    const element = this.#element;
    let tap = null;
    const active = () => element.classList.contains('touch-active');
    element.addEventListener('touchstart', (event) => {
      tap = event.touches.length === 1 ? { x: event.touches[0].clientX,
                                           y: event.touches[0].clientY } : null;
      if (!active() && event.touches.length === 1) event.stopPropagation();
    }, { capture: true, passive: true });
    element.addEventListener('touchmove', (event) => {
      const touch = event.touches[0];
      if (tap && Math.hypot(touch.clientX - tap.x, touch.clientY - tap.y) > 10) tap = null;
      if (!active() && event.touches.length === 1) event.stopPropagation();
    }, { capture: true, passive: true });
    element.addEventListener('touchend', (event) => {
      if (!active()) event.stopPropagation();
      if (tap && event.touches.length === 0) element.classList.add('touch-active');
      tap = null;
    }, { capture: true, passive: true });
    document.addEventListener('touchstart', (event) => {
      if (!element.contains(event.target)) element.classList.remove('touch-active');
    }, { passive: true });
  }

  #colourOptions() {
    const colours = plotColours();
    const series = {};
    this.#labels.slice(1).forEach((label, i) => {
      const dashes = this.#styles[i]?.dashes ?? [];
      series[label] = { strokePattern: dashes.length ? dashes.map((d) => d * lineWidth) : null };
    });
    return {
      colors: this.#labels.slice(1).map((label, i) => themeOf(this.#styles[i].colour)),
      series,
      strokeWidth: lineWidth,
      axisLineColor: colours.text,
      gridLineColor: colours.grid,
    };
  }

  // rows: [x, y1, y2, ...] (null: no value); labels: the x label then the
  // curves'; styles: each curve's style as the module gives it; options: more
  // of dygraphs' options; describe(index): the readout; format: { x(value),
  // y(value) }, the numbers of the legend as the page writes them.
  show(rows, labels, styles, options, describe, format) {
    this.#rows = rows;
    this.#labels = labels;
    this.#styles = styles;
    this.#describe = describe;
    this.#selected = -1;
    this.#readout.textContent = '';
    this.#element.hidden = false;
    this.#home = options.dateWindow ?? null;
    const all = {
      labels,
      legend: 'always',
      labelsDiv: this.#legend,
      labelsSeparateLines: false,
      connectSeparatedPoints: false,
      highlightCallback: (event, x, points, row) => this.#select(row, false),
      // The curves' names with their Russian marked, their values in the
      // page's decimal separator.
      legendFormatter: (data) => this.#legendHtml(data, format),
      ...this.#colourOptions(),
      ...options,
    };
    for (const label of ['xlabel', 'ylabel']) if (all[label]) all[label] = markedHtml(all[label]);
    if (this.#graph) {
      this.#graph.updateOptions({ file: rows, ...all, dateWindow: all.dateWindow ?? null,
                                  valueRange: null });
    } else {
      this.#graph = new this.#Dygraph(this.#element, rows, all);
    }
  }

  #legendHtml(data, format) {
    const parts = data.series.filter((series) => series.isVisible).map((series) => {
      const value = data.x === undefined || series.y === undefined || series.y === null ? ''
        : `: ${escapeHtml(format.y(series.y))}`;
      // The line's sample in the curve's colour (a dashed one takes it from
      // its box); the name in the text's, which reads whatever the curve's.
      return `<span class="plot-key" style="color: ${series.color}">${series.dashHTML}</span> ` +
             `${markedHtml(series.label)}${value}`;
    });
    const x = data.x === undefined ? '' : `${escapeHtml(format.x(data.x))}: `;
    return x + parts.join(' &nbsp; ');
  }

  // hide: the plot's box goes too (a plot not yet drawn shows no empty box).
  clear(hide = false) {
    this.#graph?.destroy();
    this.#graph = null;
    this.#rows = [];
    this.#readout.textContent = '';
    this.#legend.replaceChildren();
    if (hide) this.#element.hidden = true;
  }

  #select(row, move) {
    if (row < 0 || row >= this.#rows.length) return;
    this.#selected = row;
    if (move) this.#graph.setSelection(row);
    this.#readout.replaceChildren(marked(this.#describe(row)));
  }

  #window() {
    return this.#graph.xAxisRange();
  }

  #zoom(factor) {
    const [low, high] = this.#window();
    const x = this.#selected >= 0 ? this.#rows[this.#selected][0] : (low + high) / 2;
    const lowNew = x - (x - low) * factor;
    const highNew = x + (high - x) * factor;
    this.#graph.updateOptions({ dateWindow: [lowNew, highNew] });
  }

  #reset() {
    if (this.#home) this.#graph.updateOptions({ dateWindow: this.#home, valueRange: null });
    else this.#graph.resetZoom();
  }

  #pan(share) {
    const [low, high] = this.#window();
    const step = (high - low) * share;
    this.#graph.updateOptions({ dateWindow: [low + step, high + step] });
  }

  // The nearest row inside the shown range, moving by step rows.
  #step(direction) {
    const [low, high] = this.#window();
    const visible = this.#rows.map((row, index) => [row[0], index])
        .filter(([x]) => x >= low && x <= high).map(([, index]) => index);
    if (visible.length === 0) return;
    const stride = Math.max(1, Math.round(visible.length / 100));
    let at = visible.indexOf(this.#selected);
    at = at < 0 ? (direction > 0 ? 0 : visible.length - 1)
                : Math.min(visible.length - 1, Math.max(0, at + direction * stride));
    this.#select(visible[at], true);
  }

  #key(event) {
    if (!this.#graph) return;
    const actions = {
      ArrowRight: () => (event.shiftKey ? this.#pan(0.2) : this.#step(1)),
      ArrowLeft: () => (event.shiftKey ? this.#pan(-0.2) : this.#step(-1)),
      '+': () => this.#zoom(0.5),
      '=': () => this.#zoom(0.5),
      '-': () => this.#zoom(2),
      0: () => this.#reset(),
      Home: () => this.#reset(),
    };
    const action = actions[event.key];
    if (!action) return;
    event.preventDefault();
    action();
  }
}

// --- The panel ---------------------------------------------------------------

// A table's column heads from [English, Russian] pairs, into its head row.
export function columnHeads(row, captions) {
  for (const [en, ru] of captions) {
    const cell = document.createElement('th');
    cell.scope = 'col';
    cell.append(caption(en, ru));
    row.append(cell);
  }
}

export function caption(en, ru, unit = '') {
  const node = document.createDocumentFragment();
  node.append(`${en}${unit ? `, ${unit}` : ''}`);
  const sep = document.createElement('span');
  sep.className = 'sr-only';
  sep.textContent = ' / ';
  const russian = document.createElement('span');
  russian.lang = 'ru';
  russian.textContent = ru;
  node.append(sep, russian);
  return node;
}

// An option cannot hold a marked span: one with Russian in it is marked whole.
function option(value, text) {
  const node = document.createElement('option');
  node.value = value;
  node.textContent = text;
  if (hasRussian(text)) node.lang = 'ru';
  return node;
}

// The range of the values with a margin of 3 % of the axis on either side.
function paddedRange(values, logarithmic) {
  const low = Math.min(...values);
  const high = Math.max(...values);
  if (!(low < high)) return null;
  if (logarithmic && low > 0) {
    const factor = (high / low) ** 0.03;
    return [low / factor, high * factor];
  }
  const margin = (high - low) * 0.03;
  return [low - margin, high + margin];
}

class CheckPanel {
  #tables;
  #separator;
  #numbers;
  #checks;
  #sweeps = new WorkerRunner();
  #checkProgress;
  #sweepProgress;
  #design = null;
  #inputs = new Map(); // key -> input
  #last = null; // the last completed check
  #timer = 0;
  #plots;
  #sweepDesign = null;

  constructor(tables, separator, numbers, Dygraph, checks) {
    this.#tables = tables;
    this.#checks = checks;
    this.#separator = separator;
    this.#numbers = numbers;
    const face = tables.chartFace;
    this.#plots = {
      rails: new Plot(Dygraph, byId('check-rails'), byId('check-rails-readout'), face),
      currents: new Plot(Dygraph, byId('check-currents'), byId('check-currents-readout'), face),
      sweep: new Plot(Dygraph, byId('sweep-plot'), byId('sweep-readout'), face),
    };
    this.#checkProgress = new RunProgress('check', 'Form4-title', () => this.#cancelCheck(),
                                       tables.showProgressAfterMs);
    this.#sweepProgress = new RunProgress('sweep', 'sweep-run', () => this.#cancelSweep(),
                                       tables.showProgressAfterMs);
    this.#build();
    this.#connect();
  }

  // Fields, lists and table rows from the module's tables.
  #build() {
    const fields = document.querySelector('#Form4 .check-fields');
    for (const row of this.#tables.parameters) {
      const id = `check-${row.key}`;
      const field = document.createElement('div');
      field.className = 'field';
      const label = document.createElement('label');
      label.htmlFor = id;
      const en = document.createElement('span');
      en.textContent = row.captionEn;
      const sep = document.createElement('span');
      sep.className = 'sr-only';
      sep.textContent = ' / ';
      const ru = document.createElement('span');
      ru.lang = 'ru';
      ru.textContent = row.captionRu;
      label.append(en, sep, ru);
      const input = document.createElement('input');
      Object.assign(input, { type: 'text', id, value: row.defaultText, autocomplete: 'off',
                             spellcheck: false, inputMode: 'decimal' });
      input.dataset.key = row.key;
      input.setAttribute('aria-describedby', `${id}-range ${id}-error`);
      const range = document.createElement('span');
      range.id = `${id}-range`;
      range.className = 'sr-only';
      range.append(marked(row.accepted));
      const error = document.createElement('p');
      error.id = `${id}-error`;
      error.className = 'field-error';
      error.setAttribute('aria-live', 'polite');
      field.append(label, input, range, error);
      fields.append(field);
      this.#inputs.set(row.key, input);
    }
    const load = byId('check-load');
    for (const row of this.#tables.loads)
      load.append(option(row.name, `${row.captionEn} / ${row.captionRu}`));
    load.value = this.#tables.defaultLoad;

    columnHeads(document.querySelector('#check-figures thead tr'),
                this.#tables.figureColumns.map((column) => [column.en, column.ru]));
    const body = document.querySelector('#check-figures tbody');
    for (const row of this.#tables.figures) {
      const line = document.createElement('tr');
      line.id = `figure-${row.key}`;
      const head = document.createElement('th');
      head.scope = 'row';
      head.append(caption(row.captionEn, row.captionRu));
      const plus = document.createElement('td');
      plus.id = `figure-${row.key}-plus`;
      line.append(head, plus);
      if (row.arm) {
        const minus = document.createElement('td');
        minus.id = `figure-${row.key}-minus`;
        line.append(minus);
      } else {
        plus.colSpan = 2;
      }
      const unit = document.createElement('td');
      unit.textContent = row.unit;
      line.append(unit);
      body.append(line);
    }

    for (const row of this.#tables.sweeps)
      byId('sweep-over').append(option(row.over, `${row.captionEn} / ${row.captionRu}${row.series}`));
    for (const row of this.#tables.curves) byId('sweep-figure').append(option(row.key, row.legend));
  }

  #connect() {
    for (const input of this.#inputs.values()) {
      input.addEventListener('beforeinput', (event) => {
        // The characters a parameter's text may hold, as the core lists them.
        if (event.data && ![...event.data].every((c) => this.#tables.characters.includes(c)))
          event.preventDefault();
      });
      input.addEventListener('input', () => this.#edited());
    }
    byId('check-load').addEventListener('change', () => this.#edited());
    byId('check-span').addEventListener('change', () => this.#showWaveforms());
    byId('sweep-run').addEventListener('click', () => this.#sweep());
    byId('sweep-figure').addEventListener('change', () => this.#showSweep());
    byId('Form4-Button1').addEventListener('click', () => this.#close());
    // Escape stops what runs, as Cancel does; with nothing running it closes.
    byId('Form4').addEventListener('keydown', (event) => {
      if (event.key !== 'Escape') return;
      const running = this.#checkProgress.shown || this.#sweepProgress.shown;
      if (this.#checkProgress.shown) this.#cancelCheck();
      if (this.#sweepProgress.shown) this.#cancelSweep();
      if (!running) this.#close();
    });
  }

  // The focus goes back to the Check button, or to Calculate when the
  // results were closed meanwhile.
  #close() {
    byId('Form4').hidden = true;
    byId(byId('Form2').hidden ? 'Button2' : 'Form2-Button3').focus();
  }

  open(design) {
    const panel = byId('Form4');
    panel.hidden = false;
    panel.scrollIntoView({ block: 'start' });
    byId('Form4-title').tabIndex = -1;
    byId('Form4-title').focus();
    if (design !== this.#design) this.designSolved(design);
  }

  // A new solved design: checked at once when the panel is open; the runs
  // of the one before stop.
  designSolved(design) {
    this.#stopCheck();
    this.#stopSweep();
    this.#design = design;
    this.#sweepDesign = null;
    this.#plots.sweep.clear(true);
    byId('sweep-status').textContent = '';
    if (!byId('Form4').hidden) this.#check();
  }

  #edited() {
    clearTimeout(this.#timer);
    // How long typing must pause, as on the desktop.
    this.#timer = setTimeout(() => this.#check(), this.#tables.recheckPauseMs);
  }

  #parameters() {
    return {
      parameters: Object.fromEntries([...this.#inputs].map(([key, input]) => [key, input.value])),
      load: byId('check-load').value,
    };
  }

  #status(text, ru) {
    const status = byId('check-status');
    status.replaceChildren(text);
    if (ru) {
      const russian = document.createElement('span');
      russian.lang = 'ru';
      russian.textContent = ru;
      status.append(' / ', russian);
    }
  }

  #markRefused(errors) {
    for (const [key, input] of this.#inputs) {
      const error = errors[key] ?? '';
      input.classList.toggle('refused', error !== '');
      if (error) input.setAttribute('aria-invalid', 'true');
      else input.removeAttribute('aria-invalid');
      byId(`${input.id}-error`).textContent = error ? `${this.#tables.warningMark} ${error}` : '';
    }
  }

  async #check() {
    clearTimeout(this.#timer);
    const design = this.#design;
    if (!design) return;
    const panel = byId('Form4');
    panel.setAttribute('aria-busy', 'true');
    this.#status('Checking…', 'Проверка…');
    this.#checkProgress.started();
    let reply;
    try {
      reply = await this.#checks.call('run', { record: design.record, separator: this.#separator,
                                               ...this.#parameters() },
                                      (fraction) => this.#checkProgress.progress(fraction));
    } catch (error) {
      if (error instanceof Cancelled) return; // a newer run took over, or Cancel
      this.#stopCheck();
      this.#status(`The check failed: ${error.message}`, 'Проверка не выполнена');
      return;
    }
    if (design !== this.#design) return;
    this.#stopCheck();
    this.#markRefused(reply.errors ?? {});
    switch (reply.outcome) {
    case 'refused':
      this.#status('Not checked: a parameter is refused (see the marked field)',
                   'Не проверено: параметр не принят (см. отмеченное поле)');
      break;
    case 'failed':
      this.#status(reply.message);
      break;
    case 'completed':
      this.#last = reply;
      this.#status('Checked', 'Проверено');
      this.#showFigures(reply);
      this.#showDerived(reply);
      this.#showWaveforms();
      break;
    default:
      break;
    }
  }

  // The module's rows, marked where a figure raised a warning.
  #showFigures(reply) {
    for (const row of reply.shown.figures) {
      const warned = Boolean(row.warning);
      const line = byId(`figure-${row.key}`);
      line.hidden = row.applies === false; // a figure of another load
      line.classList.toggle('warning', warned);
      line.title = warned ? row.warning.en : '';
      byId(`figure-${row.key}-plus`).textContent = row.plus;
      if ('minus' in row) byId(`figure-${row.key}-minus`).textContent = row.minus;
    }
    const warnings = byId('check-warnings');
    // The core's line, its Russian part marked as such.
    const lines = reply.shown.warnings.map((warning) => {
      const line = document.createElement('p');
      line.className = 'warning';
      const russian = document.createElement('span');
      russian.lang = 'ru';
      russian.textContent = warning.ru;
      line.append(marked(`${this.#tables.warningLead}${warning.en} / `), russian);
      return line;
    });
    if (lines.length === 0) {
      const none = document.createElement('p');
      none.append(caption(this.#tables.noWarnings.en, this.#tables.noWarnings.ru));
      lines.push(none);
    }
    warnings.replaceChildren(...lines);
  }

  // What the empty fields stood for, greyed where the user's own would stand.
  #showDerived(reply) {
    for (const row of this.#tables.parameters) {
      if (!row.derived) continue;
      this.#inputs.get(row.key).placeholder = reply.shown.parameters[row.key] ?? '—';
    }
  }

  // The rails and the currents, each plot the curves of its axis as the
  // module's table lists them; the readouts are the module's texts.
  #showWaveforms() {
    if (!this.#last) return;
    const span = byId('check-span').value;
    const { axes } = this.#tables;
    const { figureText, timeText } = this.#numbers;
    const separator = this.#separator;
    if (span === 'primary') {
      this.#showPrimary();
      return;
    }
    const waves = this.#last.waveforms[span];
    for (const [plot, axis] of [['rails', 'volts'], ['currents', 'amperes']]) {
      const curves = this.#tables.waveforms.filter((curve) => curve.axis === axis);
      const rows = Array.from(waves.t_s, (t, i) => [t, ...curves.map((curve) => waves[curve.key][i])]);
      const readout = (i) => [`t = ${timeText(waves.t_s[i], separator)} s`, ...curves.map(
        (curve) => `${curve.readout} ${figureText(waves[curve.key][i], separator)} ${curve.unit}`)]
          .join(' · ');
      this.#plots[plot].show(rows, [axes.time, ...curves.map((curve) => curve.legend)],
                             curves.map((curve) => curve.style),
                             { xlabel: axes.time, ylabel: axes[axis] }, readout,
                             { x: (t) => timeText(t, separator), y: (v) => figureText(v, separator) });
    }
  }

  // The primary current at switch-on without and with the soft start on the
  // currents' plot (the rails have no part in it); each curve keeps its own
  // sample times, the other's cell empty.
  #showPrimary() {
    const { curves } = this.#last.primary;
    const { axes } = this.#tables;
    const { figureText, timeText } = this.#numbers;
    const separator = this.#separator;
    this.#plots.rails.clear(true);
    const rows = [];
    curves.forEach((curve, c) => curve.t_s.forEach((t, i) => {
      const row = [t, ...curves.map(() => null)];
      row[c + 1] = curve.values[i];
      rows.push(row);
    }));
    rows.sort((a, b) => a[0] - b[0]);
    const readout = (i) => [`t = ${timeText(rows[i][0], separator)} s`, ...curves.flatMap(
      (curve, c) => (rows[i][c + 1] === null ? []
        : [`${curve.legend}: ${figureText(rows[i][c + 1], separator)}`]))].join(' · ');
    this.#plots.currents.show(rows, [axes.time, ...curves.map((curve) => curve.legend)],
                              curves.map((curve) => curve.style),
                              { xlabel: axes.time, ylabel: axes.amperes,
                                connectSeparatedPoints: true }, readout,
                              { x: (t) => timeText(t, separator), y: (v) => figureText(v, separator) });
  }

  // Ends the running check, if any; its results are never shown.
  #stopCheck() {
    this.#checks.cancel();
    this.#checkProgress.stopped();
    byId('Form4').removeAttribute('aria-busy');
  }

  // Cancel: as on the desktop, nothing of the check stays.
  #cancelCheck() {
    this.#stopCheck();
    this.#last = null;
    for (const cell of document.querySelectorAll('#check-figures tbody td[id]')) cell.textContent = '';
    byId('check-warnings').replaceChildren();
    this.#plots.rails.clear();
    this.#plots.currents.clear();
    this.#status(this.#tables.cancelled.en, this.#tables.cancelled.ru);
  }

  #stopSweep() {
    this.#sweeps.cancel();
    this.#sweepProgress.stopped();
    byId('sweep-plot').removeAttribute('aria-busy');
  }

  #cancelSweep() {
    this.#stopSweep();
    this.#sweepDesign = null;
    this.#plots.sweep.clear(true);
    const { cancelled } = this.#tables;
    byId('sweep-status').replaceChildren(marked(`${cancelled.en} / ${cancelled.ru}`));
  }

  async #sweep() {
    const design = this.#design;
    if (!design) return;
    const over = byId('sweep-over').value;
    const status = byId('sweep-status');
    status.replaceChildren(marked('Sweeping… / Развертка…'));
    byId('sweep-plot').setAttribute('aria-busy', 'true');
    this.#sweepProgress.started();
    let reply;
    try {
      reply = await this.#sweeps.call('sweep', {
        fields: design.fields, purpose: design.purpose, signal: design.signal,
        Edit9: design.Edit9, Edit7: design.Edit7, over, separator: this.#separator,
        record: design.record,
        check: byId('sweep-with-check').checked, ...this.#parameters(),
      }, (fraction) => this.#sweepProgress.progress(fraction));
    } catch (error) {
      if (error instanceof Cancelled) return; // a newer sweep took over, or Cancel
      this.#stopSweep();
      status.textContent = `The sweep failed: ${error.message}`;
      return;
    }
    if (design !== this.#design) return;
    this.#stopSweep();
    if (reply.outcome !== 'swept') {
      status.textContent = reply.message;
      return;
    }
    this.#sweepDesign = { reply, over };
    this.#showSweep();
  }

  #showSweep() {
    if (!this.#sweepDesign) return;
    const { reply, over } = this.#sweepDesign;
    const key = byId('sweep-figure').value;
    const curve = this.#tables.curves.find((row) => row.key === key);
    const axis = this.#tables.sweeps.find((row) => row.over === over);
    const points = reply.sweep.points;
    const valueOf = (point) => (curve.rails ? point.check : point.record)?.[key] ?? null;
    const rows = points.map((point) => [point.value, valueOf(point)]);
    const xLabel = `${axis.captionEn} / ${axis.captionRu}`;
    const yLabel = curve.legend;
    // The design now solved, as a dashed line.
    const current = reply.current;
    const log = axis.logarithmic;
    // The chosen curve in its colour, solid: it is drawn alone.
    this.#plots.sweep.show(rows, [xLabel, yLabel], [{ colour: curve.style.colour, dashes: [] }], {
      xlabel: xLabel, ylabel: curve.unit, drawPoints: true, pointSize: 3,
      // The end points whole inside the plot, not cut in half by its
      // edges, and the last one with its tick.
      dateWindow: paddedRange(points.map((point) => point.value), log),
      axes: { x: { logscale: log } },
      underlayCallback: (canvas, area, graph) => {
        if (current === undefined) return;
        // toDomXCoord does not follow a logarithmic x axis: placed by hand.
        const [low, high] = graph.xAxisRange();
        const share = log ? Math.log(current / low) / Math.log(high / low)
          : (current - low) / (high - low);
        const x = area.x + share * area.w;
        canvas.save();
        canvas.setLineDash([5, 4]);
        canvas.strokeStyle = plotColours().mark;
        canvas.beginPath();
        canvas.moveTo(x, area.y);
        canvas.lineTo(x, area.y + area.h);
        canvas.stroke();
        canvas.restore();
      },
    }, (i) => reply.shown[i].readout, {
      x: (value) => this.#numbers.figureText(value, this.#separator),
      y: (value) => this.#numbers.figureText(value, this.#separator),
    });
    const absent = reply.unsolved;
    const withRails = points.filter((point) => point.check && !point.check.error).length;
    const notes = [`${points.length} points / точек`];
    if (absent) notes.push(`${absent} without an operating point, not drawn / без рабочей точки, не показаны`);
    if (curve.rails && withRails === 0)
      notes.push('no rails: swept without the check / без данных проверки');
    if (reply.railsLeftOut)
      notes.push(`the check's rails are left out: ${reply.railsLeftOut}`);
    byId('sweep-status').replaceChildren(marked(notes.join('; ')));
  }
}

// separator: the page's decimal separator, which the texts use; numbers:
// { figureText(value, separator), timeText(t, separator) }, the core's number
// rules (the page's module) with which the readouts write their numbers.
export async function createCheckPanel(separator, numbers) {
  const checks = new WorkerRunner();
  const [tables, Dygraph] = await Promise.all([checks.call('tables', { separator }),
                                               loadCharts()]);
  return new CheckPanel(tables, separator, numbers, Dygraph, checks);
}
