// Writes the page from its template at build time. The fields, the list
// rows and the results window's captions come from the built module's
// tables, the same ones the desktop windows and the command line read; the
// help texts (the Russian one as it is saved, both reflowed as shown) go
// into the help and the circuit picture into the results, so that the
// single-file page has them too; the two configured addresses (empty: the
// pages of the site).
//
//   node make_page.mjs template=... module=... help=... help_en=... circuit=... home=... article=...
//                      output=...

import { readFile, writeFile } from 'node:fs/promises';
import { pathToFileURL } from 'node:url';

// name=value arguments, so that an empty address stays an argument.
const args = Object.fromEntries(process.argv.slice(2).map((arg) => {
  const at = arg.indexOf('=');
  return [arg.slice(0, at), arg.slice(at + 1)];
}));
const { template, module: modulePath, help: helpPath, help_en: helpEnPath, circuit: circuitPath,
        output } = args;
const homeUrl = args.home ?? '';
const articleUrl = args.article ?? '';

function escape(text) {
  return text.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;')
      .replaceAll('"', '&quot;');
}

// Russian runs inside an English text marked lang="ru", as check_panel.js
// marks the texts it writes: from a Cyrillic letter on, up to a separator of
// the bilingual texts (/ = ·).
const russianRun = /[\u0400-\u04FF][\u0400-\u04FF\w\s,.+\u2212-]*[\u0400-\u04FF\w.]|[\u0400-\u04FF]/g;

function marked(text) {
  let html = '';
  let at = 0;
  for (const run of text.matchAll(russianRun)) {
    html += `${escape(text.slice(at, run.index))}<span lang="ru">${escape(run[0])}</span>`;
    at = run.index + run[0].length;
  }
  return html + escape(text.slice(at));
}

// English caption, Russian caption below it, then the field. Its accessible
// name is both captions, its description what it is and the accepted range.
function field(info) {
  const id = escape(info.control);
  return `<div class="field">
  <label for="${id}"><span>${escape(info.captionEn)}</span><span class="sr-only"> / </span><span lang="ru">${escape(info.captionRu)}</span></label>
  <input type="text" id="${id}" value="${escape(info.initialText)}" inputmode="numeric" autocomplete="off" spellcheck="false" aria-describedby="${id}-range"${info.control === 'Edit2' ? ' autofocus' : ''}>
  <span id="${id}-range" class="sr-only">${escape(info.description)}: ${escape(info.range)}</span>
</div>`;
}

// The row's text is its value, exactly; the list shows its runs of blanks as
// no-break spaces, so that the padded rows line up in a fixed-pitch font. A
// row with Russian in it is marked whole: an option holds no marked span.
function rows(list) {
  return list.map((row, index) => `<option value="${escape(row.text)}"${index === 0 ? ' selected' : ''}` +
                                  `${/[\u0400-\u04FF]/.test(row.text) ? ' lang="ru"' : ''}>` +
                                  `${escape(row.text).replaceAll(' ', '&nbsp;')}</option>`)
      .join('\n');
}

// The results window's values of one group box, each as its caption and its
// text's place; a caption of two lines gives the value a line of its own.
// indent: the marker's, for the first line.
function results(group, indent) {
  return tables.results.filter((row) => row.group === group).map((row) => {
    const value = `<dd id="Form2-${escape(row.control)}">${escape(row.initialText)}</dd></div>`;
    if (!row.windowRu) return `<div><dt>${marked(row.windowEn)}</dt>${value}`;
    return `<div><dt>${marked(row.windowEn)}<span class="sr-only"> / </span> ` +
           `<span lang="ru">${escape(row.windowRu)}</span></dt>\n${indent}  ${value}`;
  }).join(`\n${indent}`);
}

const { default: createAmpSupply } = await import(pathToFileURL(modulePath));
const tables = (await createAmpSupply({ commandLine: false })).tables();

const circuit = (await readFile(circuitPath, 'utf8'))
    .replace(/^<\?xml[^>]*>\s*/, '')
    // The picture's own title is its text alternative.
    .replace('<svg ', '<svg role="img" aria-labelledby="circuit-title" ')
    .replace('<title>', '<title id="circuit-title">');

// A help text as the page shows it: its paragraphs (between blank lines)
// reflowed, the hard breaks of the text file gone.
function paragraphs(text, mark = escape, indent = '    ') {
  return text.split(/\n[ \t]*\n/).map((block) => block.split('\n').map((line) => line.trim())
      .filter((line) => line !== '').join(' '))
      .filter((block) => block !== '')
      .map((block) => `${indent}<p>${mark(block)}</p>`).join('\n');
}

// One line in English, one in Russian.
function note(text) {
  const [english, russian] = text.split('\n');
  return `${escape(english)}<br><span lang="ru">${escape(russian)}</span>`;
}

const parts = {
  AMPLIFIER_FIELDS: tables.fields.filter((f) => f.stage === 'apply').map(field).join('\n'),
  SUPPLY_FIELDS: tables.fields.filter((f) => f.stage === 'calculate').map(field).join('\n'),
  PURPOSE_ROWS: rows(tables.purposeRows),
  SIGNAL_KIND_ROWS: rows(tables.signalKindRows),
  NO_POINT_NOTE: note(tables.noOperatingPointNote),
  OUTDATED_NOTE: note(tables.outdatedResultNote),
  HELP_TEXT: escape(await readFile(helpPath, 'utf8')),
  HELP_RU: paragraphs(await readFile(helpPath, 'utf8')),
  HELP_EN: paragraphs(await readFile(helpEnPath, 'utf8'), marked),
  CIRCUIT_SVG: circuit,
  HOME_URL: escape(homeUrl),
  ARTICLE_URL: escape(articleUrl),
};

for (const group of tables.resultGroups) {
  parts[`${group.control}-TITLE`] = `${escape(group.titleEn)} / <span lang="ru">${escape(group.titleRu)}</span>`;
}

let page = await readFile(template, 'utf8');
// A group's values at the indentation of their marker.
for (const group of tables.resultGroups) {
  const marker = new RegExp(`( *)@${group.control}-VALUES@`);
  if (!marker.test(page)) throw new Error(`${template} has no @${group.control}-VALUES@`);
  page = page.replace(marker, (line, indent) => indent + results(group.control, indent));
}
for (const [marker, text] of Object.entries(parts)) {
  if (!page.includes(`@${marker}@`)) throw new Error(`${template} has no @${marker}@`);
  page = page.replace(`@${marker}@`, () => text);
}
await writeFile(output, page);
