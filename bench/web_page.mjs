// The page's load on a throttled phone, two builds side by side in one run (bench/web_page.sh):
//   node bench/web_page.mjs MODULES RUNS NAME=FOLDER[:SERVER] ...
// SERVER is "serve" (tools/web/serve.py, as ./play --web serves today; "serve:FILE" another
// tree's serve.py) or "plain" (python's http.server, as the page was served before it).
// Chromium at 390 x 844 CSS pixels, three device pixels to one, touch; the CPU four times
// slower, 9 Mbit/s down and 60 ms round trips. Each run is a new browser context: a first
// visit, then a repeat visit in a new tab of the same context (its caches, service worker and
// databases kept). Times are from the navigation's start: the first frame (the game's "first
// frame presented" line, or the "kept first frame presented" before it), the start menu on
// screen, and the start menu having taken a tap (Start tapped every 100 ms from the game's
// first frame; the moment the chapter intro or the question card after it shows, or the menu
// seen goes, found by small screenshots, so within a screenshot's time; the menu shown is the
// start picture beginning to fade over it, missed where a tap takes it before a screenshot
// sees it).
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, decodePng } from '../tests/web/page.mjs';
import { serveFolder, watchWire } from '../tests/web/wire.mjs';

const [modules, runsText, ...builds] = process.argv.slice(2);
const runs = Number(runsText);
const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const sleep = ms => new Promise(r => setTimeout(r, ms));
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const network = { offline: false, latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: -1 };
const servers = {
  serve: ['python3', path.join(repository, 'tools/web/serve.py')],
  plain: folder => ['python3', '-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
};

async function visit(context, url) {
  const page = await context.newPage();
  await page.setViewport(phone);
  const throttle = session => session.send('Network.emulateNetworkConditions', network);
  const wire = await watchWire(context.browser(), page, throttle);
  await wire.session.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await page.evaluateOnNewDocument(() => {
    for (const kind of ['log', 'warn']) {
      const write = console[kind].bind(console);
      console[kind] = (...args) => {
        if (window.velmoraFirstFrame === undefined && String(args[0]).includes('first frame presented'))
          window.velmoraFirstFrame = performance.now();
        write(...args);
      };
    }
  });
  // The pixels of the Start button (150, 444), the chapter intro's frame (21, 320) and the
  // question card's button (150, 572), from one screenshot of the rect holding them.
  const pixels = async () => {
    // At one pixel a CSS pixel (the clip's scale counts device pixels).
    const shot = decodePng(await page.screenshot({ type: 'png', clip: { x: 21, y: 320, width: 130, height: 253, scale: 1 / phone.deviceScaleFactor } }));
    const at = (x, y) => shot.pixel(Math.min(shot.width - 1, x - 21), Math.min(shot.height - 1, y - 320));
    return { start: at(150, 444), intro: at(21, 320), card: at(150, 572) };
  };
  const gold = ([r, g, b]) => r > 180 && g > 130 && g < 200 && b < 120;
  const firstLine = new Promise(resolve => page.on('console', m => m.text().includes('first frame presented') && resolve(m.text())));
  // The game's own frame (after a kept one, where one was shown first).
  const gameLine = new Promise(resolve => page.on('console', m => /presented \d+ ms/.test(m.text()) && resolve(m.text())));
  page.goto(`${url}?lang=en`).catch(() => {});
  // Waited for without asking the page (which would take its time from the throttled CPU).
  await firstLine;
  const [firstFrame, origin] = await page.evaluate(() => [window.velmoraFirstFrame, performance.timeOrigin]);
  const since = () => Date.now() - origin;
  // The game's own part of it: from its start (main) to the frame.
  const inGame = Number((await gameLine).match(/presented (\d+) ms/)[1]);
  // Start tapped every 100 ms meanwhile.
  let tapping = true;
  const taps = (async () => {
    while (tapping) {
      await page.touchscreen.tap(195, 444).catch(() => {});
      await sleep(100);
    }
  })();
  let menuShown = null, menuTook = null, picture = null;
  // The menu shows under the start picture as it fades (and takes taps from then): its Start
  // button's spot goes from the start picture's colour towards the button's gold. Off that
  // line it shows another screen.
  const button = [208, 160, 83];
  const offLine = c => {
    const d = button.map((v, i) => v - picture[i]), p = c.map((v, i) => v - picture[i]);
    const t = Math.max(0, Math.min(1, (p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / (d[0] ** 2 + d[1] ** 2 + d[2] ** 2 || 1)));
    return { along: t, off: Math.hypot(...p.map((v, i) => v - t * d[i])) };
  };
  for (const end = Date.now() + 30000; Date.now() < end && menuTook === null;) {
    const { start, intro, card } = await pixels();
    const now = since();
    picture ??= start;
    const { along, off } = offLine(start);
    const shown = gold(start) || (off <= 40 && along > 0.15);
    // A later visit's Start may lead past the intro (seen already): another screen counts too.
    if (gold(intro) || gold(card) || (off > 40 && !gold(start))) menuTook = now;
    else if (menuShown === null && shown) menuShown = now;
  }
  tapping = false;
  await taps;
  const bytes = wire.bytes();
  // When the program and its data were in.
  const program = await page.evaluate(() => performance.getEntriesByType('resource')
    .filter(e => /velmora\.(wasm|data)/.test(e.name)).reduce((end, e) => Math.max(end, e.responseEnd), 0));

  // The worker takes over after a first visit; the repeat visit is meant to find it.
  await page.waitForFunction(() => !('serviceWorker' in navigator) || navigator.serviceWorker.controller ||
                                   !document.querySelector('link[rel=manifest]'), { timeout: 30000 }).catch(() => {});
  await sleep(1500);
  await wire.stop();
  await page.close();
  return { firstFrame, programLoaded: program, mainToFrame: inGame, menuShown, menuTook, bytes };
}

const results = {};
const served = [];
const browser = await launch(path.resolve(modules));
try {
  const targets = [];
  for (const entry of builds) {
    const [name, source] = entry.split('=');
    const [folder, server = 'serve', script] = source.split(':');
    const command = script ? ['python3', script] : servers[server];
    const { url, close } = await serveFolder(path.resolve(folder), command);
    served.push(close);
    targets.push({ name, url });
    results[name] = { first: [], repeat: [] };
  }
  for (let run = 0; run < runs; ++run)
    for (const { name, url } of targets) {  // side by side: each build in turn
      const context = await browser.createBrowserContext();
      results[name].first.push(await visit(context, url));
      results[name].repeat.push(await visit(context, url));
      await context.close();
      const last = kind => results[name][kind].at(-1);
      console.log(`run ${run + 1} ${name}: first ${JSON.stringify(last('first'))} repeat ${JSON.stringify(last('repeat'))}`);
    }
} finally {
  await browser.close();
  for (const close of served) close();
}
const median = values => {
  const v = values.filter(x => x !== null && x !== undefined).sort((a, b) => a - b);
  return v.length ? v[Math.floor((v.length - 1) / 2)] : null;
};
const range = values => {
  const v = values.filter(x => x !== null && x !== undefined);
  return v.length ? `${Math.round(Math.min(...v))} to ${Math.round(Math.max(...v))}` : 'never';
};
console.log('| build | visit | program and data in (ms) | first frame (ms) | of which the game, from main (ms) | start menu shown (ms) | start menu took a tap (ms) | bytes on the wire |');
console.log('|---|---|---|---|---|---|---|---|');
for (const [name, { first, repeat }] of Object.entries(results))
  for (const [visitName, list] of [['first', first], ['repeat', repeat]]) {
    const column = key => `${Math.round(median(list.map(r => r[key])) ?? NaN)} (${range(list.map(r => r[key]))})`;
    console.log(`| ${name} | ${visitName} | ${['programLoaded', 'firstFrame', 'mainToFrame', 'menuShown', 'menuTook', 'bytes'].map(column).join(' | ')} |`);
  }
