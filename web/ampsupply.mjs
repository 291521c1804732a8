// AmpSupply's calculation core in JavaScript, for the page and for scripts.
//
//   import createAmpSupply from './ampsupply.mjs';
//   const amp = await createAmpSupply();
//   amp.run(['--pout=100', '--channels=2', '--zload=4', '--i0=100', '--cf=10000']);
//     -> { exitCode, stdout, stderr }, exactly as ampsupply-cli prints them
//
// Besides the command line, one design record lives in the instance, as in
// the main window: apply() and calculate() are its two stages, record() its
// fields, reportBytes() and helpBytes() the two files the windows save.
// Works in browsers and in node (no flags needed: node reads the module's
// WebAssembly file itself instead of fetching it).

import createAmpSupplyCore from './ampsupply-core.mjs';

const decoder = new TextDecoder();

function isNode() {
  return typeof process === 'object' && typeof process.versions === 'object' &&
      typeof process.versions.node === 'string';
}

async function nodeOptions() {
  const { readFile } = await import('node:fs/promises');
  return { wasmBinary: await readFile(new URL('./ampsupply-core.wasm', import.meta.url)) };
}

class AmpSupply {
  #core;

  constructor(core) {
    this.#core = core;
  }

  // The module's in-memory file system, where --report files land.
  get FS() {
    return this.#core.FS;
  }

  #call(name, request) {
    const reply = this.#core.ccall(name, 'string', ['string'], [JSON.stringify(request)]);
    const parsed = JSON.parse(reply);
    if (parsed.outcome === 'fault') throw new Error(`${name}: ${parsed.message}`);
    return parsed;
  }

  #output(stream) {
    const core = this.#core;
    const start = core.ccall('ampsupply_output', 'number', ['number'], [stream]);
    const size = core.ccall('ampsupply_output_size', 'number', ['number'], [stream]);
    return decoder.decode(core.HEAPU8.subarray(start, start + size));
  }

  // args: the arguments of ampsupply-cli, without the program's name.
  run(args) {
    const exitCode = this.#core.ccall('ampsupply_run', 'number', ['string'],
                                      [JSON.stringify(args.map(String))]);
    return { exitCode, stdout: this.#output(1), stderr: this.#output(2) };
  }

  // The field and list tables of the core: { fields: [{ control, option,
  // captionEn, captionRu, description, unit, integer, stage, range, lowText,
  // highText, initialText }], purposeRows: [{ text, option }],
  // signalKindRows: [{ text, option }] }.
  tables() {
    return this.#call('ampsupply_tables', {});
  }

  // Apply: fields maps control names (Edit1..Edit6) to their texts; purpose
  // and signal are list rows (-1: none selected); separator is the decimal
  // separator of the texts. Returns the stage's outcome as the command line's
  // JSON has it: { outcome, field, text, message, texts }.
  apply({ fields, purpose, signal, separator = '.' }) {
    return this.#call('ampsupply_apply',
                      { separator, fields, ComboBox1: purpose, ComboBox2: signal });
  }

  // Calculate on the record Apply left: the texts of Edit9 and Edit7.
  calculate({ Edit9, Edit7, separator = '.' }) {
    return this.#call('ampsupply_calculate', { separator, Edit9, Edit7 });
  }

  // Every field of the design record by name.
  record() {
    return this.#call('ampsupply_record', {});
  }

  #saved(name, request) {
    const path = request.path;
    const reply = this.#call(name, request);
    if (reply.error !== undefined) return { error: reply.error };
    const bytes = this.#core.FS.readFile(path);
    this.#core.FS.unlink(path);
    return { bytes };
  }

  // The bytes of Tarnovel.txt for the record, as the results window saves
  // them; signalKind is the selected row's text ("" when none). Returns
  // { bytes } or { error } with the error box's text.
  reportBytes(signalKind) {
    return this.#saved('ampsupply_save_report', { path: '/tmp/Tarnovel.txt', signalKind });
  }

  // The bytes of Power_Help.txt for the help text as shown (lines ended by "\n").
  helpBytes(text) {
    return this.#saved('ampsupply_save_help', { path: '/tmp/Power_Help.txt', text });
  }
}

export default async function createAmpSupply(options = {}) {
  const coreOptions = isNode() ? { ...(await nodeOptions()), ...options } : options;
  return new AmpSupply(await createAmpSupplyCore(coreOptions));
}
