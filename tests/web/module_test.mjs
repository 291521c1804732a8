// The web edition's module in node against the native ampsupply-cli: the same
// arguments must give the same exit status and the same printed bytes, and a
// report written into the module's in-memory file system the same bytes as
// the native file. Only the record fields of --json may differ, by one unit
// in the last place: the module computes with a 128-bit long double whose
// logarithm has double precision, the native build with the 80-bit one.
//
//   node tests/web/module_test.mjs
// AMPSUPPLY_NATIVE_CLI: the native program (default build-test/bin/ampsupply-cli)
// AMPSUPPLY_SITE: the built site (default build-web/site)

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const nativeCli = path.resolve(process.env.AMPSUPPLY_NATIVE_CLI ??
                               path.join(root, 'build-test/bin/ampsupply-cli'));
const site = path.resolve(process.env.AMPSUPPLY_SITE ?? path.join(root, 'build-web/site'));

let amp;
let check;
let folder;

before(async () => {
  const { default: createAmpSupply } = await import(pathToFileURL(path.join(site, 'ampsupply.mjs')));
  amp = await createAmpSupply();
  const { default: createAmpSupplyCheck } =
      await import(pathToFileURL(path.join(site, 'ampsupply_check.mjs')));
  check = await createAmpSupplyCheck();
  folder = mkdtempSync(path.join(tmpdir(), 'ampsupply-web-'));
});

after(() => rmSync(folder, { recursive: true, force: true }));

function native(args) {
  const r = spawnSync(nativeCli, args, { cwd: folder, encoding: 'utf8' });
  if (r.error) throw r.error;
  return { exitCode: r.status, stdout: r.stdout, stderr: r.stderr };
}

const amp1 = ['--pout=100', '--channels=2', '--zload=4', '--i0=100'];
const example1 = [...amp1, '--usource=35', '--cf=10000'];
const comma = ['--decimal-separator=,'];

// name, arguments: every outcome of both stages, both separators, the error
// messages and the command line's own refusals.
const designs = [
  ['example 1, solved', example1],
  ['example 1 with the comma', [...comma, ...amp1, '--zload=4,0', '--usource=35', '--cf=10000']],
  ['example 2, subwoofer for home cinema',
   ['--pout=200', '--channels=1', '--zload=4', '--i0=100', '--purpose=subwoofer', '--signal=cinema',
    '--usource=50', '--cf=10000']],
  ['suggested voltage, half volts with the comma',
   [...comma, '--pout=47,5', '--channels=2', '--zload=8', '--i0=100', '--cf=4,7E3']],
  ['no rows selected', [...amp1, '--purpose=-1', '--signal=-1', '--cf=10000']],
  ['upper bounds', ['--pout=500', '--channels=7', '--zload=32', '--i0=10000', '--dumin=12',
                    '--ip=1000', '--signal=classical', '--usource=120', '--cf=100000']],
  ['lower bounds', ['--pout=5', '--channels=1', '--zload=2', '--i0=1', '--dumin=1', '--ip=0',
                    '--usource=6', '--cf=1000']],
  ['blanks and exponent', ['--pout= 1E2 ', '--channels=2', '--zload=4', '--i0=100', '--cf=1e4']],
  ['accepted without a capacitance', amp1],
  ['incomplete', ['--channels=2', '--zload=4']],
  ['incomplete: values left empty', [...amp1, '--ip=', '--usource=', '--cf=10000']],
  ['no operating point', ['--pout=5', '--channels=1', '--zload=8', '--i0=1', '--dumin=12',
                          '--usource=6', '--cf=1000']],
  ['no operating point, sag below zero',
   ['--pout=5', '--channels=2', '--zload=8', '--i0=10000', '--usource=6', '--cf=1000']],
  ['rejected: power above', ['--pout=1000', '--channels=2', '--zload=4', '--i0=100']],
  ['rejected: channels hexadecimal', ['--pout=100', '--channels=$FFFFFFFF', '--zload=4', '--i0=100']],
  ['rejected: quiescent current below', [...comma, ...amp1, '--i0=0,5']],
  ['rejected: preamplifier current above', [...amp1, '--ip=2000']],
  ['rejected: voltage above', [...amp1, '--usource=130', '--cf=10000']],
  ['rejected: capacitance below', [...amp1, '--usource=35', '--cf=999']],
  ['error: not a number', [...amp1, '--zload=abc']],
  ['error: channels not whole', [...amp1, '--channels=2.5']],
  ['error: point under the comma', [...comma, ...amp1, '--zload=4.5']],
  ['error: overflow', [...amp1, '--pout=1E400']],
  ['error: capacitance not a number', [...amp1, '--cf=10 000']],
  ['usage: mistyped option', [...amp1, '--zlaod=4']],
  ['usage: unknown list row', [...amp1, '--signal=disco']],
  ['usage: separator refused', [...amp1, '--decimal-separator=x']],
  ['usage: report without capacitance', [...amp1, '--report=r.txt']],
  ['sweep of the capacitance', ['sweep', '--over=cf', '--from=1000', '--to=100000', '--points=7',
                                '--log', ...amp1, '--usource=35']],
  ['sweep of the voltage with the comma', [...comma, 'sweep', '--over=usource', '--from=20',
                                           '--to=60', '--points=5', ...amp1, '--cf=4700']],
  ['supply check', ['check', ...example1]],
  ['help', ['--help']],
  ['version', ['--version']],
];

