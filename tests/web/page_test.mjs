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
  const shot = async () => { const png = await page.screenshot({ type: 'png' }); return Object.assign(decodePng(png), { png }); };
  // VELMORA_WEB_SHOTS names a folder for the screens a person would look at.
  const keep = async (name, s) => {
    if (process.env.VELMORA_WEB_SHOTS) fs.writeFileSync(path.join(process.env.VELMORA_WEB_SHOTS, `${name}.png`), (s || await shot()).png);
  };
  const dark = ([r, g, b]) => r + g + b < 30;
  const first = await shot();
  await keep('1-start-picture', first);
  check(dark(first.pixel(195, 20)) && dark(first.pixel(195, 824)), 'the bars above and below the screen are black');
  check(!dark(first.pixel(195, 240)), 'the start picture is drawn between them');
  // The start menu: the Start button's gold at the button's place (the screen at 390 wide).
  const gold = ([r, g, b]) => r > 180 && g > 130 && g < 200 && b < 120;
  let menu = false;
  for (let i = 0; i < 40 && !menu; ++i) { menu = gold((await shot()).pixel(150, 444)); if (!menu) await sleep(100); }
  check(menu, 'the start menu shows its Start button');
  await keep('2-start-menu');

  // A finger's tap: down, held a moment, up.
  const tap = async (x, y) => { await page.touchscreen.touchStart(x, y); await sleep(80); await page.touchscreen.touchEnd(); };
  const until = async (seen, seconds) => {
    for (const end = Date.now() + seconds * 1000; Date.now() < end;) {
      if (seen(await shot())) return true;
      await sleep(250);
    }
    return false;
  };
  // The browser lets sound start only after a gesture: the sound device opens at the first tap.
  // (This headless Chromium would run an AudioContext made before one, so its absence is seen.)
  const audio = () => page.evaluate(() => window.Module.SDL2?.audioContext?.state ?? 'none');
  const audioBefore = await audio();
  check(audioBefore === 'none', `no sound device is opened before the first tap (${audioBefore})`);
  // The desktop host plays its simulated video at launch and holds the taps until it ends,
  // so Start is tapped until the chapter intro's gold frame shows; each tap is given two
  // seconds, as a second tap on the intro would pass it.
  const intro = s => gold(s.pixel(21, 320));
  let introShown = false;
  for (const end = Date.now() + 15000; !introShown && Date.now() < end;) {
    await tap(195, 444);
    introShown = await until(intro, 2);
  }
  check(introShown, 'a tap on Start opens the chapter intro');
  const audioAfter = await audio();
  check(audioAfter === 'running', `the sound device runs after the first tap (${audioAfter})`);
  await tap(195, 600);
  check(await until(s => gold(s.pixel(150, 572)), 5), 'a tap on the intro opens the question card and its Investigate button');
  await keep('3-question-card');

  // The store is in IndexedDB: the intro seen is written through.
  const stored = () => page.evaluate(() => new Promise(done => {
    const open = indexedDB.open('/store');
    open.onerror = () => done(null);
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/store/prefs.json');
      get.onsuccess = () => done(get.result ? JSON.parse(new TextDecoder().decode(get.result.contents)) : null);
      get.onerror = () => done(null);
    };
  }));
  const storedWhen = async seen => {
    let saved = null;
    for (let i = 0; i < 30 && !(saved && seen(saved)); ++i) { saved = await stored(); await sleep(100); }
    return saved;
  };
  const introSeen = await storedWhen(s => s.First);
  check(introSeen && introSeen.First === 1, 'the progress is written to IndexedDB as it is saved');

  // Points of the game's 640 x 1136 screen in the page, which scales it to the width and
  // centres it between the bars.
  const scale = viewport.width / 640, top = (viewport.height - 1136 * scale) / 2;
  const at = (x, y) => [Math.round(x * scale), Math.round(top + y * scale)];
  const tapAt = (x, y) => tap(...at(x, y));
  const goldAt = (x, y) => s => gold(s.pixel(...at(x, y)));
  const near = (c, [r, g, b], by) => Math.abs(c[0] - r) <= by && Math.abs(c[1] - g) <= by && Math.abs(c[2] - b) <= by;
  // Pixels of a rect of the screen that differ between two shots.
  const changed = (a, b, [x0, y0, x1, y1]) => {
    const [l, t] = at(x0, y0), [r, bottom] = at(x1, y1);
    let n = 0, all = 0;
    for (let y = t; y < bottom; ++y)
      for (let x = l; x < r; ++x, ++all) if (!near(a.pixel(x, y), b.pixel(x, y), 24)) ++n;
    return n / all;
  };
  const brainFigure = [128, 150, 192, 192], staminaFigure = [300, 150, 372, 192], picture = [60, 215, 580, 920];

  // Investigate opens the game screen under its first-time card, whose Investigate button
  // closes the card.
  await tapAt(320, 814);
  check(await until(goldAt(205, 855), 5), 'Investigate opens the game screen with its how-to card');
  await tapAt(320, 855);
  // The Answer button is pale until a spot is marked.
  check(await until(s => !gold(s.pixel(...at(230, 990))) && !gold(s.pixel(...at(205, 855))), 5),
        'the card closes on the game screen');
  const playing = await shot();
  await keep('4-game-screen', playing);
  // The font the page ships holds the host's own glyphs too: the banner's close cross.
  const ink = (s, [x0, y0, x1, y1]) => {
    const [l, t] = at(x0, y0), [r, b] = at(x1, y1);
    let n = 0;
    for (let y = t; y < b; ++y) for (let x = l; x < r; ++x) if (s.pixel(x, y).every(v => v < 150)) ++n;
    return n;
  };
  const cross = ink(playing, [598, 1054, 626, 1082]);
  check(cross >= 12, `the banner's close button shows its cross (${cross} dark pixels)`);

  // A wrong tap: the window, far from the umbrellas by the door.
  await tapAt(160, 400);
  check(await until(goldAt(230, 990), 3), 'a tap on the picture marks a spot and lights the Answer button');
  await tapAt(320, 990);
  check(await until(goldAt(250, 703), 5), 'Answer on a wrong spot opens the not-quite card');
  const afterWrong = await storedWhen(s => s.tili < introSeen.tili);
  check(afterWrong && afterWrong.tili === introSeen.tili - 5,
        `the wrong answer costs 5 stamina in the store (${introSeen.tili} to ${afterWrong && afterWrong.tili})`);
  await tapAt(320, 703);
  check(await until(goldAt(250, 451), 5), 'its Continue opens the think-again card');
  await tapAt(320, 451);
  check(await until(goldAt(205, 814), 5), 'Try again opens the question card');
  await tapAt(320, 814);
  check(await until(s => !gold(s.pixel(...at(205, 814))) && !gold(s.pixel(...at(230, 990))), 5),
        'its Investigate goes back to the game screen');
  const again = await shot();
  check(changed(playing, again, staminaFigure) > 0.02 && changed(playing, again, brainFigure) < 0.005,
        'the stamina figure shown has changed, the brain figure beside it has not');

  // A pinch with two fingers zooms the picture; the page's animation frames are counted
  // meanwhile, as the game steps once in each.
  const cdp = await page.createCDPSession();
  const fingers = (type, spread) => {
    const [cx, cy] = at(320, 560);
    return cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] :
        [{ x: cx - spread / 2, y: cy, id: 1 }, { x: cx + spread / 2, y: cy, id: 2 }] });
  };
  const pinch = async (from, to, steps) => {
    await fingers('touchStart', from);
    for (let i = 1; i <= steps; ++i) { await fingers('touchMove', from + (to - from) * i / steps); await sleep(16); }
    await fingers('touchEnd');
  };
  await page.evaluate(() => {
    window.velmoraFrames = 0;
    const count = () => { ++window.velmoraFrames; requestAnimationFrame(count); };
    requestAnimationFrame(count);
  });
  const pinchStart = Date.now(), framesBefore = await page.evaluate(() => window.velmoraFrames);
  await pinch(40, 200, 60);
  const framesDuring = await page.evaluate(() => window.velmoraFrames) - framesBefore;
  const fps = framesDuring / ((Date.now() - pinchStart) / 1000);
  await sleep(300);
  const zoomed = await shot();
  check(changed(again, zoomed, picture) > 0.3, `the pinch zooms the picture (${Math.round(changed(again, zoomed, picture) * 100)}% of it changed)`);
  check(fps >= 30, `the page draws ${fps.toFixed(1)} frames a second during the pinch, at least 30`);
  await keep('6-zoomed', zoomed);
  // Pinched back, the picture fits its frame again.
  await pinch(200, 40, 30);
  await sleep(300);
  check(changed(again, await shot(), picture) < 0.05, 'a pinch back shows the whole picture again');

  // The first puzzle's answer: the umbrella in its stand by the door.
  await tapAt(520, 754);
  check(await until(goldAt(230, 990), 3), 'a tap on the answer point lights the Answer button');
  await tapAt(320, 990);
  const sage = [94, 125, 90];
  check(await until(s => near(s.pixel(...at(320, 380)), sage, 30) && near(s.pixel(...at(320, 460)), sage, 30) && gold(s.pixel(...at(250, 703))), 5),
        'Answer on the answer point opens the well-spotted card');
  await keep('5-right-answer');

  // A reload keeps what was saved.
  const saved = await storedWhen(s => s.tili === afterWrong.tili);
  await page.reload();
  check(await until(s => gold(s.pixel(150, 444)), 10), 'the reloaded page shows the start menu again');
  const kept = await stored();
  check(kept && kept.First === 1 && kept.tili === saved.tili, 'the progress survives the reload');
  check(errors.length === 0, `the console shows no error${errors.length ? ': ' + errors.join(' | ') : ''}`);

  // The store's records as the page keeps them: put and removed by key, and the keys.
  const records = (what, ...args) => page.evaluate((what, args) => new Promise(done => {
    const open = indexedDB.open('/store');
    open.onerror = () => done(null);
    open.onsuccess = () => {
      const files = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const fileMode = 0o100644;
      const request =
        what === 'keys' ? files.getAllKeys() :
        what === 'size' ? files.get(args[0]) :
        what === 'put' ? files.put(args[1] === null ? { timestamp: new Date(), mode: fileMode }
                                                    : { timestamp: new Date(), mode: fileMode, contents: new TextEncoder().encode(args[1]) }, args[0]) :
        files.delete(args[0]);
      request.onsuccess = () => {
        open.result.close();
        done(what === 'keys' ? request.result : what === 'size' ? request.result?.contents?.byteLength ?? null : true);
      };
      request.onerror = () => done(null);
    };
  }), what, args);
  const reloadToMenu = async seconds => {
    await page.reload();
    return until(s => gold(s.pixel(150, 444)), seconds);
  };
  // The launch's video holds the taps for a while: Start is tapped until the menu goes.
  const leaveMenu = async () => {
    for (const end = Date.now() + 15000; Date.now() < end;) {
      await tap(195, 444);
      if (await until(s => !gold(s.pixel(150, 444)), 2)) return true;
    }
    return false;
  };

  // One record that cannot be read, at a key before the progress's: the rest still loads,
  // and nothing is written over. Another page of the origin holds the store for a while,
  // so that the page's program is loaded before its store is read in, as on a slow phone.
  await records('put', '/store/a broken record', null);
  const beforeBroken = await stored();
  const other = await browser.newPage();
  await other.setRequestInterception(true);
  other.on('request', r => r.respond({ status: 200, contentType: 'text/html', body: '<!doctype html>' }));
  await other.goto(`http://127.0.0.1:${server.address().port}/another-page`);
  await other.evaluate(ms => new Promise(held => {
    const open = indexedDB.open('/store');
    open.onsuccess = () => {
      const files = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const end = Date.now() + ms;
      const hold = () => { if (Date.now() < end) files.get('/store/none').onsuccess = hold; };
      hold();
      held();
    };
  }), 3000);
  check(await reloadToMenu(20), 'with a broken record in the store the page shows the start menu');
  await other.close();
  check(await leaveMenu(), 'a tap on Start leaves the start menu');
  await sleep(1000);
  const afterBroken = await stored();
  check(JSON.stringify(afterBroken) === JSON.stringify(beforeBroken),
        `the stored progress is the same after a reload and a tap (${JSON.stringify(beforeBroken)} to ${JSON.stringify(afterBroken)})`);
  check((await records('keys')).includes('/store/a broken record'), 'the broken record is left where it was');
  await records('delete', '/store/a broken record');

  // The progress's own record unreadable: the game starts afresh and never writes over it.
  await records('put', '/store/prefs.json', null);
  check(await reloadToMenu(10), 'with the progress unreadable the page shows the start menu');
  check(await leaveMenu(), 'a tap on Start leaves the start menu');
  await sleep(1000);
  check((await records('keys')).includes('/store/prefs.json') && await records('size', '/store/prefs.json') === null,
        'the unreadable progress is never written over');

  // A store over 1 MB is damaged: moved aside, as is any, and of the files moved aside the
  // newest five stay. The planted ones are older than any the page makes.
  const aside = k => k.startsWith('/store/prefs.json.bad-');
  for (const t of [1, 2, 3, 4, 5, 6]) await records('put', `/store/prefs.json.bad-${t}`, 'old');
  await records('put', '/store/notes', 'not the store\'s');
  await records('put', '/store/prefs.json', JSON.stringify({ ...kept, padding: 'x'.repeat(1 << 20) }));
  const reloadAsked = Date.now();
  check(await reloadToMenu(10), 'with a store over 1 MB the page shows the start menu');
  const menuAfter = Date.now() - reloadAsked;
  let keys = [];
  for (let i = 0; i < 30; ++i) {
    keys = await records('keys');
    if (keys.filter(aside).length === 5 && !keys.includes('/store/prefs.json.bad-2')) break;
    await sleep(100);
  }
  const moved = keys.filter(aside);
  check(moved.length === 5 && ['3', '4', '5', '6'].every(t => moved.includes(`/store/prefs.json.bad-${t}`)) &&
        keys.includes('/store/notes'),
        `the store over 1 MB is kept aside, the newest five kept aside stay, nothing else goes (${moved.join(', ')})`);
  const newest = moved.find(k => !['1', '2', '3', '4', '5', '6'].some(t => k === `/store/prefs.json.bad-${t}`));
  const keptSize = newest && await records('size', newest);
  check(keptSize > 1 << 20, `the store kept aside is the whole of it (${keptSize} bytes)`);
  const fresh = await stored();
  check(fresh === null || !('padding' in fresh), `the store over 1 MB is not loaded (the menu ${menuAfter} ms after the reload)`);

  // A second page of the game while this one runs, in a window of another size, which it
  // saves as it is hidden: as on the desktop, only the first writes the store.
  const before = await stored();
  const second = await browser.newPage();
  await second.setViewport({ ...viewport, width: 400, height: 800 });
  let warned = false, secondUp = false;
  second.on('console', m => {
    warned ||= m.text().includes('another page of velmora is using the saved progress');
    secondUp ||= m.text().includes('first frame presented');
  });
  await second.goto(`http://127.0.0.1:${server.address().port}/?lang=en`);
  for (let i = 0; i < 100 && !secondUp; ++i) await sleep(50);
  await page.bringToFront();
  await sleep(1500);
  await second.close();
  check(secondUp && warned, 'a second page of the game says it will not save');
  const after = await stored();
  check(JSON.stringify(after) === JSON.stringify(before),
        `the second page writes nothing (${JSON.stringify(before)} to ${JSON.stringify(after)})`);

  // The cache folder is kept across visits in a database of its own: a reload finds the
  // pictures made by the last visit (their names are those of the same pictures, and nothing
  // is made anew). Its records damaged (cut short, holding no file, outside the folder) are
  // skipped: the page starts as a first visit does, without an error, and keeps its own anew.
  const cache = what => page.evaluate(what => new Promise(done => {
    const open = indexedDB.open('velmora-cache');
    open.onerror = () => done(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('files')) { db.close(); return done({}); }
      const files = db.transaction('files', 'readwrite').objectStore('files');
      const all = files.getAll(), keys = files.getAllKeys();
      keys.onsuccess = () => {
        const sizes = {};
        all.result.forEach((record, i) => {
          sizes[keys.result[i]] = record.contents?.length ?? null;
          if (what === 'damage') files.put({ ...record, contents: record.contents.slice(0, record.contents.length >> 1) }, keys.result[i]);
        });
        if (what === 'damage') {
          files.put({ timestamp: new Date(), contents: 'no bytes' }, '/cache/pictures/0000000000000000.raster');
          files.put({ timestamp: new Date(), contents: new Uint8Array(8) }, '/store/from the cache');
        }
        files.transaction.oncomplete = () => { db.close(); done(sizes); };
      };
    };
  }), what);
  // The page's own cache folder: its pictures' names and sizes.
  const pictures = () => page.evaluate(() => Object.fromEntries(FS.readdir('/cache/pictures')
    .filter(n => n.endsWith('.raster')).map(n => [`/cache/pictures/${n}`, FS.stat(`/cache/pictures/${n}`).size])));
  const keptPictures = async () => {
    for (let i = 0; i < 100; ++i) {
      const kept = await cache('keys');
      const names = Object.keys(kept || {});
      if (names.length && names.every(k => k.startsWith('/cache/pictures/') || k.startsWith('/cache/labels/'))) return kept;
      await sleep(100);
    }
    return null;
  };
  const keptSet = await keptPictures() || {};
  check(Object.keys(keptSet).some(k => k.startsWith('/cache/pictures/')), `the pictures made are kept in the page's cache database (${Object.keys(keptSet).length} records)`);
  check(await reloadToMenu(20), 'a reload shows the start menu');
  await sleep(1000);
  const found = await pictures();
  const keptNames = Object.keys(keptSet).filter(k => k.startsWith('/cache/pictures/'));
  check(keptNames.length && keptNames.every(k => found[k] === keptSet[k]) && Object.keys(found).every(k => k in keptSet),
        `the reload finds the kept pictures and makes none anew (${Object.keys(found).length} there, ${keptNames.length} kept)`);
  await sleep(3000);
  await cache('damage');
  check(await reloadToMenu(20), 'with the kept records damaged the page shows the start menu');
  check(await leaveMenu(), 'a tap on Start leaves the start menu');
  await sleep(4000);
  const mended = await cache('keys') || {}, made = await pictures();
  // The pictures the reload needed are made whole again, and kept so.
  const remade = Object.keys(made).filter(k => made[k] === keptSet[k]);
  check(remade.length > 0 && remade.every(k => mended[k] === keptSet[k]) && !('/cache/pictures/0000000000000000.raster' in mended),
        `the damaged records are made anew (${remade.length} made whole and kept), the one holding no file goes`);
  check(!(await records('keys')).includes('/store/from the cache'), 'a kept record named outside the cache folder reaches nothing');
  check(errors.length === 0, `the console shows no error${errors.length ? ': ' + errors.join(' | ') : ''}`);
} finally {
  await browser.close();
  server.close();
}
if (failures.length) { console.log(`${failures.length} failed`); process.exit(1); }
