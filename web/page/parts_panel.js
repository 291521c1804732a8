// The parts panel: standard parts for the design the page last solved (the
// bill of materials, one row per part), a field per choice to replace a
// pick (empty: picked), the design's check figures beside those with the
// parts, the parts' warnings, and the bill of materials as CSV. The check's
// module picks and gives every text (web/parts_api.cpp); this script lays
// them out. The pick runs in the check's worker, with a progress bar and a
// Cancel once it takes a moment (Escape in the panel presses it too).

import { Cancelled, RunProgress, WorkerRunner, caption, columnHeads, marked } from './check_panel.js';

const byId = (id) => document.getElementById(id);

class PartsPanel {
  #tables;
  #runner;
  #separator;
  #progress;
  #design = null;
  #inputs = new Map(); // key -> input
  #timer = 0;
  #csv = null; // the bill of materials of the parts shown

  constructor(tables, separator, runner) {
    this.#tables = tables;
    this.#separator = separator;
    this.#runner = runner;
    this.#progress = new RunProgress('parts', 'Form5-title', () => this.#cancel(),
                                     tables.showProgressAfterMs);
    this.#build();
    this.#connect();
  }

  // The choice fields and the tables' heads from the module's tables.
  #build() {
    const fields = document.querySelector('#Form5 .parts-fields');
    for (const row of this.#tables.choices) {
      const id = `parts-${row.key}`;
      const field = document.createElement('div');
      field.className = 'field';
      const label = document.createElement('label');
      label.htmlFor = id;
      label.append(caption(row.captionEn, row.captionRu));
      const input = document.createElement('input');
      Object.assign(input, { type: 'text', id, autocomplete: 'off', spellcheck: false,
                             inputMode: row.number ? 'decimal' : 'text' });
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
      // The rows of its table, offered as the field is typed in.
      if (row.options.length) {
        const list = document.createElement('datalist');
        list.id = `${id}-options`;
        for (const text of row.options) {
          const option = document.createElement('option');
          option.value = text;
          list.append(option);
        }
        input.setAttribute('list', list.id);
        field.append(list);
      }
      fields.append(field);
      this.#inputs.set(row.key, input);
    }
    columnHeads(document.querySelector('#parts-rows thead tr'),
                this.#tables.columns.map((column) => [column.captionEn, column.captionRu]));
  }

  #connect() {
    for (const [key, input] of this.#inputs) {
      const number = this.#tables.choices.find((row) => row.key === key).number;
      input.addEventListener('beforeinput', (event) => {
        // A number's characters, as the core lists them.
        if (number && event.data &&
            ![...event.data].every((c) => this.#tables.characters.includes(c)))
          event.preventDefault();
      });
      input.addEventListener('input', () => this.#edited());
      input.addEventListener('keydown', (event) => {
        if (event.key !== 'Enter') return;
        event.preventDefault();
        this.#pick();
      });
    }
    byId('parts-pick').addEventListener('click', () => this.#pick());
    byId('parts-csv').addEventListener('click', () => this.#saveCsv());
    byId('Form5-Button1').addEventListener('click', () => this.#close());
    // Escape stops a pick, as Cancel does; with nothing running it closes.
    byId('Form5').addEventListener('keydown', (event) => {
      if (event.key !== 'Escape') return;
      if (this.#progress.shown) this.#cancel();
      else this.#close();
    });
  }

  #close() {
    byId('Form5').hidden = true;
    byId(byId('Form2').hidden ? 'Button2' : 'Form2-Button4').focus();
  }

  open(design) {
    const panel = byId('Form5');
    panel.hidden = false;
    panel.scrollIntoView({ block: 'start' });
    byId('Form5-title').tabIndex = -1;
    byId('Form5-title').focus();
    if (design !== this.#design) this.designSolved(design);
  }

  // A new solved design: its parts picked at once when the panel is open.
  designSolved(design) {
    this.#stop();
    this.#design = design;
    if (!byId('Form5').hidden) this.#pick();
  }

  #edited() {
    clearTimeout(this.#timer);
    this.#timer = setTimeout(() => this.#pick(), this.#tables.recheckPauseMs);
  }

  #status(text) {
    byId('parts-status').replaceChildren(marked(text));
  }

  #stop() {
    this.#runner.cancel();
    this.#progress.stopped();
    byId('Form5').removeAttribute('aria-busy');
  }

  // Cancel: nothing of the pick stays.
  #cancel() {
    this.#stop();
    this.#clear();
    const { cancelled } = this.#tables;
    this.#status(`${cancelled.en} / ${cancelled.ru}`);
  }

  #clear() {
    this.#csv = null;
    byId('parts-csv').disabled = true;
    document.querySelector('#parts-rows tbody').replaceChildren();
    document.querySelector('#parts-figures tbody').replaceChildren();
    byId('parts-warnings').replaceChildren();
  }

  #choices() {
    return Object.fromEntries([...this.#inputs].map(([key, input]) => [key, input.value]));
  }

  // Each field's refusal beside it, the field marked invalid.
  #showErrors(errors) {
    for (const [key, input] of this.#inputs) {
      const text = errors[key] ?? '';
      byId(`${input.id}-error`).replaceChildren(marked(text));
      if (text) input.setAttribute('aria-invalid', 'true');
      else input.removeAttribute('aria-invalid');
    }
  }

  async #pick() {
    clearTimeout(this.#timer);
    const design = this.#design;
    if (!design) return;
    this.#status('Picking… / Подбор…');
    byId('Form5').setAttribute('aria-busy', 'true');
    this.#progress.started();
    let reply;
    try {
      reply = await this.#runner.call('parts', {
        record: design.record, separator: this.#separator, choices: this.#choices(),
      }, (fraction) => this.#progress.progress(fraction));
    } catch (error) {
      if (error instanceof Cancelled) return; // a newer pick took over, or Cancel
      this.#stop();
      this.#status(`The pick failed: ${error.message}`);
      return;
    }
    if (design !== this.#design) return;
    this.#stop();
    switch (reply.outcome) {
    case 'refused':
      this.#showErrors(reply.errors);
      this.#clear();
      this.#status(Object.entries(reply.errors).map(([key, text]) => {
        const row = this.#tables.choices.find((choice) => choice.key === key);
        return row ? `${row.captionEn} / ${row.captionRu}: ${text}` : text;
      }).join('; '));
      return;
    case 'completed':
      this.#showErrors({});
      this.#show(reply);
      return;
    default:
      this.#clear();
      this.#status(reply.message ?? reply.outcome);
    }
  }

  #show(reply) {
    const rows = document.querySelector('#parts-rows tbody');
    rows.replaceChildren();
    for (const part of reply.rows) {
      const line = document.createElement('tr');
      line.id = `part-${part.kind}`;
      if (part.warned) line.className = 'warning';
      this.#tables.columns.forEach((column, index) => {
        const cell = document.createElement(index === 0 ? 'th' : 'td');
        if (index === 0) cell.scope = 'row';
        cell.dataset.column = column.key;
        cell.append(marked(part.cells[column.key]));
        line.append(cell);
      });
      rows.append(line);
    }
    const figures = document.querySelector('#parts-figures tbody');
    figures.replaceChildren();
    for (const figure of reply.figures) {
      const line = document.createElement('tr');
      line.id = `parts-figure-${figure.key}`;
      if (figure.warned) line.className = 'warning';
      const head = document.createElement('th');
      head.scope = 'row';
      head.append(caption(figure.captionEn, figure.captionRu));
      const cells = [figure.design, figure.parts, figure.unit].map((text) => {
        const cell = document.createElement('td');
        cell.textContent = text;
        return cell;
      });
      cells[0].dataset.column = 'design';
      cells[1].dataset.column = 'parts';
      line.append(head, ...cells);
      figures.append(line);
    }
    const warnings = byId('parts-warnings');
    warnings.replaceChildren();
    const said = reply.warnings.length ? reply.warnings : [{ ...this.#tables.noWarnings, code: '' }];
    for (const warning of said) {
      const line = document.createElement('p');
      if (warning.code) line.className = 'warning';
      line.append(marked(`${warning.code ? `${this.#tables.warningMark} ` : ''}${warning.en} / `));
      const russian = document.createElement('span');
      russian.lang = 'ru';
      russian.textContent = warning.ru;
      line.append(russian);
      warnings.append(line);
    }
    this.#csv = reply.csv;
    byId('parts-csv').disabled = false;
    this.#status('Parts picked / Детали подобраны');
  }

  #saveCsv() {
    if (this.#csv === null) return;
    const url = URL.createObjectURL(new Blob([this.#csv], { type: 'text/csv' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = 'parts.csv';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }
}

// separator: the page's decimal separator, which the texts use.
export async function createPartsPanel(separator) {
  const runner = new WorkerRunner();
  const tables = await runner.call('partsTables', { separator });
  return new PartsPanel(tables, separator, runner);
}
