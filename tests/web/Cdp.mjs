// A small DevTools-protocol client for the browser test: starts Debian's Chromium headless with
// a fresh profile, opens one page and sends it commands; node's built-in WebSocket carries them.
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (scripts/deps.sh --web installs it)');
}

export class Browser {
  static async start() {
    const profile = mkdtempSync(join(tmpdir(), 'pickfall-chromium-'));
    const flags = [
      '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic', '--no-default-browser-check',
      `--user-data-dir=${profile}`, '--remote-debugging-port=0', 'about:blank',
    ];
    // Chromium refuses to start as root with its sandbox; users are not root.
    if (process.getuid?.() === 0) flags.unshift('--no-sandbox');
    const child = spawn(findChromium(), flags, { stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    child.stderr.on('data', (d) => { stderr = (stderr + d).slice(-4000); });
    const portFile = join(profile, 'DevToolsActivePort');
    for (let i = 0; i < 200 && !existsSync(portFile); i++) await sleep(50);
    if (!existsSync(portFile)) {
      child.kill();
      throw new Error('chromium did not start: ' + stderr);
    }
    const port = readFileSync(portFile, 'utf8').split('\n')[0];
    return new Browser(child, profile, port);
  }

  constructor(child, profile, port) {
    this.child = child;
    this.profile = profile;
    this.port = port;
  }

  async newPage() {
    const response = await fetch(`http://127.0.0.1:${this.port}/json/new?about:blank`, { method: 'PUT' });
    const target = await response.json();
    const page = new Page(target.webSocketDebuggerUrl);
    await page.open();
    return page;
  }

  close() {
    this.child.kill('SIGKILL');
    try {
      rmSync(this.profile, { recursive: true, force: true });
    } catch {}
  }
}

export class Page {
  constructor(url) {
    this.url = url;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.console = [];
    this.started = Date.now();
  }

  open() {
    this.socket = new WebSocket(this.url);
    this.socket.onmessage = (message) => {
      const data = JSON.parse(message.data);
      if (data.id && this.pending.has(data.id)) {
        const { resolve, reject } = this.pending.get(data.id);
        this.pending.delete(data.id);
        if (data.error) reject(new Error(JSON.stringify(data.error)));
        else resolve(data.result);
      } else if (data.method) {
        for (const listener of this.listeners) listener(data.method, data.params);
      }
    };
    this.listeners.push((method, params) => {
      if (method === 'Runtime.consoleAPICalled') {
        const text = params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
        this.console.push(text);
        if (process.env.PICKFALL_WEB_VERBOSE) console.log(`  [page ${((Date.now() - this.started) / 1000).toFixed(2)}] ${text}`);
      } else if (method === 'Runtime.exceptionThrown') {
        this.console.push('exception: ' + params.exceptionDetails.text + ' ' + (params.exceptionDetails.exception?.description || ''));
      }
    });
    return new Promise((resolve, reject) => {
      this.socket.onopen = resolve;
      this.socket.onerror = reject;
    });
  }

  send(method, params = {}) {
    const id = this.nextId++;
    this.socket.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  // The first console line from `from` on that contains `text`, waited for up to `seconds`.
  async waitForLine(text, seconds, from = 0) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      const index = this.console.findIndex((line, i) => i >= from && line.includes(text));
      if (index >= 0) return this.console[index];
      if (Date.now() > deadline) throw new Error(`no console line with "${text}" within ${seconds} s`);
      await sleep(50);
    }
  }

  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (result.exceptionDetails) throw new Error('evaluate: ' + result.exceptionDetails.text + ' ' + (result.exceptionDetails.exception?.description || ''));
    return result.result.value;
  }

  async touch(type, x, y) {
    const touchPoints = type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await this.send('Input.dispatchTouchEvent', { type, touchPoints });
  }

  async tap(x, y) {
    await this.touch('touchStart', x, y);
    await sleep(100);
    await this.touch('touchEnd', x, y);
  }

  async drag(x1, y1, x2, y2) {
    await this.touch('touchStart', x1, y1);
    await sleep(80);
    for (let i = 1; i <= 10; i++) {
      await this.touch('touchMove', x1 + ((x2 - x1) * i) / 10, y1 + ((y2 - y1) * i) / 10);
      await sleep(80);
    }
    await sleep(100);
    await this.touch('touchEnd', x2, y2);
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }
}

export { sleep };