test('run(args) prints what the native program prints', () => {
  for (const [name, args] of designs)
    assert.deepEqual(amp.run(args), native(args), name);
});

// Differences of the stored doubles in units of the last place.
function ulps(a, b) {
  const view = new DataView(new ArrayBuffer(16));
  view.setFloat64(0, a);
  view.setFloat64(8, b);
  const d = view.getBigInt64(0) - view.getBigInt64(8);
  return d < 0n ? -d : d;
}

// The same JSON, numbers apart, which may differ by one unit in the last
// place; the supply check's figures as assertCloseJson says.
function assertSameJson(a, b, where) {
  if (typeof b === 'number' && typeof a === 'number') {
    if (where.includes('supply check'))
      assert.ok(Math.abs(a - b) <= 1e-5 * Math.max(Math.abs(a), Math.abs(b)), `${where}: ${a} vs ${b}`);
    else
      assert.ok(ulps(a, b) <= 1n, `${where}: ${a} vs ${b}`);
  } else if (b !== null && typeof b === 'object') {
    assert.deepEqual(Object.keys(a ?? {}), Object.keys(b), where);
    for (const key of Object.keys(b)) assertSameJson(a[key], b[key], `${where}.${key}`);
  } else {
    assert.equal(a, b, where);
  }
}

test('--json: the same stages and texts, the numbers within one unit in the last place', () => {
  for (const [name, args] of designs.filter(([n]) => n !== 'help' && n !== 'version')) {
    const mine = amp.run([...args, '--json']);
    const theirs = native([...args, '--json']);
    assert.equal(mine.exitCode, theirs.exitCode, name);
    assert.equal(mine.stderr, theirs.stderr, name);
    if (theirs.stdout === '') continue; // refused before any stage
    assertSameJson(JSON.parse(mine.stdout), JSON.parse(theirs.stdout), name);
  }
});

test('a report in the in-memory file system has the native bytes', () => {
  for (const args of [example1, [...comma, ...amp1, '--signal=-1', '--zload=4,5', '--cf=2200']]) {
    const withReport = [...args, '--report=Tarnovel.txt'];
    const mine = amp.run(withReport);
    const theirs = native(withReport);
    assert.deepEqual(mine, theirs);
    assert.deepEqual(Buffer.from(amp.FS.readFile('Tarnovel.txt')),
                     readFileSync(path.join(folder, 'Tarnovel.txt')));
  }
  // A folder that does not exist: the same message, the same status.
  const missing = [...example1, '--report=no-such-folder/Tarnovel.txt'];
  assert.deepEqual(amp.run(missing), native(missing));
});

