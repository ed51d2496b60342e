// The page's zoom, its first tap and its shape in Chromium: node zoom_test.mjs BUILD MODULES
// (as page_test.mjs). A pinch and the wheel zoom about the point under them; a tap on Start
// as the start picture hands over to the menu is never lost; held sideways the start menu
// stands upright with a Start button a thumb's height.
import path from 'node:path';
import fs from 'node:fs';
import { serve, launch, viewport, decodePng } from './page.mjs';

const [build, modules] = process.argv.slice(2).map(p => path.resolve(p));
const failures = [];
const check = (ok, what) => { console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); if (!ok) failures.push(what); };
const sleep = ms => new Promise(r => setTimeout(r, ms));
const gold = ([r, g, b]) => r > 180 && g > 130 && g < 200 && b < 120;
// The red point the game marks a tapped spot with.
const red = ([r, g, b]) => r > 150 && g < 70 && b < 70;

const server = await serve(build);
const address = `http://127.0.0.1:${server.address().port}/?lang=en`;
const browser = await launch(modules);
const began = Date.now();
try {
  const shot = async page => decodePng(await page.screenshot({ type: 'png' }));
  const until = async (page, seen, ms) => {
    for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) if (seen(await shot(page))) return true;
    return false;
  };
  const tap = async (page, x, y) => { await page.touchscreen.touchStart(x, y); await sleep(60); await page.touchscreen.touchEnd(); };
  // Points of the game's 640 x 1136 screen in the 390 x 844 page.
  const scale = viewport.width / 640, top = (viewport.height - 1136 * scale) / 2;
  const at = (x, y) => [Math.round(x * scale), Math.round(top + y * scale)];

  // The centre of the red pixels within a box of the page, and how many there are.
  const redCentre = (s, [x0, y0, x1, y1]) => {
    let n = 0, sx = 0, sy = 0;
    for (let y = y0; y < y1; ++y) for (let x = x0; x < x1; ++x) if (red(s.pixel(x, y))) { ++n; sx += x; sy += y; }
    return n ? { n, x: sx / n, y: sy / n } : { n };
  };
  const [px0, py0] = at(20, 168), [px1, py1] = at(620, 968);
  const pictureBox = [px0, py0, px1, py1];

  // A fresh page on the game screen, the how-to card closed, a spot marked at `spot` (none
  // without one).
  const markedGameScreen = async spot => {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    await page.goto(address);
    if (!await until(page, s => gold(s.pixel(150, 444)), 10000)) return { failed: 'the start menu' };
    // The how-to card shows on the first visit of the browser's profile only.
    const howTo = s => gold(s.pixel(...at(205, 855)));
    const steps = [['Start', [195, 444], s => gold(s.pixel(21, 320))],
                   ['the intro', [195, 600], s => gold(s.pixel(...at(320, 814)))],
                   ['Investigate', at(320, 814), s => !gold(s.pixel(...at(320, 814))) || howTo(s)],
                   ['the how-to card', at(320, 855), s => !howTo(s), howTo],
                   ['the picture', spot, s => redCentre(s, pictureBox).n > 200]];
    for (const [name, point, seen, wanted] of steps) {
      if (wanted && !wanted(await shot(page)) || !point) continue;
      let done = false;
      for (let i = 0; i < 3 && !done; ++i) { await tap(page, ...point); done = await until(page, seen, 2500); }
      if (!done) { await page.close(); return { failed: `a tap on ${name}` }; }
    }
    await sleep(700);  // the mark's fill runs out
    return { page };
  };
  const markedAt = async page => redCentre(await shot(page), pictureBox);
  const distance = (m, [x, y]) => m.n ? Math.hypot(m.x - x, m.y - y) : Infinity;
  const off = (d, from) => d === Infinity ? 'it has left the view' : `${d.toFixed(1)} CSS px from ${from}`;

  // A pinch of two fingers over the marked spot, right of the picture's centre and above it.
  {
    const spot = at(470, 420);
    const { page, failed } = await markedGameScreen(spot);
    check(!failed, `the game screen with a marked spot${failed ? ': ' + failed + ' did nothing' : ''}`);
    if (page) {
      const before = await markedAt(page);
      check(distance(before, spot) <= 10, `the mark is found where it was put (${off(distance(before, spot), 'the tap')})`);
      const cdp = await page.createCDPSession();
      const fingers = (type, spread) => cdp.send('Input.dispatchTouchEvent', {
        type, touchPoints: type === 'touchEnd' ? [] :
          [{ x: spot[0] - spread / 2, y: spot[1], id: 1 }, { x: spot[0] + spread / 2, y: spot[1], id: 2 }] });
      await fingers('touchStart', 60);
      for (let i = 1; i <= 30; ++i) { await fingers('touchMove', 60 + 120 * i / 30); await sleep(16); }
      await fingers('touchEnd');
      await sleep(400);
      const after = await markedAt(page);
      check(after.n > before.n * 2, `the pinch zooms in (the mark ${before.n} to ${after.n} pixels)`);
      check(distance(after, spot) <= 10,
            `the marked spot stays between the fingers (${off(distance(after, spot), 'their centre')})`);
      await page.close();
    }
  }

  // Two notches of a mouse's wheel over a marked spot, left of the centre and below it.
  {
    const spot = at(190, 700);
    const { page, failed } = await markedGameScreen(spot);
    check(!failed, `the game screen with a marked spot, for the wheel${failed ? ': ' + failed + ' did nothing' : ''}`);
    if (page) {
      const before = await markedAt(page);
      await page.mouse.move(...spot);
      for (let i = 0; i < 2; ++i) { await page.mouse.wheel({ deltaY: -100 }); await sleep(80); }
      await sleep(600);
      const after = await markedAt(page);
      check(after.n > before.n * 1.3, `two wheel notches zoom in (the mark ${before.n} to ${after.n} pixels)`);
      check(distance(after, spot) <= 10,
            `the marked spot stays under the pointer (${off(distance(after, spot), 'it')})`);
      await page.close();
    }
  }

  // The game's clock keeps time while nothing moves: the toast that Answer without a mark
  // shows goes after its two seconds (the page used to wait for frames that never came).
  {
    const { page, failed } = await markedGameScreen(null);
    check(!failed, `the game screen, for the toast${failed ? ': ' + failed + ' did nothing' : ''}`);
    if (page) {
      const before = await shot(page);
      const changed = s => {
        let n = 0;
        for (let y = 0; y < s.height; y += 3) for (let x = 0; x < s.width; x += 3)
          if (s.pixel(x, y).some((v, i) => Math.abs(v - before.pixel(x, y)[i]) > 30)) ++n;
        return n > 40;
      };
      const asked = Date.now();
      await tap(page, ...at(320, 990));
      const shown = await until(page, changed, 1500);
      const gone = shown && await until(page, s => !changed(s), 4000);
      const lasted = Date.now() - asked;
      check(shown && gone && lasted <= 3500, `the toast shows and goes after its 2 s (${shown ? gone ? lasted + ' ms' : 'not gone' : 'never shown'})`);
      await page.close();
    }
  }

  // A tap on Start every 100 ms from 2.5 to 4.5 s after the page loads, each on a fresh
  // page: the start picture hands over to the menu in that time on a slow start. Three
  // browsers take turns at them (a page in a browser's background gets no frames), which
  // keeps the whole within half a minute.
  {
    const times = Array.from({ length: 21 }, (_, i) => 2500 + 100 * i);
    const lost = [];
    const started = Date.now();
    const one = async (lane, ms) => {
      const page = await lane.newPage();
      await page.setViewport(viewport);
      await page.goto(address);
      const loaded = Date.now();
      await sleep(Math.max(0, loaded + ms - Date.now()));
      const late = Date.now() - loaded - ms;
      await tap(page, 195, 444);
      // The intro's gold frame, without a second tap.
      if (!await until(page, s => gold(s.pixel(21, 320)), 2500)) lost.push(ms);
      else if (late > 50) lost.push(`${ms} (tapped ${late} ms late)`);
      await page.close();
    };
    const lanes = await Promise.all([0, 1, 2].map(() => launch(modules)));
    try {
      await Promise.all(lanes.map(async (lane, k) => {
        await sleep(k * 200);
        for (let i = k; i < times.length; i += lanes.length) await one(lane, times[i]);
      }));
    } finally {
      await Promise.all(lanes.map(lane => lane.close()));
    }
    check(lost.length === 0, `every tap on Start from 2.5 to 4.5 s after the page loads opens the chapter intro` +
          (lost.length ? ` (lost: ${lost.sort().join(', ')} ms)` : '') + ` (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  }

  // Held sideways: the start menu upright, its Start button at least a thumb's height.
  {
    const page = await browser.newPage();
    await page.setViewport({ ...viewport, width: 844, height: 390 });
    await page.goto(address);
    const loaded = Date.now();
    // The Start button: the largest patch of gold on the page, as a box.
    const startBox = s => {
      const seen = new Uint8Array(s.width * s.height);
      let best = null;
      for (let y0 = 0; y0 < s.height; ++y0) for (let x0 = 0; x0 < s.width; ++x0) {
        if (seen[y0 * s.width + x0] || !gold(s.pixel(x0, y0))) continue;
        const stack = [[x0, y0]], box = [x0, y0, x0, y0];
        let n = 0;
        seen[y0 * s.width + x0] = 1;
        while (stack.length) {
          const [x, y] = stack.pop();
          ++n;
          box[0] = Math.min(box[0], x); box[1] = Math.min(box[1], y); box[2] = Math.max(box[2], x); box[3] = Math.max(box[3], y);
          for (const [nx, ny] of [[x + 1, y], [x - 1, y], [x, y + 1], [x, y - 1]])
            if (nx >= 0 && ny >= 0 && nx < s.width && ny < s.height && !seen[ny * s.width + nx] && gold(s.pixel(nx, ny))) {
              seen[ny * s.width + nx] = 1;
              stack.push([nx, ny]);
            }
        }
        if (!best || n > best.n) best = { n, box };
      }
      return best && best.box;
    };
    // The menu once the start picture has faded: at least 3 s after the load, and the same
    // in two shots half a second apart.
    await sleep(Math.max(0, loaded + 3000 - Date.now()));
    let s = await shot(page), box = startBox(s);
    for (const end = Date.now() + 10000; Date.now() < end; ) {
      await sleep(500);
      const next = await shot(page), nextBox = startBox(next);
      const same = JSON.stringify(nextBox) === JSON.stringify(box);
      s = next;
      box = nextBox;
      if (same) break;
    }
    if (process.env.VELMORA_WEB_SHOTS) fs.writeFileSync(path.join(process.env.VELMORA_WEB_SHOTS, 'sideways.png'), await page.screenshot({ type: 'png' }));
    check(box !== null, 'held sideways, the start menu shows its Start button');
    if (box) {
      // The button's dark rim lies around its gold: the rows above and below the gold that
      // are not the background, at a column clear of the label.
      const column = box[0] + 4, background = s.pixel(column, Math.max(0, box[1] - 8));
      const rim = y => y >= 0 && y < s.height && s.pixel(column, y).some((v, i) => Math.abs(v - background[i]) > 12);
      let y0 = box[1], y1 = box[3];
      while (rim(y0 - 1) && box[1] - y0 < 8) --y0;
      while (rim(y1 + 1) && y1 - box[3] < 8) ++y1;
      const [x0, , x1] = box, w = x1 - x0 + 1, h = y1 - y0 + 1;
      // The label's ink inside the button: a word written left to right is wider than tall.
      let ink = null;
      // Inside the gold, clear of its rounded corners.
      for (let y = box[1] + 4; y <= box[3] - 4; ++y) for (let x = x0 + h; x <= x1 - h; ++x) {
        const [r, g, b] = s.pixel(x, y);
        if (r + g + b < 300) ink = ink ? [Math.min(ink[0], x), Math.min(ink[1], y), Math.max(ink[2], x), Math.max(ink[3], y)] : [x, y, x, y];
      }
      const inkWide = ink && ink[2] - ink[0] > 1.5 * (ink[3] - ink[1]);
      check(w > 2 * h && inkWide, `the Start button stands upright, its label along it (${w} x ${h} px, label ${ink ? `${ink[2] - ink[0] + 1} x ${ink[3] - ink[1] + 1}` : 'none'})`);
      check(h >= 44, `the Start button is ${h} CSS px tall, at least 44`);
      const bars = [s.pixel(20, 200), s.pixel(824, 200)];
      check(bars.every(([r, g, b]) => r + g + b < 30), 'with black bars at its sides');
    }
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}
console.log(`the zoom, first-tap and sideways tests took ${((Date.now() - began) / 1000).toFixed(1)} s`);
if (failures.length) { console.log(`${failures.length} failed`); process.exit(1); }
