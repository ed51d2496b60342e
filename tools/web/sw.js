// The page's service worker, written for one build by tools/web/build.sh. It keeps that
// build's files in one cache named by the build, filled whole before the worker takes over
// (each file checked against the build's digest of it) and never changed after; the page
// asks for its program's files with their build in the address, and this worker answers
// only for its own, so a page never runs one build's script on another's data.
const build = '@BUILD@';
const files = @FILES@;  // name: SHA-256 of its contents
const cache = `velmora-${build}`;
// A page the network has not begun to answer in this long comes from the cache (a phone
// whose connection hangs rather than fails).
const networkWait = 3000;

const hex = async body =>
  [...new Uint8Array(await crypto.subtle.digest('SHA-256', body))].map(b => b.toString(16).padStart(2, '0')).join('');

// The file of this build an address names, or null.
function fileOf(url) {
  const address = new URL(url), scope = new URL(self.registration.scope);
  if (address.origin !== scope.origin || !address.pathname.startsWith(scope.pathname)) return null;
  const name = address.pathname.slice(scope.pathname.length) || 'index.html';
  return Object.hasOwn(files, name) ? name : null;
}

self.addEventListener('install', event => event.waitUntil((async () => {
  const store = await caches.open(cache);
  await Promise.all(Object.entries(files).map(async ([name, digest]) => {
    const kept = await store.match(name);
    if (kept && await hex(await kept.arrayBuffer()) === digest) return;
    // At the address the page asks for (the program's files with their build), which a
    // first visit has just loaded: the browser's cache shows it unchanged, and nothing is
    // downloaded twice.
    const address = name.startsWith('velmora.') ? `${name}?v=${build}` : name;
    const response = await fetch(address, { cache: 'no-cache' });
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    const body = await response.arrayBuffer();
    // The server already holds another build: this one is not installed.
    if (await hex(body) !== digest) throw new Error(`${name} is not of build ${build}`);
    await store.put(name, new Response(body, { headers: { 'Content-Type': response.headers.get('Content-Type') } }));
  }));
  // The whole set is in: the next page load takes it.
  await self.skipWaiting();
})()));

self.addEventListener('activate', event => event.waitUntil((async () => {
  for (const name of await caches.keys())
    if (name.startsWith('velmora-') && name !== cache) await caches.delete(name);
  // The page's own address is asked of the network while the worker starts.
  await self.registration.navigationPreload?.enable();
  await self.clients.claim();
})()));

// The page itself from the network first, so that a new build shows at the next load; from
// the cache when the network fails, answers with an error or is slow.
async function page(event) {
  const kept = caches.open(cache).then(store => store.match('index.html'));
  const network = (async () => (await event.preloadResponse) || fetch(event.request))();
  network.catch(() => {});
  try {
    const answer = await Promise.race([network, new Promise(done => setTimeout(done, networkWait, null))]);
    if (answer?.ok) return answer;
  } catch {}
  return (await kept) || network;
}

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const name = fileOf(request.url);
  if (request.mode === 'navigate') {
    if (name === 'index.html') event.respondWith(page(event));
    return;
  }
  // Another build's page (one the network gave) gets its files from the network.
  const asked = new URL(request.url).searchParams.get('v');
  if (!name || (asked && asked !== build)) return;
  event.respondWith(caches.open(cache).then(store => store.match(name)).then(kept => kept || fetch(request)));
});