// A fixed pseudo-random walk over the input ranges, each field now and then
// just outside its range: the displayed texts must never differ.
test('random designs print the same', () => {
  let seed = 20240611;
  const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const pick = (low, high) => String(Math.round((low + (high - low) * next()) * 10) / 10);
  for (let i = 0; i < 60; ++i) {
    const args = [
      `--pout=${pick(3, 520)}`, `--channels=${Math.floor(next() * 8)}`, `--zload=${pick(1.5, 33)}`,
      `--i0=${pick(0, 10500)}`, `--dumin=${pick(0.5, 12.5)}`, `--ip=${pick(0, 1050)}`,
      `--purpose=${Math.floor(next() * 2)}`, `--signal=${Math.floor(next() * 8)}`,
      `--usource=${pick(5, 125)}`, `--cf=${pick(900, 101000)}`,
    ];
    assert.deepEqual(amp.run(args), native(args), args.join(' '));
  }
});

test('the stages on the persistent record give the command line\'s texts and report', () => {
  const fields = { Edit2: '100', Edit3: '2', Edit1: '4', Edit5: '100', Edit4: '4', Edit6: '0' };
  const applied = amp.apply({ fields, purpose: 0, signal: 0 });
  const calculated = amp.calculate({ Edit9: '35', Edit7: '10000' });
  const cli = JSON.parse(native([...example1, '--json', '--report=Tarnovel.txt']).stdout);
  assert.deepEqual(applied, cli.apply);
  assert.deepEqual(calculated, cli.calculate);
  assert.deepEqual(Buffer.from(amp.reportBytes('= Common =   (PF=14 dB)')),
                   readFileSync(path.join(folder, 'Tarnovel.txt')));
  // Calculate again on the same record, with the comma: the texts follow the separator.
  const again = amp.calculate({ Edit9: '35', Edit7: '10000', separator: ',' });
  assert.equal(again.texts.Label29, '2 x 26,5 V   1,2 A     63  VA (W)');
});

test('the report is of the last solved design, whatever the stages did since', () => {
  const fields = { Edit2: '100', Edit3: '2', Edit1: '4', Edit5: '100', Edit4: '4', Edit6: '0' };
  const signalKind = '= Common =   (PF=14 dB)';
  assert.equal(amp.apply({ fields, purpose: 0, signal: 0 }).outcome, 'accepted');
  assert.equal(amp.calculate({ Edit9: '35', Edit7: '10000' }).outcome, 'solved');
  native([...example1, '--report=Tarnovel.txt']);
  const example1Report = readFileSync(path.join(folder, 'Tarnovel.txt'));
  assert.equal(amp.apply({ fields: { ...fields, Edit2: '200', Edit3: '4' }, purpose: 0, signal: 0 })
                   .outcome, 'accepted');
  assert.deepEqual(Buffer.from(amp.reportBytes(signalKind)), example1Report);
  assert.equal(amp.calculate({ Edit9: '35', Edit7: '500' }).outcome, 'rejected');
  assert.deepEqual(Buffer.from(amp.reportBytes(signalKind)), example1Report);
});

// The check's module on the page's record, against the check of the same
// design by the command line: the module's own build exactly, the native one
// to 1e-5. The steady state is found by Newton's method to a tolerance: the
// last-place differences of the two builds' mathematical functions can end
// it at another iterate within that tolerance (and a remedy's search
// further on from it). The shown figures have three or four digits.
function assertCloseJson(a, b, where) {
  if (typeof b === 'number' && typeof a === 'number') {
    assert.ok(Math.abs(a - b) <= 1e-5 * Math.max(Math.abs(a), Math.abs(b)), `${where}: ${a} vs ${b}`);
  } else if (b !== null && typeof b === 'object') {
    assert.deepEqual(Object.keys(a ?? {}), Object.keys(b), where);
    for (const key of Object.keys(b)) assertCloseJson(a[key], b[key], `${where}.${key}`);
  } else {
    assert.equal(a, b, where);
  }
}

