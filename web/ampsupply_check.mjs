// The supply check and the sweeps in JavaScript, for the page's check panel
// and for scripts. A module of its own (ampsupply-check), loaded only when
// asked for, so that the page's first result does not wait for it.
//
//   import createAmpSupplyCheck from './ampsupply_check.mjs';
//   const check = await createAmpSupplyCheck();
//   check.run({ record: amp.recordBytes(), parameters: { mains_voltage: '230' }, load: 'music' });
//
// tables() gives the parameter, load, figure and sweep rows of the core;
// run() checks the design whose record bytes the page's module gave
// (ampsupply.mjs recordBytes()); sweep() sweeps the design the texts give;
// partsTables() and parts() are the parts panel's.
// Works in browsers, in workers and in node.

import createAmpSupplyCheckModule from './ampsupply-check.mjs';

function isNode() {
  return typeof process === 'object' && typeof process.versions === 'object' &&
      typeof process.versions.node === 'string';
}

async function checkModuleOptions() {
  if (!isNode()) return {};
  const { readFile } = await import('node:fs/promises');
  return { wasmBinary: await readFile(new URL('./ampsupply-check.wasm', import.meta.url)) };
}

class AmpSupplyCheck {
  #module;

  constructor(module) {
    this.#module = module;
  }

  // bytes: a Uint8Array passed beside the request, with its length;
  // onProgress: told how far the run is (0..1), and returning false stops it.
  #call(name, request, { bytes, onProgress } = {}) {
    const module = this.#module;
    module.onProgress = onProgress;
    let reply;
    try {
      reply = bytes
        ? module.ccall(name, 'string', ['string', 'array', 'number'],
                       [JSON.stringify(request), bytes, bytes.length])
        : module.ccall(name, 'string', ['string'], [JSON.stringify(request)]);
    } finally {
      module.onProgress = undefined;
    }
    const parsed = JSON.parse(reply);
    if (parsed.outcome === 'fault') throw new Error(`${name}: ${parsed.message}`);
    return parsed;
  }

  // { parameters: [{ key, option, captionEn, captionRu, unit, derived,
  // defaultText, accepted }], characters, recheckPauseMs, warningMark,
  // warningLead, noWarnings: { en, ru }, loads: [{ name, captionEn, captionRu }],
  // defaultLoad, figures: [{ key, captionEn, captionRu, unit, scale, arm, warning, load }],
  // sweeps: [{ over, control, captionEn, captionRu, unit, series }],
  // curves: [{ key, captionEn, captionRu, unit, legend, rails }],
  // waveforms: [{ key, legend, readout, unit, axis }], axes: { time, volts, amperes } }
  tables({ separator = '.' } = {}) {
    return this.#call('ampsupply_check_tables', { separator });
  }

  // record: the bytes of recordBytes(); parameters: texts by key (empty:
  // derived, left out: default); load: a load kind's name; onProgress(fraction):
  // told how far the check is, false from it stops the check.
  // -> { outcome: 'refused', errors } | { outcome: 'failed', message } |
  //    { outcome: 'cancelled' } |
  //    { outcome: 'completed', check, shown, waveforms: { window, switchOn }:
  //      { t_s, rail_plus_V, ...: Float64Array }, primary: { title,
  //      curves: [{ key, legend, style, t_s, values: Float64Array }] } }
  run({ record, parameters = {}, load, separator = '.', onProgress }) {
    const request = { separator, parameters };
    if (load !== undefined) request.load = load;
    const reply = this.#call('ampsupply_check_run', request,
                             { bytes: Uint8Array.from(record), onProgress });
    if (reply.outcome === 'completed') {
      reply.waveforms = this.#waveforms(reply.waveforms);
      reply.primary = this.#primary(reply.primary);
    }
    return reply;
  }

  // The primary curves' times and values, copied out of the module's memory
  // where the check left them, each curve's times first.
  #primary({ title, at, curves }) {
    const heap = this.#module.HEAPF64;
    let index = at / Float64Array.BYTES_PER_ELEMENT;
    return {
      title,
      curves: curves.map(({ samples, ...curve }) => {
        const t_s = heap.slice(index, index + samples);
        const values = heap.slice(index + samples, index + 2 * samples);
        index += 2 * samples;
        return { ...curve, t_s, values };
      }),
    };
  }

  // The spans' series, copied out of the module's memory where the check
  // left them (their numbers are not in the reply's text).
  #waveforms({ at, series, spans }) {
    const heap = this.#module.HEAPF64;
    let index = at / Float64Array.BYTES_PER_ELEMENT;
    const waveforms = {};
    for (const [span, samples] of spans) {
      waveforms[span] = {};
      for (const name of series) {
        waveforms[span][name] = heap.slice(index, index + samples);
        index += samples;
      }
    }
    return waveforms;
  }

  // { choices: [{ key, captionEn, captionRu, unit, number, accepted, options }],
  // columns: [{ key, captionEn, captionRu }], characters, warningMark,
  // noWarnings, cancelled: { en, ru }, showProgressAfterMs, recheckPauseMs }
  partsTables({ separator = '.' } = {}) {
    return this.#call('ampsupply_parts_tables', { separator });
  }

  // The standard parts of the design whose record bytes the page's module
  // gave, and the check with them. choices: texts by key (blank or left
  // out: picked); parameters, load, onProgress: as run()'s.
  // -> { outcome: 'refused', errors } | { outcome: 'failed', message } |
  //    { outcome: 'cancelled' } | { outcome: 'completed', parts (as
  //    ampsupply-cli parts --json), rows, figures, warnings, choices, csv }
  parts({ record, parameters = {}, load, choices = {}, separator = '.', onProgress }) {
    const request = { separator, parameters, choices };
    if (load !== undefined) request.load = load;
    return this.#call('ampsupply_parts_run', request,
                      { bytes: Uint8Array.from(record), onProgress });
  }

  // fields: Edit1..Edit6 texts; purpose, signal: list rows; Edit9, Edit7:
  // the supply texts; over: 'cf' (E12 values) or 'usource' (every 3 V);
  // check: carry the check's rails with parameters and load; record: the
  // solved design's bytes (recordBytes()), whose swept value comes back as
  // current; onProgress(fraction): told after each point, false from it stops
  // the sweep.
  // -> { outcome: 'swept', sweep, shown, unsolved, current?, railsLeftOut? } |
  //    { outcome: 'not_applied', message } | { outcome: 'cancelled' }
  sweep({ fields, purpose, signal, Edit9, Edit7, over, check = false, parameters = {}, load,
          record, separator = '.', onProgress }) {
    const request = { separator, fields, ComboBox1: purpose, ComboBox2: signal, Edit9, Edit7, over,
                      check, parameters };
    if (load !== undefined) request.load = load;
    return this.#call('ampsupply_check_sweep', request,
                      { bytes: record === undefined ? new Uint8Array() : Uint8Array.from(record),
                        onProgress });
  }
}

export default async function createAmpSupplyCheck() {
  return new AmpSupplyCheck(await createAmpSupplyCheckModule(await checkModuleOptions()));
}
