// The web build played in the machine's own headless Chromium: the page loads and draws level 1,
// a touch drag on the canvas walks the player, and a reload brings back what was saved.
//
//   node --test tests/web/browser_test.cjs
//   FP_SITE       the built page (default build/web/site)
//   FP_PLAYWRIGHT the playwright-core module folder (scripts/web/browser-tests.sh sets it)
//   FP_CHROMIUM   the browser (default: chromium-headless-shell or chromium on PATH)
//   FP_SHOTS      a folder: the phone and desktop screenshots are written there too
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { serveSite } = require('../../web/serve.cjs');

const site = path.resolve(process.env.FP_SITE || path.join(__dirname, '../../build/web/site'));
const { chromium } = require(process.env.FP_PLAYWRIGHT || 'playwright-core');

function findBrowser() {
  if (process.env.FP_CHROMIUM) return process.env.FP_CHROMIUM;
  for (const name of ['chromium-headless-shell', 'chromium']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (_) { /* not this one */ }
  }
  throw new Error('no Chromium on PATH: install chromium-headless-shell or set FP_CHROMIUM');
}

const phone = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };
const desktop = { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 };

let server, browser;

test.before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'floatpark.js')), `${site} has no web build: run scripts/web.sh`);
  server = await serveSite(site, 0);
  browser = await chromium.launch({
    executablePath: findBrowser(),
    headless: true,
    // WebGL 2 in software; no calls home from a machine without a network.
    args: ['--enable-unsafe-swiftshader', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--no-first-run', '--disable-quic'],
  });
});

test.after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// The page's game once it runs a level: its state dump.
async function state(page) {
  return JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._fp_web_state())));
}

async function openGame(context, query = '') {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  await page.goto(`${server.url}/${query}`);
  await page.waitForFunction(() => window.Module && Module.calledRun &&
    JSON.parse(Module.UTF8ToString(Module._fp_web_state())).scene.name.startsWith('Level'), null, { timeout: 120000 });
  return { page, problems };
}

// A screenshot that is more than a flat colour: the page decodes it on a 2D canvas and counts colours.
async function distinctColours(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4 * 7) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return seen.size;
  }, png.toString('base64'));
}

// Lets the page draw a few frames (the level clock only starts with the first move).
const settle = (page) => page.waitForTimeout(1500);

// A finger put down, dragged and held through the browser's own touch events.
async function touchDrag(page, from, to, holdMs, shot) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= 10; ++i) {
    const p = { x: from.x + (to.x - from.x) * i / 10, y: from.y + (to.y - from.y) * i / 10 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(holdMs);
  if (shot) fs.writeFileSync(shot, await page.screenshot());
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

test('the page loads and draws level 1 on a phone held upright and on a desktop', async () => {
  for (const [name, options] of [['phone-portrait', phone], ['desktop-landscape', desktop]]) {
    const context = await browser.newContext(options);
    const { page, problems } = await openGame(context);
    const s = await state(page);
    assert.strictEqual(s.scene.name, 'Level1', `${name}: a fresh game starts on level 1`);
    await settle(page);
    const shot = await page.screenshot();
    if (process.env.FP_SHOTS) fs.writeFileSync(path.join(process.env.FP_SHOTS, `web-${name}.png`), shot);
    const colours = await distinctColours(page, shot);
    assert.ok(colours > 50, `${name}: the screenshot shows ${colours} colours, a blank page shows a handful`);
    assert.deepStrictEqual(problems, [], `${name}: the page reported errors`);
    await context.close();
  }
});

// The mouse held down and dragged, as on a desktop.
async function mouseDrag(page, from, to, holdMs) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 10 });
  await page.waitForTimeout(holdMs);
  await page.mouse.up();
}

const walked = (a, b) => Math.hypot(b.playerPosition[0] - a.playerPosition[0], b.playerPosition[2] - a.playerPosition[2]);

test('a touch drag on a phone and a mouse drag on a desktop walk the player', async () => {
  for (const [name, options, drag] of [['touch', phone, touchDrag], ['mouse', desktop, mouseDrag]]) {
    const context = await browser.newContext(options);
    const { page, problems } = await openGame(context);
    await settle(page);
    // A fresh game opens on level 1's story; the back key closes it, as SKIP would.
    await page.keyboard.press('Escape');
    await settle(page);
    const before = await state(page);
    const cx = options.viewport.width / 2, cy = options.viewport.height * 0.7;
    const shot = name === 'touch' && process.env.FP_SHOTS && path.join(process.env.FP_SHOTS, 'web-phone-touch.png');
    await drag(page, { x: cx, y: cy }, { x: cx, y: cy - 90 }, 1500, shot);
    const moved = walked(before, await state(page));
    assert.ok(moved > 1, `${name}: the player moved ${moved.toFixed(2)} m under a 1.5 s drag`);
    assert.deepStrictEqual(problems, [], `${name}: the page reported errors`);
    await context.close();
  }
});

test('a reload keeps the wallet and the level', async () => {
  const context = await browser.newContext(phone);
  const { page, problems } = await openGame(context);
  const before = await state(page);

  // Let the autopilot earn something, so that the wallet differs from a fresh game's, and take the
  // guide past its first step (a level reloaded at that step starts the guide's money again).
  await page.goto(`${server.url}/?autopilot`);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 120000 });
  const fresh = before.wallet;
  await page.waitForFunction((w0) => {
    const s = JSON.parse(Module.UTF8ToString(Module._fp_web_state()));
    return s.scene.name.startsWith('Level') && s.wallet !== w0 && !(s.tutorial.stepNumber < 1);
  }, fresh, { timeout: 180000, polling: 250 });
  // What the game wrote is in the browser's storage once a copy that began after it has finished.
  const kept = await page.evaluate(async () => {
    Module.pauseMainLoop();  // no frame between the reading and the copy
    const s = JSON.parse(Module.UTF8ToString(Module._fp_web_state()));
    const n = Module.storesFinished || 0;
    Module._fp_web_store_now();
    while ((Module.storesFinished || 0) <= n) await new Promise((r) => setTimeout(r, 20));
    return { wallet: s.wallet, level: s.playerLevel, scene: s.scene.name };
  });
  await page.goto(`${server.url}/`);
  await page.waitForFunction(() => window.Module && Module.calledRun &&
    JSON.parse(Module.UTF8ToString(Module._fp_web_state())).scene.name.startsWith('Level'), null, { timeout: 120000 });
  const back = await state(page);
  assert.notStrictEqual(kept.wallet, fresh, 'the autopilot earned or spent something');
  assert.strictEqual(back.wallet, kept.wallet, 'the wallet after the reload');
  assert.strictEqual(back.playerLevel, kept.level);
  assert.strictEqual(back.scene.name, kept.scene);
  assert.deepStrictEqual(problems, [], 'the page reported errors');
  await context.close();
});