// The record is solved by the page's module; the check's module takes its bytes.
function solveOnRecord({ fields, purpose = 0, signal = 0, Edit9, Edit7 }) {
  const all = { Edit4: '4', Edit6: '0', ...fields };
  assert.equal(amp.apply({ fields: all, purpose, signal }).outcome, 'accepted');
  assert.equal(amp.calculate({ Edit9, Edit7 }).outcome, 'solved');
  return amp.recordBytes();
}

const fields1 = { Edit2: '100', Edit3: '2', Edit1: '4', Edit5: '100' };

test('the check of the page\'s record is the command line\'s check --json', () => {
  // name, the page's design, the check's texts and load, the same as options
  const cases = [
    ['example 1, defaults', { fields: fields1, Edit9: '35', Edit7: '10000' }, {}, undefined,
     example1],
    ['example 2, sine load at 240 V and 60 Hz',
     { fields: { Edit2: '200', Edit3: '1', Edit1: '4', Edit5: '100' }, purpose: 1, signal: 7,
       Edit9: '50', Edit7: '10000' },
     { mains_voltage: '240', mains_frequency: '60', esr: '', winding_resistance: '0.5' }, 'sine',
     ['--pout=200', '--channels=1', '--zload=4', '--i0=100', '--purpose=subwoofer',
      '--signal=cinema', '--usource=50', '--cf=10000', '--mains-voltage=240',
      '--mains-frequency=60', '--winding-resistance=0.5', '--load=sine']],
  ];
  for (const [name, design, parameters, load, args] of cases) {
    const reply = check.run({ record: solveOnRecord(design), parameters, load });
    assert.equal(reply.outcome, 'completed', name);
    assert.deepEqual(reply.check, JSON.parse(amp.run(['check', ...args, '--json']).stdout), name);
    assertCloseJson(reply.check, JSON.parse(native(['check', ...args, '--json']).stdout), name);
    // One shown text per figure row, from the same figures.
    assert.deepEqual(reply.shown.figures.map((row) => row.key),
                     check.tables().figures.map((row) => row.key), name);
    // The waveforms, out of the module's memory, are the native --csv's columns.
    const csv = path.join(folder, 'waves.csv');
    assert.equal(native(['check', ...args, `--csv=${csv}`]).exitCode, 0, name);
    const [header, ...lines] = readFileSync(csv, 'utf8').trim().split(/\r?\n/);
    const columns = header.split(',');
    assert.deepEqual(Object.keys(reply.waveforms.window), columns, name);
    columns.forEach((column, c) => {
      const theirs = lines.map((line) => Number(line.split(',')[c]));
      const ours = reply.waveforms.window[column];
      assert.ok(ours instanceof Float64Array, `${name}: ${column}`);
      assert.equal(ours.length, theirs.length, `${name}: ${column}`);
      const scale = Math.max(...theirs.map(Math.abs));
      ours.forEach((value, i) => assert.ok(Math.abs(value - theirs[i]) <= 1e-9 * scale,
                                           `${name}: ${column}[${i}] ${value} vs ${theirs[i]}`));
    });
    assert.deepEqual(Object.keys(reply.waveforms.switchOn), columns, name);
    assert.ok(reply.waveforms.switchOn.t_s.length > 100, name);
    // The primary current at switch-on, without and with the soft start: the
    // peak of the first is the figure's, the soft start's is lower.
    const primary = reply.primary.curves;
    assert.deepEqual(primary.map((curve) => curve.key), ['primary_A', 'primary_soft_A'], name);
    const peaks = primary.map((curve) => {
      assert.ok(curve.values.length > 100 && curve.values.length === curve.t_s.length, name);
      assert.ok(curve.legend.includes('(A)'), name);
      return Math.max(...curve.values.map(Math.abs));
    });
    const figures = reply.check.figures;
    assert.ok(Math.abs(peaks[0] - figures.inrush_primary_peak_A) <=
              0.01 * figures.inrush_primary_peak_A, `${name}: ${peaks[0]}`);
    assert.ok(peaks[1] <= peaks[0], name);
  }
});

