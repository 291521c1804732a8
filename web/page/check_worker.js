// Runs the check's module off the page's thread: a check, a sweep or a pick
// of parts takes seconds, and the page stays responsive meanwhile. Messages:
// { id, method ('tables', 'run', 'sweep', 'partsTables' or 'parts'), request }
// -> { id, progress } while a run goes on (0..1), then { id, reply } or
// { id, error }. A run is stopped by ending the worker: the module hears
// nothing while it runs.

import createAmpSupplyCheck from './ampsupply_check.mjs';

const loading = createAmpSupplyCheck();
const methods = new Set(['tables', 'run', 'sweep', 'partsTables', 'parts']);

self.addEventListener('message', async ({ data: { id, method, request } }) => {
  try {
    if (!methods.has(method)) throw new Error(`no method ${method}`);
    const check = await loading;
    const onProgress = (progress) => self.postMessage({ id, progress });
    const tables = method === 'tables' || method === 'partsTables';
    const reply = check[method](tables ? request : { ...request, onProgress });
    // A check's waveforms (Float64Arrays by span and series) and its primary
    // curves move to the page instead of being copied.
    const buffers = method !== 'run' ? [] : [
      ...Object.values(reply.waveforms ?? {}).flatMap((span) => Object.values(span)),
      ...(reply.primary?.curves ?? []).flatMap((curve) => [curve.t_s, curve.values]),
    ].filter((series) => ArrayBuffer.isView(series)).map((series) => series.buffer);
    self.postMessage({ id, reply }, buffers);
  } catch (error) {
    self.postMessage({ id, error: String(error) });
  }
});
