// The browser build in Chromium, in a phone's touch viewport: node page_test.mjs BUILD MODULES
// (BUILD: the built page, build-web/; MODULES: the node_modules folder holding puppeteer-core).
import fs from 'node:fs';
import path from 'node:path';
import { serve, launch, viewport, decodePng } from './page.mjs';

const [build, modules] = process.argv.slice(2).map(p => path.resolve(p));
const failures = [];
const check = (ok, what) => { console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); if (!ok) failures.push(what); };
const sleep = ms => new Promise(r => setTimeout(r, ms));

// The page's bytes before compression, as a phone downloads them.
const pageFiles = ['index.html', 'velmora.js', 'velmora.wasm', 'velmora.data'];
const bytes = pageFiles.reduce((sum, f) => sum + fs.statSync(path.join(build, f)).size, 0);
check(bytes <= 6 * 1000 * 1000, `the page is ${bytes} bytes, at most 6 MB`);

const server = await serve(build);
const browser = await launch(modules);
try {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const errors = [];
  let firstFrame = null;
  page.on('console', m => {
    if (m.type() === 'error') errors.push(m.text());
    if (m.text().includes('first frame presented') && firstFrame === null) firstFrame = Date.now();
  });
  page.on('pageerror', e => errors.push(String(e.message || e)));
  const asked = Date.now();
  await page.goto(`http://127.0.0.1:${server.address().port}/?lang=en`);
  for (let i = 0; i < 100 && firstFrame === null; ++i) await sleep(50);
  check(firstFrame !== null && firstFrame - asked <= 2000,
        `the first frame is on screen ${firstFrame === null ? 'never' : firstFrame - asked + ' ms'} after navigation, within 2 s`);

  // Portrait screen letterboxed in the page: black bars above and below, the picture between.
  const shot = async () => decodePng(await page.screenshot({ type: 'png' }));
  const dark = ([r, g, b]) => r + g + b < 30;
  const first = await shot();
  check(dark(first.pixel(195, 20)) && dark(first.pixel(195, 824)), 'the bars above and below the screen are black');
  check(!dark(first.pixel(195, 240)), 'the start picture is drawn between them');
  // The start menu: the Start button's gold at the button's place (the screen at 390 wide).
  const gold = ([r, g, b]) => r > 180 && g > 130 && g < 200 && b < 120;
  let menu = false;
  for (let i = 0; i < 40 && !menu; ++i) { menu = gold((await shot()).pixel(150, 444)); if (!menu) await sleep(100); }
  check(menu, 'the start menu shows its Start button');

  // A finger's tap: down, held a moment, up.
  const tap = async (x, y) => { await page.touchscreen.touchStart(x, y); await sleep(80); await page.touchscreen.touchEnd(); };
  const until = async (seen, seconds, between) => {
    for (const end = Date.now() + seconds * 1000; Date.now() < end;) {
      if (seen(await shot())) return true;
      if (between) await between();
      await sleep(250);
    }
    return false;
  };
  // The desktop host plays its simulated video at launch and holds the taps until it ends,
  // so Start is tapped until the chapter intro's gold frame shows.
  check(await until(s => gold(s.pixel(21, 320)), 15, () => tap(195, 444)), 'a tap on Start opens the chapter intro');
  await tap(195, 600);
  check(await until(s => gold(s.pixel(150, 572)), 5), 'a tap on the intro opens the question card and its Investigate button');

  // The store is in IndexedDB: the intro seen is written through, and a reload keeps it.
  const stored = () => page.evaluate(() => new Promise(done => {
    const open = indexedDB.open('/store');
    open.onerror = () => done(null);
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/store/prefs.json');
      get.onsuccess = () => done(get.result ? JSON.parse(new TextDecoder().decode(get.result.contents)) : null);
      get.onerror = () => done(null);
    };
  }));
  let saved = null;
  for (let i = 0; i < 20 && !(saved && saved.First); ++i) { saved = await stored(); await sleep(100); }
  check(saved && saved.First === 1, 'the progress is written to IndexedDB as it is saved');
  await page.reload();
  check(await until(s => gold(s.pixel(150, 444)), 10), 'the reloaded page shows the start menu again');
  const kept = await stored();
  check(kept && kept.First === 1 && kept.tili === saved.tili, 'the progress survives the reload');
  check(errors.length === 0, `the console shows no error${errors.length ? ': ' + errors.join(' | ') : ''}`);
} finally {
  await browser.close();
  server.close();
}
if (failures.length) { console.log(`${failures.length} failed`); process.exit(1); }