// The page's readouts write a waveform's numbers with these: the figures'
// rule of the check window and the command line, with either separator.
test('the page module writes figures and times by the core\'s rules', () => {
  const cases = [[32.361, '.', '32.4'], [32.361, ',', '32,4'], [0.047149, '.', '0.0471'],
                 [1250.4, ',', '1250'], [-34.12, '.', '-34.1'], [Infinity, '.', '?']];
  for (const [value, separator, text] of cases)
    assert.equal(amp.figureText(value, separator), text, `${value} ${separator}`);
  assert.equal(amp.timeText(0.0123456, '.'), '0.01235');
  assert.equal(amp.timeText(0.0123456, ','), '0,01235');
});

test('a check and a sweep tell their progress, and stop when it says so', () => {
  const record = solveOnRecord({ fields: fields1, Edit9: '35', Edit7: '10000' });
  const design = { fields: { Edit4: '4', Edit6: '0', ...fields1 }, purpose: 0, signal: 0,
                   Edit9: '35', Edit7: '10000', over: 'cf' };
  // run or sweep, its request
  for (const [method, request] of [['run', { record }], ['sweep', design]]) {
    const told = [];
    const reply = check[method]({ ...request, onProgress: (fraction) => told.push(fraction) });
    assert.notEqual(reply.outcome, 'cancelled', method);
    assert.ok(told.length >= 3, `${method}: ${told}`);
    assert.deepEqual(told, [...told].sort((a, b) => a - b), method);
    assert.equal(told.at(-1), 1, method);
    if (method === 'sweep') assert.equal(told.length, reply.sweep.points.length, method);
    // Stopped at its first report; the module runs on afterwards.
    let asked = 0;
    const stopped = check[method]({ ...request, onProgress: () => (++asked, false) });
    assert.deepEqual(stopped, { outcome: 'cancelled' }, method);
    assert.equal(asked, 1, method);
  }
  assert.equal(check.run({ record }).outcome, 'completed');
});

test('a refused parameter gives the command line\'s message and no check', () => {
  const record = solveOnRecord({ fields: fields1, Edit9: '35', Edit7: '10000' });
  for (const [key, option, text] of [['mains_voltage', '--mains-voltage', '300'],
                                     ['diode_vf', '--diode-vf', '0,8']]) {
    const reply = check.run({ record, parameters: { [key]: text } });
    assert.equal(reply.outcome, 'refused', key);
    const theirs = native(['check', ...example1, `${option}=${text}`]);
    assert.equal(theirs.exitCode, 2, key);
    assert.equal(`${option}: ${reply.errors[key]}\n`, theirs.stderr, key);
  }
  // A record of another build's layout is a fault of the page, said so.
  assert.throws(() => check.run({ record: new Uint8Array(3) }), /the record has 3 bytes/);
});

