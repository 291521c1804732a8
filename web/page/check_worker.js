// Runs the check's module off the page's thread: a check or a sweep takes
// seconds, and the page stays responsive meanwhile. Messages: { id, method
// ('tables', 'run' or 'sweep'), request } -> { id, reply } or { id, error }.

import createAmpSupplyCheck from './ampsupply_check.mjs';

const loading = createAmpSupplyCheck();
const methods = new Set(['tables', 'run', 'sweep']);

self.addEventListener('message', async ({ data: { id, method, request } }) => {
  try {
    if (!methods.has(method)) throw new Error(`no method ${method}`);
    const check = await loading;
    self.postMessage({ id, reply: check[method](request) });
  } catch (error) {
    self.postMessage({ id, error: String(error) });
  }
});
