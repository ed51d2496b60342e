// The page as a web app, in Chromium: node webapp_test.mjs BUILD MODULES (BUILD: the built
// page, build-web/; MODULES: the node_modules folder holding puppeteer-core). The page is
// served by tools/web/serve.py, as ./play --web serves it: compressed copies and their types,
// a first visit's bytes on the wire, the manifest and icons, the service worker's control and
// the page offline, the back gesture, and a new build reaching a page that has the old one.
import crypto from 'node:crypto';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, viewport, decodePng } from './page.mjs';
import { serveFolder, watchWire } from './wire.mjs';

const [build, modules] = process.argv.slice(2).map(p => path.resolve(p));
const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const failures = [];
const check = (ok, what) => { console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); if (!ok) failures.push(what); };
const sleep = ms => new Promise(r => setTimeout(r, ms));
const sha = data => crypto.createHash('sha256').update(data).digest('hex');
const wireAim = 2.5 * 1000 * 1000;

// The folder served is a link, switched to another build as a server's files are replaced.
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-webapp-'));
const current = path.join(work, 'current');
const serveBuild = folder => {
  fs.symlinkSync(folder, `${current}.new`);
  fs.renameSync(`${current}.new`, current);
};
serveBuild(build);
// The page's files of a build: copied from this one, changed, and made a page again.
const pageFiles = fs.readdirSync(build).filter(f => fs.statSync(path.join(build, f)).isFile());
const program = ['velmora.js', 'velmora.wasm', 'velmora.data'];
const copyBuild = name => {
  const dir = path.join(work, name);
  fs.mkdirSync(dir);
  for (const f of pageFiles) fs.copyFileSync(path.join(build, f), path.join(dir, f));
  return dir;
};
// Another build: every file of the program differs (a comment, an unknown wasm section, bytes
// past the packed files' end), so a file of the old build served to it shows.
const other = copyBuild('other');
fs.appendFileSync(path.join(other, 'velmora.js'), '\n// another build\n');
fs.appendFileSync(path.join(other, 'velmora.wasm'), Buffer.from([0, 6, 5, ...Buffer.from('other')]));
fs.appendFileSync(path.join(other, 'velmora.data'), Buffer.alloc(64, 7));
const otherBuild = execFileSync('python3', [path.join(repository, 'tools/web/package.py'), other]).toString().trim();
// A server caught between builds: the new build's worker beside the old build's files.
const between = copyBuild('between');
for (const f of ['sw.js', 'sw.js.br', 'sw.js.gz']) fs.copyFileSync(path.join(other, f), path.join(between, f));