test('the sweep over the source voltage is the command line\'s sweep --json', () => {
  const design = { fields: { Edit4: '4', Edit6: '0', ...fields1 }, purpose: 0, signal: 0,
                   Edit9: '35', Edit7: '4700' };
  // Every 3 V over the field's range, with the check's rails of the defaults.
  const reply = check.sweep({ ...design, over: 'usource', check: true });
  assert.equal(reply.outcome, 'swept');
  const args = ['sweep', '--over=usource', '--from=6', '--to=120', '--points=39', '--check', ...amp1,
                '--usource=35', '--cf=4700', '--json'];
  assert.deepEqual(reply.sweep, JSON.parse(amp.run(args).stdout));
  assertCloseJson(reply.sweep, JSON.parse(native(args).stdout), 'usource');
  // Over the capacitance: the E12 values from 1000 to 100000 uF.
  const cf = check.sweep({ ...design, over: 'cf' });
  assert.deepEqual(cf.sweep.points.map((p) => p.value).slice(0, 4), [1000, 1200, 1500, 1800]);
  assert.equal(cf.sweep.points.length, 25);
  assert.equal(cf.sweep.points.at(-1).value, 100000);
});

// The parts of the page's record against ampsupply-cli parts with the same
// choices: the same JSON (the check's figures as assertCloseJson says), the
// bill of materials the same bytes as its --csv, and a choice made carried
// through to the parts and the check after it.
test('the parts of the page\'s record are the command line\'s parts', () => {
  const record = solveOnRecord({ fields: fields1, Edit9: '35', Edit7: '10000' });
  // name, the choices as typed, the same as options
  const cases = [
    ['example 1, all picked', {}, []],
    ['example 1, the transformer in the drawer and two cans of another bridge',
     { transformer_va: '100', transformer_secondary: '27', bridge: 'kbpc25xx',
       capacitor_uf: '4700', capacitor_count: '2', fuse_a: '' },
     ['--transformer-va=100', '--transformer-secondary=27', '--bridge=kbpc25xx',
      '--capacitor-uf=4700', '--capacitor-count=2']],
  ];
  const csv = path.join(folder, 'parts.csv');
  const picked = [];
  for (const [name, choices, options] of cases) {
    const args = ['parts', ...example1, ...options];
    const reply = check.parts({ record, choices });
    assert.equal(reply.outcome, 'completed', name);
    const theirs = native([...args, '--json']);
    assert.equal(theirs.exitCode, 0, `${name}: ${theirs.stderr}`);
    assertCloseJson(reply.parts, JSON.parse(theirs.stdout), name);
    assert.equal(native([...args, `--csv=${csv}`]).exitCode, 0, name);
    assert.deepEqual(Buffer.from(reply.csv, 'utf8'), readFileSync(csv), name);
    // One shown row per part of the bill, in the columns' order.
    assert.deepEqual(reply.rows.map((row) => row.kind),
                     ['transformer', 'capacitor', 'bridge', 'fuse', 'soft_start'], name);
    assert.deepEqual(Object.keys(reply.rows[0].cells),
                     check.partsTables().columns.map((column) => column.key), name);
    picked.push(reply);
  }
  const [own, chosen] = picked;
  assert.equal(chosen.parts.transformer.va, 100);
  assert.equal(chosen.parts.transformer.secondary_V, 27);
  assert.ok(chosen.rows[0].chosen && !own.rows[0].chosen);
  assert.notEqual(chosen.parts.check.figures.rail_mean_V, own.parts.check.figures.rail_mean_V);
  assert.deepEqual(chosen.choices, { transformer_va: '100', transformer_secondary: '27',
                                     capacitor_uf: '4700', capacitor_count: '2',
                                     bridge: 'KBPC25xx' });
});

test('a refused choice is named with the command line\'s words, and no parts', () => {
  const record = solveOnRecord({ fields: fields1, Edit9: '35', Edit7: '10000' });
  for (const [key, option, text] of [['transformer_va', '--transformer-va', '0'],
                                     ['bridge', '--bridge', 'XYZ']]) {
    const reply = check.parts({ record, choices: { [key]: text } });
    assert.equal(reply.outcome, 'refused', key);
    assert.deepEqual(Object.keys(reply.errors), [key]);
    const theirs = native(['parts', ...example1, `${option}=${text}`]);
    assert.equal(theirs.exitCode, 2, key);
    assert.equal(theirs.stderr.trim(), `${option}: ${reply.errors[key]}`, key);
  }
});
