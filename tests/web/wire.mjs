// Shared by the web app's test and the page's benchmark: the page served as ./play --web
// serves it (tools/web/serve.py), and what crosses the wire, as the browser's own network
// events tell it, the service worker's downloads included.
import { spawn } from 'node:child_process';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';

const server = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../tools/web/serve.py');

// The folder served on 127.0.0.1 at a free port: { url, close }. command: a server's command
// line, given the folder and the port 0 after it or made by a function of the folder; its
// first line names its address (default: tools/web/serve.py).
export async function serveFolder(folder, command = ['python3', server]) {
  const line = typeof command === 'function' ? command(folder) : [...command, folder, '0'];
  const child = spawn(line[0], line.slice(1), { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    readline.createInterface({ input: child.stdout }).once('line', l => resolve(l.match(/http:\/\/[\d.]+:\d+\//)[0]));
    child.once('exit', code => reject(new Error(`${line.join(" ")} ended (${code}) before serving`)));
  });
  return { url, close: () => child.kill() };
}

// Every response of the page and of the service workers the browser starts, from the moment
// this is called: { url, status, type, encoding, fromWorker (served by the worker),
// bytes (on the wire), by ('page' or 'worker'), requestId, session }. Workers are held at
// their start until they are watched, so none of their downloads is missed. setup(session)
// is given each session before it goes on (a benchmark's throttling).
export async function watchWire(browser, page, setup = async () => {}) {
  const responses = [], byId = new Map();
  const watch = async (session, by) => {
    session.on('Network.responseReceived', ({ requestId, response }) => {
      const headers = Object.fromEntries(Object.entries(response.headers).map(([k, v]) => [k.toLowerCase(), v]));
      const entry = { url: response.url, status: response.status, type: response.mimeType,
                      encoding: headers['content-encoding'] || null, fromWorker: !!response.fromServiceWorker,
                      bytes: 0, by, requestId, session };
      responses.push(entry);
      byId.set(`${by}:${requestId}`, entry);
    });
    session.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => {
      const entry = byId.get(`${by}:${requestId}`);
      if (entry) entry.bytes = encodedDataLength;
    });
    await session.send('Network.enable');
    await setup(session);
  };
  const top = await browser.target().createCDPSession();
  top.on('Target.attachedToTarget', async ({ sessionId, waitingForDebugger }) => {
    const session = top.connection().session(sessionId);
    await watch(session, 'worker').catch(() => {});
    if (waitingForDebugger) await session.send('Runtime.runIfWaitingForDebugger').catch(() => {});
  });
  await top.send('Target.setAutoAttach', { autoAttach: true, waitForDebuggerOnStart: true, flatten: true,
                                           filter: [{ type: 'service_worker' }] });
  const session = await page.createCDPSession();
  await watch(session, 'page');
  return {
    responses,
    session,
    stop: () => top.detach(),
    // Bytes on the wire: what the worker served the page came from its cache.
    bytes: () => responses.reduce((sum, r) => sum + (r.fromWorker ? 0 : r.bytes), 0),
    clear: () => { responses.length = 0; byId.clear(); },
  };
}