const served = await serveFolder(current);
const { url } = served;
const browser = await launch(modules);
try {
  // -- The server: compressed copies where the browser takes them, the original's type.
  const get = (address, headers = {}) => new Promise((resolve, reject) => {
    const request = http.request(new URL(url), { path: address, headers }, response => {
      const chunks = [];
      response.on('data', c => chunks.push(c));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    request.on('error', reject);
    request.end();
  });
  const file = name => fs.readFileSync(path.join(build, name));
  for (const [address, accept, status, type, encoding, body] of [
    ['/velmora.wasm?v=1', 'gzip, deflate, br', 200, 'application/wasm', 'br', 'velmora.wasm.br'],
    ['/velmora.wasm', 'gzip', 200, 'application/wasm', 'gzip', 'velmora.wasm.gz'],
    ['/velmora.data', 'br;q=0, gzip;q=0.5', 200, 'application/octet-stream', 'gzip', 'velmora.data.gz'],
    ['/velmora.js', null, 200, 'text/javascript', undefined, 'velmora.js'],
    ['/?lang=en', 'br', 200, 'text/html', 'br', 'index.html.br'],
    ['/manifest.webmanifest', 'br', 200, 'application/manifest+json', 'br', 'manifest.webmanifest.br'],
    ['/icon-512.png', 'br, gzip', 200, 'image/png', undefined, 'icon-512.png'],
    ['/velmora.wasm.br', 'br', 404],
    ['/../../../etc/passwd', '', 404],
    ['/%2e%2e/%2e%2e/etc/passwd', '', 404],
  ]) {
    const r = await get(address, accept === null ? {} : { 'Accept-Encoding': accept });
    const ok = r.status === status && (status !== 200 ||
      (r.headers['content-type'].split(';')[0] === type && r.headers['content-encoding'] === encoding &&
       r.body.equals(file(body)) && r.headers.vary === 'Accept-Encoding'));
    check(ok, `${address} with Accept-Encoding ${JSON.stringify(accept)}: ${status}${status === 200 ? ` ${type}, ${encoding || 'identity'}` : ''}` +
              ` (${r.status} ${r.headers['content-type'] || ''} ${r.headers['content-encoding'] || ''})`);
  }
  const first = await get('/velmora.wasm', { 'Accept-Encoding': 'br' });
  const again = await get('/velmora.wasm', { 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag });
  const plain = await get('/velmora.wasm', { 'If-None-Match': first.headers.etag });
  check(again.status === 304 && again.body.length === 0 && plain.status === 200,
        `an unchanged file is answered 304 without a body, only for the encoding it was sent in (${again.status}, ${plain.status})`);
  // Bound to this machine: the machine's other addresses refuse the port.
  const port = new URL(url).port;
  const outside = Object.values(os.networkInterfaces()).flat().filter(a => !a.internal && a.family === 'IPv4').map(a => a.address);
  for (const address of outside) {
    const reached = await new Promise(done => {
      const socket = net.connect({ host: address, port }, () => { socket.destroy(); done(true); });
      socket.on('error', () => done(false));
      socket.setTimeout(2000, () => { socket.destroy(); done(false); });
    });
    check(!reached, `the server is not reached at this machine's address ${address}`);
  }

  // -- A first visit, in a new profile.
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on('pageerror', e => errors.push(String(e.message || e)));
  page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
  const wire = await watchWire(browser, page);
  const shot = async () => decodePng(await page.screenshot({ type: 'png' }));
  const gold = ([r, g, b]) => r > 180 && g > 130 && g < 200 && b < 120;
  const until = async (seen, seconds) => {
    for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(200)) if (seen(await shot())) return true;
    return false;
  };
  const menu = s => gold(s.pixel(150, 444)), intro = s => gold(s.pixel(21, 320)), card = s => gold(s.pixel(150, 572));
  const tap = async (x, y) => { await page.touchscreen.touchStart(x, y); await sleep(80); await page.touchscreen.touchEnd(); };
  // The launch's video holds taps a while: Start is tapped until the chapter intro shows.
  const start = async () => {
    for (const end = Date.now() + 15000; Date.now() < end;) {
      await tap(195, 444);
      if (await until(intro, 2)) return true;
    }
    return false;
  };
  const controlled = () => page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 20000 }).then(() => true, () => false);
  const buildShown = () => page.evaluate(() => window.velmoraBuild);

  await page.goto(`${url}?lang=en`);
  check(await until(menu, 20), 'a first visit shows the start menu');
  check(await controlled(), 'the service worker controls the page after the first visit');
  const bytes = wire.bytes();
  check(bytes <= wireAim, `a first visit takes ${bytes} bytes on the wire, the worker's included, at most ${wireAim}`);
  const loaded = name => wire.responses.find(r => r.by === 'page' && new URL(r.url).pathname === `/${name}`);
  for (const name of ['', ...program]) {
    const r = loaded(name);
    check(r && r.encoding === 'br' && r.status === 200, `/${name} comes brotli-compressed (${r && r.encoding})`);
  }
  const asked = program.map(name => wire.responses.filter(r => r.by === 'page' && new URL(r.url).pathname === `/${name}`).length);
  check(asked.every(n => n === 1), `the page asks for each file of the program once (${asked.join(', ')})`);
  const wasm = loaded('velmora.wasm');
  check(wasm && wasm.type === 'application/wasm', `the wasm comes as application/wasm (${wasm && wasm.type})`);
  const workerDownloads = wire.responses.filter(r => r.by === 'worker' && program.some(p => r.url.includes(p)));
  check(workerDownloads.length === program.length && workerDownloads.every(r => r.bytes < 2000),
        `the worker keeps the program the page has just loaded without downloading it again (${workerDownloads.map(r => r.bytes).join(', ')} bytes)`);

  // -- The manifest and its icons, and the favicon, as the browser gets them.
  const got = await page.evaluate(async () => {
    const bytesOf = async address => { const r = await fetch(address); return { type: r.headers.get('content-type'), bytes: [...new Uint8Array(await r.arrayBuffer())] }; };
    const link = document.querySelector('link[rel=manifest]')?.href;
    const manifest = link ? await (await fetch(link)).json().catch(() => ({})) : {};
    const icons = [];
    for (const icon of manifest.icons || []) icons.push({ ...icon, ...await bytesOf(new URL(icon.src, link)) });
    const icon = document.querySelector('link[rel=icon]')?.href;
    return { manifest, icons, favicon: icon ? await bytesOf(icon) : { bytes: [] },
             scope: link && new URL(manifest.scope || './', link).href, start: link && new URL(manifest.start_url, link).href };
  });
  const { manifest, icons } = got;
  // Chromium's own judgement of whether the page can be installed as an app.
  const { installabilityErrors: cannot } = await wire.session.send('Page.getInstallabilityErrors');
  check(cannot.length === 0, `Chromium finds the page installable (${cannot.map(e => e.errorId).join(', ') || 'no error'})`);
  const palette = [...fs.readFileSync(path.join(repository, 'docs/style.md'), 'utf8').matchAll(/^\| [a-z ]+ \| `(#[0-9A-F]{6})`/gm)].map(m => m[1]);
  check(manifest.name && manifest.short_name && manifest.short_name.length <= 12 && manifest.display === 'standalone' &&
        manifest.orientation === 'portrait' && got.start?.startsWith(got.scope) && got.start.startsWith(url),
        `the manifest names the game, opens it standalone and upright at its own address (${manifest.name}, ${manifest.short_name}, ${manifest.display}, ${manifest.orientation})`);
  check(palette.length >= 8 && palette.includes(manifest.theme_color) && palette.includes(manifest.background_color),
        `its theme and background colours are the house style's (${manifest.theme_color}, ${manifest.background_color})`);
  const pictures = icons.map(i => { try { return { ...i, png: decodePng(Buffer.from(i.bytes)) }; } catch { return { ...i, png: null }; } });
  for (const [size, purpose] of [[192, 'any'], [512, 'any'], [512, 'maskable']]) {
    const icon = pictures.find(i => i.sizes === `${size}x${size}` && (i.purpose || 'any').split(' ').includes(purpose));
    check(icon && icon.type === 'image/png' && icon.png && icon.png.width === size && icon.png.height === size,
          `the manifest's ${purpose} icon of ${size} px is a PNG of that size (${icon ? `${icon.type}, ${icon.png?.width} x ${icon.png?.height}` : 'none'})`);
  }
  // A launcher cuts a maskable icon to any shape inside the circle of 40 % of its side: outside
  // it lies only the ground, opaque to the corners (the leather's gradient), inside the picture.
  const masked = pictures.find(i => (i.purpose || '').includes('maskable'))?.png;
  if (masked) {
    const ground = ([r, g, b]) => r >= 0x3B - 6 && r <= 0x5A + 6 && g >= 0x26 - 6 && g <= 0x3A + 6 && b >= 0x1B - 6 && b <= 0x29 + 6;
    let stray = 0, drawn = 0;
    const c = masked.width / 2;
    for (let y = 0; y < masked.height; y += 2)
      for (let x = 0; x < masked.width; x += 2) {
        const inside = Math.hypot(x + 0.5 - c, y + 0.5 - c) <= 0.4 * masked.width;
        if (!inside && !ground(masked.pixel(x, y))) ++stray;
        if (inside && !ground(masked.pixel(x, y))) ++drawn;
      }
    check(stray === 0 && drawn > 0.1 * Math.PI * (0.4 * masked.width / 2) ** 2,
          `the maskable icon draws only its ground outside the safe circle (${stray} stray pixels) and the picture inside (${drawn})`);
  }
  let favicon = null;
  try { favicon = decodePng(Buffer.from(got.favicon.bytes)); } catch {}
  check(got.favicon.type === 'image/png' && favicon && favicon.width >= 16, `the favicon is a PNG (${got.favicon.type}, ${favicon?.width} px)`);

  // -- Offline: the page and a tap on Start.
  await page.setOfflineMode(true);
  await page.reload();
  check(await until(menu, 20), 'offline, a reload shows the start menu');
  check(await start(), 'offline, a tap on Start opens the chapter intro');

  // -- The back gesture: a step back in the history, as Escape does, with one entry for the game.
  await tap(195, 600);
  check(await until(card, 5), 'a tap on the intro opens the question card');
  const entries = await page.evaluate(() => history.length);
  await page.goBack();
  check(await until(s => !card(s), 5), 'the history\'s back step on the question card closes it');
  await sleep(500);
  const after = await page.evaluate(() => ({ length: history.length, ours: !!history.state?.velmora, at: location.href }));
  check(after.length === entries && after.ours && after.at.startsWith(url),
        `the page stays, its history as long as before with the game's entry on top (${entries} to ${after.length}, ${after.at})`);
  await page.setOfflineMode(false);
  // On the start menu the step back leaves the page, as the browser does, and so does the
  // game's own quit (Escape twice), which cannot close a page.
  for (const [how, leaveBy] of [
    ['the history\'s back step', async () => {
      await page.keyboard.press('Shift');  // the browser counts a key as the player's gesture
      await page.goBack();
    }],
    ['Escape twice', async () => {
      await page.keyboard.press('Escape');
      await sleep(300);
      await page.keyboard.press('Escape');
    }],
  ]) {
    await page.goto('about:blank');
    await page.goto(`${url}?lang=en`);
    check(await until(menu, 20), 'the page opened again shows the start menu');
    await leaveBy();
    let left = false;
    for (let i = 0; i < 25 && !left; ++i) { left = page.url() === 'about:blank'; if (!left) await sleep(200); }
    check(left, `${how} on the start menu leaves the page (${page.url()})`);
  }

  // -- A server between builds: the new worker, the old files. It is not installed, and the
  // page offline is still the old build.
  await page.goto(`${url}?lang=en`);
  check(await until(menu, 20), 'the page shows the start menu again');
  const oldBuild = await buildShown();
  serveBuild(between);
  const attempt = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    try { await registration.update(); } catch {}
    const worker = registration.installing || registration.waiting;
    if (!worker) return 'none';
    const done = () => ['redundant', 'activated'].includes(worker.state);
    if (!done()) await new Promise(resolve => worker.addEventListener('statechange', () => done() && resolve()));
    return worker.state;
  });
  check(attempt === 'redundant', `a worker whose build the server's files are not is dropped (${attempt})`);
  await page.setOfflineMode(true);
  await page.reload();
  check(await until(menu, 20) && await buildShown() === oldBuild, `offline, the page is still the old build (${await buildShown()})`);
  await page.setOfflineMode(false);

  // -- A new build served to a page that has the old one: the next load takes all of it.
  serveBuild(other);
  wire.clear();
  await page.reload();
  check(await until(menu, 20), 'the next load shows the start menu');
  for (const name of ['index.html', ...program]) {
    const r = loaded(name === 'index.html' ? '' : name);
    let body = null;
    if (r) {
      const { body: text, base64Encoded } = await r.session.send('Network.getResponseBody', { requestId: r.requestId });
      body = Buffer.from(text, base64Encoded ? 'base64' : 'utf8');
    }
    check(body && sha(body) === sha(fs.readFileSync(path.join(other, name))), `the next load takes the new build's ${name}`);
  }
  check(await buildShown() === otherBuild, `the page runs the new build (${await buildShown()})`);
  const kept = await page.waitForFunction(async b => {
    const names = await caches.keys();
    return names.length === 1 && names[0] === `velmora-${b}` && navigator.serviceWorker.controller ? names : null;
  }, { timeout: 20000 }, otherBuild).then(h => h.jsonValue(), () => null);
  check(kept !== null, 'the new build\'s worker takes over and the old build\'s cache goes');
  await page.setOfflineMode(true);
  await page.reload();
  check(await until(menu, 20) && await buildShown() === otherBuild, `offline, the page is the new build (${await buildShown()})`);
  await page.setOfflineMode(false);
  check(errors.length === 0, `the console shows no error${errors.length ? ': ' + errors.join(' | ') : ''}`);
} finally {
  await browser.close();
  served.close();
  fs.rmSync(work, { recursive: true, force: true });
}
if (failures.length) { console.log(`${failures.length} failed`); process.exit(1); }
