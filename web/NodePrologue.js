// Put before wimmelfeld.js (--extern-pre-js). Under node, emscripten 3.1.6's loader reaches for
// CommonJS's require and __dirname, which an ES module lacks, and reads the .wasm through
// path.normalize from a file: address: all three are made here from the module's own address.
// In a browser this does nothing (the import below is never evaluated). Node 18 and 20 also try
// fetch first, which cannot read a file: address; node --no-experimental-fetch spares the
// warning before the fallback to reading the file.
const wimmelfeldOnNode =
    typeof process == 'object' && typeof process.versions == 'object' && typeof process.versions.node == 'string';
const wimmelfeldRequire = wimmelfeldOnNode
    ? (await import('node:' + 'module')).createRequire(import.meta.url)
    : undefined;
const require = wimmelfeldOnNode
    ? (name) => {
          const found = wimmelfeldRequire(name);
          if (name !== 'path')
              return found;
          const { fileURLToPath } = wimmelfeldRequire('url');
          return { ...found, normalize: (p) => (p.startsWith('file:') ? fileURLToPath(p) : found.normalize(p)) };
      }
    : undefined;
const __dirname = wimmelfeldOnNode ? require('path').dirname(require('url').fileURLToPath(import.meta.url)) : '';
